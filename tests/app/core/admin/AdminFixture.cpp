/*
 * Helpers and fixture setup for the administration tests. SetUp first sends grid layouts to a
 * per-test registry file, then connects the catalogue and the account set, fills the login
 * record's account-set fields and logs in as operator 1. TearDown undoes the registry redirection
 * before the base fixture ends. addOperator and loginAs change only the table or only the login
 * record. optionSnapshot reads the options through its own connection.
 */
#include "AdminFixture.h"

#include <QLineEdit>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/win/Registry.h"

namespace admintest {

void type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // As typing does: the text the box took (its maximum length applied).
    Q_EMIT edit->textEdited(edit->text());
}

bool locked(QLineEdit *edit)
{
    // Both conditions are required: an edit that is only read-only, or only disabled, does not
    // count as locked.
    return edit->isReadOnly() && !edit->isEnabled();
}

void AdminFixture::SetUp()
{
    AppFixture::SetUp();
    // This is set before anything opens, so layouts saved during the test land in the temporary
    // directory and not in a shared file.
    win::Registry::setStorageFile(registryDir.filePath(QStringLiteral("registry.ini")));
    dataModule->connectCatalogue(db::ConnectionString::parse(listFile()));
    dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    TLogInfo &info = appContext().logInfo();
    info.ZdCode = QStringLiteral("001");
    info.ZdName = QStringLiteral("默认账套");
    info.ServerName = QStringLiteral("Localhost");
    info.DataPath = accountSetFile();
    // Only the login record is written; no login window runs.
    loginAs(1, QStringLiteral("ADMIN"), QStringLiteral("系统管理员"));
}

void AdminFixture::TearDown()
{
    // The redirection is cleared before the base teardown, so nothing after the test writes into
    // the temporary directory as it goes away.
    win::Registry::setStorageFile({});
    AppFixture::TearDown();
}

void AdminFixture::addOperator(int opId, const QString &code, const QString &name)
{
    // SEEK and CANEDIT are both '1' for every added operator; the rights tests add their own
    // BAS_RIGHT rows.
    execAccountSet(QStringLiteral("insert into BAS_OPTER (OPID, OPCODE, OPNAME, SEEK, CANEDIT) values (?, ?, ?, '1', '1')"),
                   {opId, code, name});
}

void AdminFixture::loginAs(int opId, const QString &code, const QString &name)
{
    TLogInfo &info = appContext().logInfo();
    info.OpId = opId;
    info.OpCode = code;
    info.OpName = name;
}

QStringList AdminFixture::optionSnapshot()
{
    QStringList lines;
    // A separate attachment, so the snapshot neither uses nor disturbs the data module's
    // transactions.
    db::Attachment att;
    att.open(db::ConnectionString::parse(accountSetFile()));
    {
        // The transaction and statement live in this block, so both end before the attachment is
        // closed.
        db::Transaction tr(att);
        db::Statement st(tr, QStringLiteral("select NAME, DATAVALUE from BASESYSTEMINFO order by NAME"));
        st.execute();
        while (st.fetch())
            lines << st.value(0).toString() + QLatin1Char('=') + st.value(1).toString();
        tr.commit();
    }
    att.close();
    return lines;
}

} // namespace admintest
