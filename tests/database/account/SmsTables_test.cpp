// The SMS tables: keys, the log's own ids, recipients going with their
// message, settings going with their operator, the quoted phrase table.

#include "../TemplateDatabase.h"

#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh template account set and one transaction on it, and no test here commits
// it.
class SmsTablesTest : public ::testing::Test
{
protected:
    TemplateDatabase t;
    // Declared after t because members are built in declaration order and the transaction opens on
    // t.db.
    db::Transaction tr{t.db, db::TransactionOptions::defaults()};

    // Writes one message and two recipient rows with the same ID, so recipients(id) reads 2 right
    // after.
    void addMessage(int id)
    {
        tr.execute("insert into SMS_BOX (ID, MESSAGETEXT, KIND, OPID) values (?, 'x', 3, 1)", {id});
        tr.execute("insert into SMS_BOXDETAIL (ID, MOVENO, NAME) values (?, '13800000001', 'a')", {id});
        tr.execute("insert into SMS_BOXDETAIL (ID, MOVENO, NAME) values (?, '13900000002', 'b')", {id});
    }
    int recipients(int id)
    {
        return tr.selectValue("select count(*) from SMS_BOXDETAIL where ID = ?", {id}).toInt();
    }
};

} // namespace

TEST_F(SmsTablesTest, MessageKeysComeFromTheCounter)
{
    const int first = tr.selectValue("select NEWKEY from FIN_FUN0021('SMS_BOX')").toInt();
    EXPECT_GT(first, 0);
    // The lower-case name reaches the same counter, so if the first call gave 7 this one must give
    // 8.
    EXPECT_EQ(tr.selectValue("select NEWKEY from FIN_FUN0021('sms_box')").toInt(), first + 1);
}

TEST_F(SmsTablesTest, RecipientsGoWithTheirMessage)
{
    addMessage(5);
    // Changing the message key must carry both recipients from 5 to 6, and deleting the message
    // must take them with it.
    tr.execute("update SMS_BOX set ID = 6 where ID = 5");
    EXPECT_EQ(recipients(5), 0);
    EXPECT_EQ(recipients(6), 2);
    tr.execute("delete from SMS_BOX where ID = 6");
    EXPECT_EQ(recipients(6), 0);
}

TEST_F(SmsTablesTest, LogRowsGetTheirIdFromTheDatabase)
{
    tr.execute("insert into SMS_SENDLOG (OPID, MSG, RECNO) values (1, 'a', '1')");
    tr.execute("insert into SMS_SENDLOG (OPID, MSG, RECNO) values (1, 'b', '2')");
    const int a = tr.selectValue("select LOGIID from SMS_SENDLOG where MSG = 'a'").toInt();
    EXPECT_GT(a, 0);
    // LOGIID is never given; the database hands out consecutive ids, so 'b' gets a + 1.
    EXPECT_EQ(tr.selectValue("select LOGIID from SMS_SENDLOG where MSG = 'b'").toInt(), a + 1);
}

TEST_F(SmsTablesTest, SettingsGoWithTheirOperator)
{
    tr.execute("insert into BAS_OPTER (OPID, OPCODE, OPNAME) values (77, 'SMS77', 'x')");
    tr.execute("insert into SMS_SIGN (OPID, SIGNNAME) values (77, 'ACME')");
    // Deleting the operator must remove its signature row too.
    tr.execute("delete from BAS_OPTER where OPID = 77");
    EXPECT_EQ(tr.selectValue("select count(*) from SMS_SIGN where OPID = 77").toInt(), 0);
}

TEST_F(SmsTablesTest, PhrasesAreReadFromTheQuotedTable)
{
    EXPECT_GT(tr.selectValue("SELECT count(*) FROM \"Bas_Message\" where type1 = ?", {QStringLiteral("元霄节")}).toInt(),
              0);
}
