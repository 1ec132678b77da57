// Keys handed out by the database: per table name in any case, never twice.

#include "../TemplateDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <set>

namespace {

int newKey(db::Transaction &tr, const QString &table)
{
    // The table name is bound as a parameter, so the procedure receives it as data.
    return tr.selectValue(QStringLiteral("SELECT  newKEY from fin_fun0021(?) "), {table}).toInt();
}

class KeysTest : public ::testing::Test
{
protected:
    TemplateDatabase t;
    db::Transaction tr{t.db, db::TransactionOptions::defaults()};
};

TEST_F(KeysTest, SpellingsOfOneTableShareACounterAboveTheSeededKeys)
{
    const struct { const char *first; const char *second; const char *maxSql; } cases[] = {
        {"Bas_IOtype", "BAS_IOtype", "select max(iotypeid) from bas_iotype"},
        {"BAS_bank", "bas_BANK", "select max(bankid) from bas_bank"},
        {"BAS_PAYMODE", "bas_paymode", "select max(paymethodid) from bas_paymode"},
        {"BAS_LXFS", "Bas_Lxfs", "select max(lxfsid) from bas_lxfs"},
        {"BAS_OPTER", "bas_opter", "select max(opid) from bas_opter"},
        {"bas_modname", "BAS_MODNAME", "select max(modid) from bas_modname"},
        {"BAS_COMPANY", "Bas_Company", "select max(traderid) from bas_company"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        // The largest key already in the table; the new key must lie above it so that it never
        // meets a seeded row.
        const int seeded = tr.selectValue(QString::fromLatin1(c.maxSql)).toInt();
        const int a = newKey(tr, QString::fromLatin1(c.first));
        const int b = newKey(tr, QString::fromLatin1(c.second));
        EXPECT_GT(a, 0);
        EXPECT_GT(a, seeded);
        // Both spellings draw from one counter, so the second key follows the first: if a is 12, b
        // is 13.
        EXPECT_EQ(b, a + 1);
    }
}

TEST_F(KeysTest, TablesCountApart)
{
    const int unit = newKey(tr, "BAS_UNIT");
    newKey(tr, "BAS_DEPOT");
    newKey(tr, "BAS_DEPOT");
    // The two BAS_DEPOT draws in between leave the unit counter alone, so the next unit key is
    // unit + 1.
    EXPECT_EQ(newKey(tr, "bas_unit"), unit + 1);
}

TEST_F(KeysTest, AKeyStaysUsedWhenTheCallerRollsBack)
{
    const int first = newKey(tr, "BAS_UNIT");
    tr.rollback();
    // The counter keeps its step even though the transaction was undone, so a key from a
    // rolled-back transaction is never handed out again.
    EXPECT_EQ(newKey(tr, "BAS_UNIT"), first + 1);
}

TEST_F(KeysTest, TwoWorkstationsNeverGetTheSameKey)
{
    // A second attachment to the same file stands for a second workstation.
    db::Attachment other;
    other.open(db::ConnectionString::parse(t.path));
    db::Transaction otherTr(other, db::TransactionOptions::defaults());

    // Both transactions stay open while they draw, as two busy workstations.
    std::set<int> keys;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(keys.insert(newKey(tr, "BAS_WAREINF")).second);
        EXPECT_TRUE(keys.insert(newKey(otherTr, "bas_wareinf")).second);
    }
    otherTr.commit();
    tr.commit();
}

TEST_F(KeysTest, AnUnknownTableIsRefusedWithItsName)
{
    try {
        // The name carries a quote and further statement text; it must come back only inside the
        // error text, and BAS_UNIT must still exist afterwards.
        newKey(tr, "NO_SUCH_TABLE');DROP TABLE BAS_UNIT;--");
        FAIL() << "a key for an unknown table";
    } catch (const db::DbError &e) {
        // -836 is the SQL code of an exception raised from procedure code.
        EXPECT_EQ(e.sqlCode(), -836);
        EXPECT_EQ(e.exceptionName(), "E_NO_KEY_COUNTER");
        EXPECT_TRUE(e.exceptionText().contains("NO_SUCH_TABLE"));
    }
    tr.rollback();
    EXPECT_EQ(tr.selectValue("select count(*) from rdb$relations where rdb$relation_name = 'BAS_UNIT'")
                  .toInt(), 1);
}

TEST_F(KeysTest, StockLedgerKeysAreNewEachTime)
{
    // GETFULLBILLID gives a rising key on each call: the second call is above the first.
    const int a = tr.selectValue("SELECT  newKEY from GETFULLBILLID('BAS_FULLBILL') ").toInt();
    const int b = tr.selectValue("SELECT  newKEY from GETFULLBILLID('BAS_FULLBILL') ").toInt();
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
}

} // namespace
