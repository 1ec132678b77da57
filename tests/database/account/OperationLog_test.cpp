// The operation log's keys come from the database.

#include "../TemplateDatabase.h"

#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

// The program's insert, which names no key.
const char kWriteOpLog[] =
    "insert into SYSLOGMARk(OPID,usercode,USENAME,OPERATION,WINDOWNAME,COMPUTERNAME,BILLCODE ,EXETIME,"
    "COMPUTERUSER,DOMAINNAME,COMPUTERIP ) values(1,'ADMIN','系统管理员','进入','操作日誌','pc1','',"
    "'2024-03-01 09:30','user','WORKGROUP','192.168.1.2')";

class OperationLogTest : public ::testing::Test
{
protected:
    // The inserts name no syslogid, so the newest row is taken to be the one with the largest id.
    int lastId() { return tr.selectValue("select max(syslogid) from syslogmark").toInt(); }

    TemplateDatabase t;
    db::Transaction tr{t.db};
};

TEST_F(OperationLogTest, InsertsGetIncreasingIds)
{
    tr.execute(kWriteOpLog);
    const int first = lastId();
    tr.execute(kWriteOpLog);
    EXPECT_GT(first, 0);
    // The second insert gets a larger id than the first, so the database supplies the ids.
    EXPECT_GT(lastId(), first);
    EXPECT_EQ(tr.selectValue("select exetime from syslogmark where syslogid = ?", {first})
                  .toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
}

TEST_F(OperationLogTest, AGeneratorResetBelowTheLastIdStillGivesFreeIds)
{
    tr.execute(kWriteOpLog);
    tr.execute(kWriteOpLog);
    tr.commit();
    const int last = lastId();
    // Sets the generator back to 0 outside the transaction, below every id already written; the
    // next insert must still get an id above last.
    t.db.executeImmediate("set GENERATOR GEGSYSLOG to 0");
    tr.execute(kWriteOpLog);
    EXPECT_GT(lastId(), last);
    // Three rows show that the third insert was stored, not refused as a duplicate.
    EXPECT_EQ(tr.selectValue("select count(*) from syslogmark").toInt(), 3);
}

} // namespace
