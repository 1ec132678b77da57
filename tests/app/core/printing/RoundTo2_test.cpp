/*
 * Checks RoundTo2 on decimals parsed from text, then as a report function run by the expression
 * parser against a scope that resolves no names. Halves round away from zero on the exact decimal
 * value, and text that does not convert yields empty display text and one warning.
 */
#include <gtest/gtest.h>

#include "app/core/printing/RoundTo2.h"
#include "platform/report/Expression.h"
#include "platform/report/Formatting.h"

using db::Decimal;

TEST(RoundTo2Test, HalvesAwayFromZeroOnTheExactDecimal)
{
    struct Case
    {
        const char *value;
        int digits;
        const char *expected;
    };
    // 1.005 at two places gives 1.01 because the value is decimal, not binary floating point; a
    // negative count rounds like its absolute value, so 0.045 at -2 gives 0.05.
    const Case cases[] = {
        {"2.5", 0, "3"},     {"-2.5", 0, "-3"},   {"1.25", 1, "1.3"},   {"1.25", -1, "1.3"},
        {"-1.25", 1, "-1.3"}, {"0", 2, "0"},      {"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"},
        {"2.4999", 0, "2"},  {"123.456", 5, "123.456"}, {"0.045", -2, "0.05"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundTo2(Decimal::fromString(QString::fromUtf8(c.value)), c.digits),
                  Decimal::fromString(QString::fromUtf8(c.expected)))
            << c.value << " " << c.digits;
}

TEST(RoundTo2Test, IsAReportFunctionOverNumbersAndNumberText)
{
    RegisterReportFunctions();
    RegisterReportFunctions(); // a second registration changes nothing
    struct NoNames : report::ExpressionScope
    {
        int resolve(const QString &, const QString &) override { return -1; }
        db::Value value(int) override { return {}; }
        int rangeBegin() const override { return 0; }
        int rangeEnd() const override { return 0; }
        int currentRow() const override { return 0; }
        void setCurrentRow(int) override {}
        void warn(const QString &m) override { warnings.append(m); }
        QStringList warnings;
    } scope;
    auto eval = [&](const char *text) {
        const auto e = report::Expression::parse(QString::fromUtf8(text));
        EXPECT_TRUE(e) << text;
        return e ? report::displayText(e->evaluate(scope)) : QString();
    };
    EXPECT_EQ(eval("RoundTo2(1.005, 2)"), "1.01");
    EXPECT_EQ(eval("roundto2('2.5', 0)"), "3");
    // Only this text fails to convert, so the warning count below stays at one.
    EXPECT_EQ(eval("RoundTo2('abc', 0)"), "");
    EXPECT_EQ(scope.warnings.size(), 1);
}
