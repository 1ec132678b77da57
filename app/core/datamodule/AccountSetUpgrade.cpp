#include "app/core/datamodule/AccountSetUpgrade.h"

#include <QList>
#include <QStringList>

#include <exception>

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
};

constexpr TextColumn kUnicodeColumns[] = {
    {u"BAS_LINKREC", u"TITLE", 512},
    {u"BAS_FJDTL", u"FJPATH", 200},
    {u"SMS_BOX", u"MESSAGETEXT", 255},
    {u"SMS_SENDLOG", u"MSG", 255},
};

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct ColumnState
{
    bool exists = false;
    int charset = 0;
    int length = 0;
    int position = 0; // from 0
    bool notNull = false;
};

ColumnState columnState(db::Transaction &tr, const QString &table, const QString &column)
{
    db::Statement st(tr, QStringLiteral("select f.RDB$CHARACTER_SET_ID, f.RDB$CHARACTER_LENGTH, rf.RDB$FIELD_POSITION, "
                                        "rf.RDB$NULL_FLAG from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
                                        "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = ? and "
                                        "rf.RDB$FIELD_NAME = ?"));
    st.bind(0, table).bind(1, column);
    st.execute();
    ColumnState s;
    if (st.fetch()) {
        s.exists = true;
        s.charset = st.value(0).toInt();
        s.length = st.value(1).toInt();
        s.position = st.value(2).toInt();
        s.notNull = st.value(3).toInt() == 1;
    }
    return s;
}

// A primary key or unique constraint, to be dropped and made again.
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

// Moves the column's text into a UTF8 column of the same name, place, width
// (at least its table's) and keys: a new column is added and filled, then in
// one transaction the old one goes and the new one takes its name. Broken
// off anywhere, the table keeps one whole form and the next run goes on.
void toUtf8(db::Attachment &database, const TextColumn &c)
{
    const QString table = QString::fromUtf16(c.table);
    const QString column = QString::fromUtf16(c.column);
    const QString staging = column + QStringLiteral("_U8");
    db::Transaction tr(database);
    ColumnState now, staged;
    tr.run([&] {
        now = columnState(tr, table, column);
        staged = columnState(tr, table, staging);
    });
    if (!now.exists)
        return;
    const QString t = quoted(table), col = quoted(column), stage = quoted(staging);
    if (now.charset == kUtf8) {
        if (staged.exists)
            tr.run([&] { tr.execute(QStringLiteral("alter table %1 drop %2").arg(t, stage)); });
        return;
    }
    if (!staged.exists) {
        const int length = qMax(c.length, now.length);
        tr.run([&] {
            tr.execute(QStringLiteral("alter table %1 add %2 varchar(%3) character set UTF8").arg(t, stage).arg(length));
        });
    }
    tr.run([&] { tr.execute(QStringLiteral("update %1 set %2 = %3").arg(t, stage, col)); });
    tr.run([&] {
        const QList<KeyConstraint> keys = keysOn(tr, table, column);
        for (const KeyConstraint &k : keys)
            tr.execute(QStringLiteral("alter table %1 drop constraint %2").arg(t, quoted(k.name)));
        tr.execute(QStringLiteral("alter table %1 drop %2").arg(t, col));
        tr.execute(QStringLiteral("alter table %1 alter %2 to %3").arg(t, stage, col));
        tr.execute(QStringLiteral("alter table %1 alter %2 position %3").arg(t, col).arg(now.position + 1));
        if (now.notNull)
            tr.execute(QStringLiteral("alter table %1 alter %2 set not null").arg(t, col));
        for (const KeyConstraint &k : keys)
            tr.execute(QStringLiteral("alter table %1 add constraint %2 %3 (%4)")
                           .arg(t, quoted(k.name), k.type, k.fields.join(u',')));
    });
}

void unicodeTextColumns(db::Attachment &database)
{
    for (const TextColumn &c : kUnicodeColumns) {
        try {
            toUtf8(database, c);
        } catch (const db::DbError &e) {
            qWarning("Account set upgrade: %s.%s stays as it is: %s", qPrintable(QString::fromUtf16(c.table)),
                     qPrintable(QString::fromUtf16(c.column)), qPrintable(e.message()));
        }
    }
}

// The steps in the order they run; a later version adds its own at the end.
const struct
{
    const char *name;
    void (*run)(db::Attachment &database);
} kSteps[] = {
    {"UTF8 text columns", &unicodeTextColumns},
};

} // namespace

void AccountSetUpgrade::Run(db::Attachment &database)
{
    for (const auto &step : kSteps) {
        try {
            step.run(database);
        } catch (const db::DbError &e) {
            qWarning("Account set upgrade \"%s\" left for the next opening: %s", step.name, qPrintable(e.message()));
        } catch (const std::exception &e) {
            qWarning("Account set upgrade \"%s\" left for the next opening: %s", step.name, e.what());
        }
    }
}

bool AccountSetUpgrade::IsUtf8Column(db::Attachment &database, const QString &table, const QString &column)
{
    db::Transaction tr(database, db::TransactionOptions::read());
    ColumnState s;
    tr.run([&] { s = columnState(tr, table, column); });
    return s.exists && s.charset == kUtf8;
}
