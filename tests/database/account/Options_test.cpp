// Options of an account set: one row per option, read by name in any case.

#include "../TemplateDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

// Every option the program reads or writes, spelled as the program spells it.
const char *const kOptions[] = {
    "AccSetName", "CompanyName", "serverName", "CorpStructCode", "LegalMan", "Bank", "BankNo",
    "Address", "tel", "Tel", "Fax", "Datapath", "Zip", "zip", "TaxNo", "zdName",
    "CheckorIsSame", "NegCloseOff", "ZeroOnhand", "PriceTrack", "StartNum", "Rate", "rate",
    "MaxLogCount", "PriceCoefficient", "SalOnlyOrder", "PurOnlyOrder", "PrintAfterCheck",
    "NotAllowSalPirce", "NotAllowPurPirce", "isAllowSprice", "NotAllowDateModify",
    "NotAllowModiCode", "DetailRecordNum", "QtyDecimal", "PriceDecimal", "AmountDecimal",
    "RateDecimal", "BackupMode", "PosYear", "posyear", "PosMonth", "posMonth", "StartYear",
    "StartMonth", "CurrAccYear", "CurrAccMonth", "StartDate", "IsStartUse", "isIntSalCh",
    "isIntSalTH", "isIntPurJh", "isIntPurTh", "isIntRecOut", "isIntRecOutt", "isIntSenIn",
    "isIntSenInt", "CompanyKind", "SHOPID", "isZipper", "RecNotDepot", "recNotDepot",
    "SenNotDepot"};

class OptionsTest : public ::testing::Test
{
protected:
    TemplateDatabase t;
    db::Transaction tr{t.db};
};

TEST_F(OptionsTest, EveryOptionHasExactlyOneRowFoundInAnyCase)
{
    // Spellings that differ only in case, such as tel and Tel, must share one row, because the
    // count compares upper-cased names.
    for (const char *name : kOptions) {
        const QString spelled = QString::fromLatin1(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(tr.selectValue("select count(*) from basesysteminfo where upper(name) = upper(?)",
                                 {spelled}).toInt(), 1);
        // Whether asked in the program's spelling, in lower case or in upper case, fin_FUN0026
        // must give exactly one row; the second fetch must find none.
        for (const QString &asked : {spelled, spelled.toLower(), spelled.toUpper()}) {
            db::Statement st(tr, QStringLiteral("select * from fin_FUN0026(?)"));
            st.bind(0, asked).execute();
            ASSERT_TRUE(st.fetch()) << asked.toStdString();
            EXPECT_FALSE(st.fetch());
        }
    }
}

TEST_F(OptionsTest, StartsWithTheValuesOfANewAccountSet)
{
    // Each pair is an option and the text value a new account set gives it.
    const struct { const char *name; const char *value; } cases[] = {
        {"CheckorIsSame", "1"}, {"ZeroOnhand", "1"}, {"StartNum", "1000"}, {"MaxLogCount", "15"},
        {"PriceCoefficient", "10"}, {"PrintAfterCheck", "1"}, {"QtyDecimal", "2"},
        {"BackupMode", "0"}, {"IsStartUse", "0"}, {"PriceTrack", "0"}, {"Rate", "1"}};
    for (const auto &c : cases)
        EXPECT_EQ(tr.selectValue("select * from fin_fun0026(?)", {c.name}).toString(),
                  QString::fromLatin1(c.value)) << c.name;
}

TEST_F(OptionsTest, AMissingOptionGivesNoRowAndNoError)
{
    // An unknown name yields an empty result, not an exception, so callers must handle the case
    // where no row comes back.
    db::Statement st(tr, QStringLiteral("select * from fin_fun0026('NoSuchOption')"));
    st.execute();
    EXPECT_FALSE(st.fetch());
}

TEST_F(OptionsTest, UpdatesByNameInAnyCaseAndByParamId)
{
    // Matches on the upper-cased name, so the mixed spelling zeroONHAND finds the ZeroOnhand row.
    tr.execute("update BASESYSTEMINFO set DATAVALUE='5' where upper(name)=upper('zeroONHAND')");
    EXPECT_EQ(tr.selectValue("select * from fin_fun0026('ZeroOnhand')").toString(), "5");
    // ParamId 3002 and 3003 reach options by number; the numbers written are read back as the
    // texts '2024' and '7'.
    tr.execute("Update BASESYSTEMINFO Set DataValue=2024 where ParamId=3002");
    tr.execute("Update BASESYSTEMINFO Set DataValue=7 where ParamId=3003");
    EXPECT_EQ(tr.selectValue("select count(*) from basesysteminfo where paramid in (3002, 3003)"
                             " and datavalue in ('2024', '7')").toInt(), 2);
}

TEST_F(OptionsTest, ASecondSpellingOfAnOptionIsRefused)
{
    try {
        // A name that differs from ZeroOnhand only in case fails with -803, a unique key
        // violation, so the rule of one row per option holds under any spelling.
        tr.execute("insert into basesysteminfo(name, datavalue) values ('ZEROONHAND', '0')");
        FAIL() << "duplicate option accepted";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.sqlCode(), -803);
    }
}

} // namespace
