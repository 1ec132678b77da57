/*
 * Reads and changes the REPORT rows of one report type and window through a single transaction
 * that the store owns. list selects the rows with the default first and then by name, and find
 * picks one from them by name regardless of case. insert, setDocument, rename, remove and
 * setDefault each run their statements through write, which passes that same transaction to the
 * change.
 */
#include "app/core/printing/ReportTemplateStore.h"

#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/Attachment.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

ReportTemplateStore::ReportTemplateStore(db::Attachment &attachment, int type, const QString &windowName)
    : m_type(type), m_windowName(windowName), m_tr(std::make_unique<db::Transaction>(attachment))
{
}

ReportTemplateStore::~ReportTemplateStore() = default;

template<typename F>
void ReportTemplateStore::write(F &&f)
{
    // Every change goes through the store's transaction's run, using that same transaction.
    m_tr->run([&] { f(*m_tr); });
}

QList<ReportTemplateRow> ReportTemplateStore::list()
{
    QList<ReportTemplateRow> rows;
    // The window name is compared in upper case. Rows come with ISDEFAULT descending, then by
    // RPTNAME, and only ISDEFAULT equal to 1 reads as default.
    Tfrm_Base0003::ReadRows(*m_tr,
                            QStringLiteral("select RPTTYPE, WINDOWSNAME, RPTNAME, ISDEFAULT, ACRPTDOC from REPORT "
                                           "where RPTTYPE=? and upper(WINDOWSNAME)=? order by ISDEFAULT desc, RPTNAME"),
                            {m_type, m_windowName.toUpper()}, [&](db::Statement &st) {
                                rows.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(),
                                             st.value(3).toInt() == 1, st.value(4).toByteArray()});
                            });
    return rows;
}

std::optional<ReportTemplateRow> ReportTemplateStore::find(const QString &name)
{
    // Each call reads the table again and returns the first match in list order.
    for (ReportTemplateRow &row : list())
        if (row.name.toUpper() == name.toUpper())
            return std::move(row);
    return std::nullopt;
}

void ReportTemplateStore::insert(const QString &name, const QByteArray &document)
{
    write([&](db::Transaction &tr) {
        // A new template is never the default and is stored under the window name as given, not
        // upper-cased.
        tr.execute(QStringLiteral("insert into REPORT (RPTTYPE, WINDOWSNAME, RPTNAME, ISDEFAULT, ACRPTDOC) "
                                  "values (?, ?, ?, 0, ?)"),
                   {m_type, m_windowName, name, document});
    });
}

void ReportTemplateStore::setDocument(const ReportTemplateRow &row, const QByteArray &document)
{
    write([&](db::Transaction &tr) {
        // Matches the row's window name and name as they were read, with no upper(), unlike list
        // and setDefault.
        tr.execute(QStringLiteral("update REPORT set ACRPTDOC=? where RPTTYPE=? and WINDOWSNAME=? and RPTNAME=?"),
                   {document, row.type, row.windowName, row.name});
    });
}

void ReportTemplateStore::rename(const ReportTemplateRow &row, const QString &newName)
{
    write([&](db::Transaction &tr) {
        tr.execute(QStringLiteral("update REPORT set RPTNAME=? where RPTTYPE=? and WINDOWSNAME=? and RPTNAME=?"),
                   {newName, row.type, row.windowName, row.name});
    });
}

void ReportTemplateStore::remove(const ReportTemplateRow &row)
{
    write([&](db::Transaction &tr) {
        tr.execute(QStringLiteral("delete from REPORT where RPTTYPE=? and WINDOWSNAME=? and RPTNAME=?"),
                   {row.type, row.windowName, row.name});
    });
}

void ReportTemplateStore::setDefault(const QString &name)
{
    write([&](db::Transaction &tr) {
        // Both updates run in one write: the matching name gets 1 and every other row of the
        // window gets 0. For example, with A and B, setDefault("b") leaves B at 1 and A at 0; a
        // name that matches nothing leaves every row at 0.
        const QString window = m_windowName.toUpper(), upper = name.toUpper();
        tr.execute(QStringLiteral("update REPORT set ISDEFAULT=1 where RPTTYPE=? and upper(WINDOWSNAME)=? and upper(RPTNAME)=?"),
                   {m_type, window, upper});
        tr.execute(QStringLiteral("update REPORT set ISDEFAULT=0 where RPTTYPE=? and upper(WINDOWSNAME)=? and upper(RPTNAME)<>?"),
                   {m_type, window, upper});
    });
}
