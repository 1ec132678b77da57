#pragma once

// The text columns an older account-set template made in GBK (today's are
// UTF8), and how a test puts a fresh set back into that form.

#include <QString>

#include <functional>
#include <optional>

#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

namespace apptest {

struct OlderTextColumn
{
    const char *table, *column;
    int length;
    const char *key; // the primary key the column is part of, with its fields
};

inline constexpr OlderTextColumn kOlderTextColumns[] = {
    {"BAS_LINKREC", "TITLE", 512, nullptr},
    {"BAS_FJDTL", "FJPATH", 200, "PK_BAS_FJDTL (LINKRECID, FJPATH)"},
    {"SMS_BOX", "MESSAGETEXT", 255, nullptr},
    {"SMS_SENDLOG", "MSG", 255, nullptr},
};

// Back to the GBK columns an older template made, in their places, with
// their keys; exec and query run a statement on the account set.
inline void makeTextColumnsGbk(const std::function<void(const QString &sql)> &exec,
                               const std::function<db::Value(const QString &sql)> &query)
{
    for (const OlderTextColumn &c : kOlderTextColumns) {
        const QString t = QString::fromLatin1(c.table), col = QString::fromLatin1(c.column);
        const int position = query(QStringLiteral("select RDB$FIELD_POSITION from RDB$RELATION_FIELDS where "
                                                  "RDB$RELATION_NAME='%1' and RDB$FIELD_NAME='%2'")
                                       .arg(t, col))
                                 .toInt();
        const QString key = QString::fromLatin1(c.key ? c.key : "");
        exec(QStringLiteral("alter table %1 add OLD_%2 varchar(%3) character set GBK").arg(t, col).arg(c.length));
        if (c.key)
            exec(QStringLiteral("alter table %1 drop constraint %2").arg(t, key.section(u' ', 0, 0)));
        exec(QStringLiteral("alter table %1 drop %2").arg(t, col));
        exec(QStringLiteral("alter table %1 alter OLD_%2 to %2").arg(t, col));
        exec(QStringLiteral("alter table %1 alter %2 position %3").arg(t, col).arg(position + 1));
        if (c.key) {
            exec(QStringLiteral("alter table %1 alter %2 set not null").arg(t, col));
            exec(QStringLiteral("alter table %1 add constraint %2 primary key %3")
                     .arg(t, key.section(u' ', 0, 0), key.section(u' ', 1)));
        }
    }
}

// Another workstation in the middle of adding an attachment to a contact
// record: its open transaction holds BAS_FJDTL, so a change of that table's
// form is refused until release(), which also ends the workstation's
// connection (its statements keep the table in use while it lasts).
class AttachmentsInUse
{
public:
    AttachmentsInUse(const QString &accountSetFile, int linkRecId)
    {
        m_other.open(db::ConnectionString::parse(accountSetFile));
        m_holding.emplace(m_other);
        m_holding->execute(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH) values (?, '另一个.txt')"),
                           {linkRecId});
    }
    void release()
    {
        m_holding->rollback();
        m_other.close();
    }

private:
    db::Attachment m_other;
    std::optional<db::Transaction> m_holding;
};

} // namespace apptest
