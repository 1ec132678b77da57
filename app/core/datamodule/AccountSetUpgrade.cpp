#include "app/core/datamodule/AccountSetUpgrade.h"

#include <QList>
#include <QStringList>

#include <exception>

#include "app/core/datamodule/AttachRunner.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/ServiceReport.h"
#include "platform/db/Attachment.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kUtf8 = 4; // RDB$CHARACTER_SETS.RDB$CHARACTER_SET_ID of UTF8

// Text columns that hold what comes from outside the firm's own data: mail
// subjects, attachment names and SMS texts, where GBK lacks many characters.
// An indexed column counts 4 bytes a character against the index key limit,
// as a GBK one does, so each keeps its width.
struct TextColumn
{
    const char16_t *table;
    const char16_t *column;
    int length;
    const char16_t *label; // what the operator knows it as
};

constexpr TextColumn kUnicodeColumns[] = {
    {u"BAS_LINKREC", u"TITLE", 512, u"联系记录的标题"},
    {u"BAS_FJDTL", u"FJPATH", 200, u"联系记录附件的文件名"},
    {u"SMS_BOX", u"MESSAGETEXT", 255, u"短信内容"},
    {u"SMS_SENDLOG", u"MSG", 255, u"短信发送日誌的内容"},
};

// The column an earlier version of the upgrade copied the text into before
// it took the column's place.
QString stagingName(const TextColumn &c)
{
    return QString::fromUtf16(c.column) + QStringLiteral("_U8");
}

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct ColumnState
{
    bool exists = false;
    int charset = 0;
    int length = 0;
};

ColumnState columnState(db::Transaction &tr, const QString &table, const QString &column)
{
    db::Statement st(tr, QStringLiteral("select f.RDB$CHARACTER_SET_ID, f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS "
                                        "rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where "
                                        "rf.RDB$RELATION_NAME = ? and rf.RDB$FIELD_NAME = ?"));
    st.bind(0, table).bind(1, column);
    st.execute();
    ColumnState s;
    if (st.fetch()) {
        s.exists = true;
        s.charset = st.value(0).toInt();
        s.length = st.value(1).toInt();
    }
    return s;
}

// A primary key or unique constraint, dropped while its column changes and
// made again.
struct KeyConstraint
{
    QString name;
    QString type;
    QStringList fields;
};

QList<KeyConstraint> keysOn(db::Transaction &tr, const QString &table, const QString &column)
{
    QList<KeyConstraint> keys;
    QStringList indexes;
    {
        db::Statement st(tr, QStringLiteral("select rc.RDB$CONSTRAINT_NAME, rc.RDB$CONSTRAINT_TYPE, rc.RDB$INDEX_NAME "
                                            "from RDB$RELATION_CONSTRAINTS rc where rc.RDB$RELATION_NAME = ? and "
                                            "rc.RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'UNIQUE') and exists (select 1 "
                                            "from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME and "
                                            "s.RDB$FIELD_NAME = ?)"));
        st.bind(0, table).bind(1, column);
        st.execute();
        while (st.fetch()) {
            keys.append({st.value(0).toString().trimmed(), st.value(1).toString().trimmed(), {}});
            indexes.append(st.value(2).toString().trimmed());
        }
    }
    db::Statement segments(tr, QStringLiteral("select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = ? "
                                              "order by RDB$FIELD_POSITION"));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        segments.bind(0, indexes[i]);
        segments.execute();
        while (segments.fetch())
            keys[i].fields.append(quoted(segments.value(0).toString().trimmed()));
        segments.close();
    }
    return keys;
}

// What the column's step finds to do.
enum class Work { None, Convert, DropStaging };

// A column in another character set is converted; a UTF8 one still beside
// the staging column that an earlier version's copy left behind only loses
// that column.
Work workFor(db::Transaction &tr, const TextColumn &c)
{
    const QString table = QString::fromUtf16(c.table);
    const ColumnState now = columnState(tr, table, QString::fromUtf16(c.column));
    if (!now.exists)
        return Work::None;
    if (now.charset != kUtf8)
        return Work::Convert;
    return columnState(tr, table, stagingName(c)).exists ? Work::DropStaging : Work::None;
}

// Turns the column into a UTF8 column of the same name, place, width (at
// least its table's), nullability and keys, in one transaction. The engine
// keeps a column's character set through ALTER ... TYPE with a data type but
// takes a domain's, so the column goes through a domain of the new form and
// then back to a type of its own, leaving no domain behind. Both only change
// the table's form: the rows stay as they were stored and are converted as
// they are read, so a table of any size changes at once; a key on the
// column is dropped and made again, which reads its rows once.
void toUtf8(db::Attachment &database, const TextColumn &c)
{
    const QString table = QString::fromUtf16(c.table);
    const QString column = QString::fromUtf16(c.column);
    const QString t = quoted(table), col = quoted(column);
    db::Transaction tr(database);
    tr.run([&] {
        const Work work = workFor(tr, c);
        if (work == Work::None)
            return;
        if (columnState(tr, table, stagingName(c)).exists)
            tr.execute(QStringLiteral("alter table %1 drop %2").arg(t, quoted(stagingName(c))));
        if (work == Work::DropStaging)
            return;
        const int length = qMax(c.length, columnState(tr, table, column).length);
        const QString domain = QStringLiteral("TARVO_UTF8_STAGE");
        const QList<KeyConstraint> keys = keysOn(tr, table, column);
        for (const KeyConstraint &k : keys)
            tr.execute(QStringLiteral("alter table %1 drop constraint %2").arg(t, quoted(k.name)));
        tr.execute(QStringLiteral("create domain %1 as varchar(%2) character set UTF8").arg(domain).arg(length));
        tr.execute(QStringLiteral("alter table %1 alter %2 type %3").arg(t, col, domain));
        tr.execute(QStringLiteral("alter table %1 alter %2 type varchar(%3)").arg(t, col).arg(length));
        tr.execute(QStringLiteral("drop domain %1").arg(domain));
        for (const KeyConstraint &k : keys)
            tr.execute(QStringLiteral("alter table %1 add constraint %2 %3 (%4)")
                           .arg(t, quoted(k.name), k.type, k.fields.join(u',')));
    });
}

// One step of the upgrade: whether the database needs it, and the work.
struct Step
{
    QString name;
    std::function<bool(db::Transaction &tr)> due;
    std::function<void(db::Attachment &database)> run;
};

// The steps in the order they run; a later version adds its own at the end.
QList<Step> steps()
{
    QList<Step> all;
    for (const TextColumn &c : kUnicodeColumns)
        all.append({QStringLiteral("%1（%2.%3）改为能保存所有文字")
                        .arg(QString::fromUtf16(c.label), QString::fromUtf16(c.table), QString::fromUtf16(c.column)),
                    [&c](db::Transaction &tr) { return workFor(tr, c) != Work::None; },
                    [&c](db::Attachment &database) { toUtf8(database, c); }});
    return all;
}

QList<Step> dueSteps(db::Attachment &database)
{
    QList<Step> due;
    db::Transaction tr(database, db::TransactionOptions::read());
    tr.run([&] {
        for (const Step &step : steps())
            if (step.due(tr))
                due.append(step);
    });
    return due;
}

// The failure of a step: the operator's reason, the engine's text logged.
AccountSetUpgrade::Failure failed(const QString &step, const db::DbError &error)
{
    ServiceReport::log(QStringLiteral("升级账套：") + step, error);
    return {step, ServiceReport::reason(error)};
}

} // namespace

QStringList AccountSetUpgrade::DueSteps(db::Attachment &database)
{
    QStringList names;
    for (const Step &step : dueSteps(database))
        names.append(step.name);
    return names;
}

QList<AccountSetUpgrade::Failure> AccountSetUpgrade::Run(db::Attachment &database, const Progress &progress)
{
    QList<Failure> failures;
    QList<Step> due;
    try {
        due = dueSteps(database);
    } catch (const db::DbError &e) {
        return {failed(QStringLiteral("检查账套"), e)};
    }
    for (qsizetype i = 0; i < due.size(); ++i) {
        if (progress)
            progress(due[i].name, int(i), int(due.size()));
        try {
            due[i].run(database);
        } catch (const db::DbError &e) {
            failures.append(failed(due[i].name, e));
        } catch (const std::exception &e) {
            failures.append({due[i].name, ServiceReport::unexpected(QStringLiteral("升级账套：") + due[i].name, e)});
        }
    }
    return failures;
}

void AccountSetUpgrade::RunOnOpening(db::Attachment &opened)
{
    try {
        if (DueSteps(opened).isEmpty())
            return;
    } catch (const db::DbError &) {
        return; // the set cannot be read: what opens it next tells why
    }
    QList<Failure> failures;
    AttachRunner::runWithProgress(QStringLiteral("升级账套"), QStringLiteral("正在升级账套，请稍候……"),
                                  [&](const AttachRunner::Report &report) {
        db::Attachment own;
        try {
            own.open(opened.connectionString(), opened.credentials());
        } catch (const db::DbError &e) {
            failures.append(failed(QStringLiteral("连接账套"), e));
            return;
        }
        failures = Run(own, [&report](const QString &step, int done, int total) {
            report(QStringLiteral("正在升级账套：%1（第 %2 步，共 %3 步）").arg(step).arg(done + 1).arg(total), done,
                   total);
        });
    });
    if (failures.isEmpty())
        return;
    QStringList lines;
    for (const Failure &f : failures)
        lines.append(QStringLiteral("%1：%2").arg(f.step, f.error));
    AppMessageBox(QStringLiteral("账套升级有以下步骤没有完成，下次打开账套时将再试，其间程序按原有的表结构工作：\n\n")
                      + lines.join(u'\n'),
                  QStringLiteral("升级账套"), ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
}

bool AccountSetUpgrade::IsUtf8Column(db::Attachment &database, const QString &table, const QString &column)
{
    db::Transaction tr(database, db::TransactionOptions::read());
    ColumnState s;
    tr.run([&] { s = columnState(tr, table, column); });
    return s.exists && s.charset == kUtf8;
}
