// The functions reports and pickers call: F_ROUND, F_DOUBLEABS, STRLEN.

#include "../TemplateDatabase.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

class FunctionsTest : public ::testing::Test
{
protected:
    TemplateDatabase t;
    db::Transaction tr{t.db};
};

TEST_F(FunctionsTest, FRoundTakesHalvesAwayFromZeroExactly)
{
    // Each case is a value, the places and the result; a negative place count rounds left of the
    // point, so 125 to -1 gives 130 and -125 gives -130, while 1.004999 to 2 gives 1.
    const struct { const char *x; int n; const char *expected; } cases[] = {
        {"2.675", 2, "2.68"},        {"-2.675", 2, "-2.68"},   {"2.665", 2, "2.67"},
        {"0.125", 2, "0.13"},        {"-0.125", 2, "-0.13"},   {"1.004999", 2, "1"},
        {"12345.5", 0, "12346"},     {"125", -1, "130"},       {"-125", -1, "-130"},
        {"1.2345675", 6, "1.234568"}, {"99999999.995", 2, "100000000"},
    };
    for (const auto &c : cases) {
        // The value is cast to numeric(18,7) first, so 99999999.995 still fits and rounds up to
        // 100000000.
        const db::Value v = tr.selectValue(
            QStringLiteral("select f_round(cast(? as numeric(18,7)), ?) from rdb$database"),
            {QString::fromLatin1(c.x), c.n});
        EXPECT_EQ(v.toDecimal(), db::Decimal::fromString(QString::fromLatin1(c.expected)))
            << c.x << " to " << c.n;
    }
}

// The summary reports round with the built-in ROUND of a six-place cast,
// which costs no procedure call per row: it must give what F_ROUND gives,
// halves and negatives included, to the last digit.
TEST_F(FunctionsTest, TheBuiltInRoundOfASixPlaceCastGivesWhatFRoundGives)
{
    // 0.0000005 and -0.0000005 have a seventh place, which the six-place cast rounds itself before
    // ROUND sees the value.
    const char *values[] = {"2.5",      "-2.5",      "0.125",      "-0.125",    "1.2345675", "-1.2345675",
                            "0.0000005", "-0.0000005", "99999999.995", "-0.0005", "7",         "0"};
    for (const char *x : values) {
        for (int n : {0, 2, 3, 4, 6}) {
            // Both roundings are taken in one row, so each pair is compared for the same input and
            // place count.
            db::Statement st(tr, QStringLiteral("select f_round(cast(? as numeric(18,7)), ?), "
                                                "round(cast(cast(? as numeric(18,7)) as numeric(18,6)), ?) from rdb$database"));
            st.bind(0, QString::fromLatin1(x)).bind(1, n).bind(2, QString::fromLatin1(x)).bind(3, n).execute();
            ASSERT_TRUE(st.fetch());
            EXPECT_EQ(st.value(0).toDecimal(), st.value(1).toDecimal()) << x << " to " << n;
        }
    }
}

TEST_F(FunctionsTest, FRoundOfADoubleUsesItsDecimalValue)
{
    // 2.675 as a double is 2.67499999...; taken to 6 places first it rounds up.
    EXPECT_EQ(tr.selectValue("select f_round(cast(2.675 as double precision), 2) from rdb$database")
                  .toDecimal(), db::Decimal::fromString(u"2.68"));
}

TEST_F(FunctionsTest, OpenAmountTestOfThePickers)
{
    // An amount counts as open when the difference, rounded to 6 places, is at least 0.0001 in
    // size: 100 - 99.9999 gives 0.0001, which is open, while 100 - 100.00005 gives -0.00005, which
    // is not.
    const struct { const char *amount; const char *referamt; bool open; } cases[] = {
        {"100.0000", "100.0000", false}, {"100.0000", "99.9999", true},
        {"100.0000", "100.00005", false}, {"100.0000", "100.0002", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tr.selectValue("select count(*) from rdb$database where "
                                 "f_doubleabs(f_round(cast(? as numeric(18,5))-cast(? as numeric(18,5)),6))>=0.0001",
                                 {QString::fromLatin1(c.amount), QString::fromLatin1(c.referamt)})
                      .toInt(), c.open ? 1 : 0) << c.amount << " - " << c.referamt;
    EXPECT_EQ(tr.selectValue("select f_doubleabs(-1.5) from rdb$database").toDouble(), 1.5);
}

TEST_F(FunctionsTest, StrlenCountsCharactersForCodeOrdering)
{
    // Counts characters, not bytes: two Chinese characters and two letters give 4.
    EXPECT_EQ(tr.selectValue("select strlen('中文ab') from rdb$database").toInt(), 4);
    EXPECT_EQ(tr.selectValue("select strlen('') from rdb$database").toInt(), 0);
    // A null string gives null, not 0.
    EXPECT_TRUE(tr.selectValue("select strlen(null) from rdb$database").isNull());
}

} // namespace
