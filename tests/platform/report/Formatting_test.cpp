/*
 * Checks the number, date and value-display formats that report items and expressions use. Each
 * case passes a Decimal or QDateTime and a format string, and compares the text that comes out.
 */
#include <gtest/gtest.h>

#include "platform/report/Formatting.h"

using db::Decimal;
using report::formatDateTime;
using report::formatFloat;

TEST(FormattingTest, NumberFormats)
{
    struct Case
    {
        const char *format;
        const char *value;
        const char *expected;
    };
    // Rounding works on the exact decimal, half away from zero (-1234567.005 gives -1,234,567.01).
    // # drops zeros that 0 would keep, and quoted text is copied as it is. Sections separated by ;
    // pick the positive, negative or zero form, and an empty format just trims trailing zeros.
    const Case cases[] = {
        {"#,##0.00", "1234.5", "1,234.50"},
        {"#,##0.00", "-1234567.005", "-1,234,567.01"},
        {"0.00", "1.005", "1.01"},      // exact decimal, not its binary neighbour
        {"#.##", "2.50", "2.5"},
        {"#.##", "0.5", ".5"},
        {"#.##", "3", "3"},
        {"#.##", "0", ""},              // blank, as the grid's cell shows it
        {"#,##0.##", "0", "0"},
        {"#.", "3.6", "4"},
        {"0000", "42", "0042"},
        {"0.00", "-0.001", "0.00"},     // rounds to zero: no sign
        {"¥#,##0.00'元'", "12", "¥12.00元"},
        {"0.00;(0.00);'零'", "-5", "(5.00)"},
        {"0.00;(0.00);'零'", "0", "零"},
        {"", "12.5000", "12.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), Decimal::fromString(QString::fromUtf8(c.value))),
                  QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

TEST(FormattingTest, DateFormats)
{
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(formatDateTime(u"yyyy-mm-dd", dt), "2024-03-05");
    EXPECT_EQ(formatDateTime(u"yyyy-mm-dd hh:mm", dt), "2024-03-05 14:07");
    // mm after hh reads as minutes, as nn does; elsewhere it reads as the month.
    EXPECT_EQ(formatDateTime(u"yy/m/d hh:nn:ss", dt), "24/3/5 14:07:09");
    EXPECT_EQ(formatDateTime(u"yyyy'年'mm'月'dd'日'", dt), QString::fromUtf8("2024年03月05日"));
    // Upper-case letters mean the same as lower-case ones.
    EXPECT_EQ(formatDateTime(u"YYYY-MM-DD", dt), "2024-03-05");
}

// A format applies to numbers, even a double such as 0.1 + 0.2, and to dates; text ignores it.
// Unformatted dates show as yyyy-mm-dd.
TEST(FormattingTest, DisplayTextOfValues)
{
    EXPECT_EQ(report::displayText(db::Value()), "");
    EXPECT_EQ(report::displayText(db::Value(Decimal::fromString(u"3.1400"))), "3.14");
    EXPECT_EQ(report::displayText(db::Value(0.1 + 0.2), u"0.00"), "0.30");
    EXPECT_EQ(report::displayText(db::Value(QDate(2024, 1, 2))), "2024-01-02");
    EXPECT_EQ(report::displayText(db::Value(QDate(2024, 1, 2)), u"yyyy.mm.dd"), "2024.01.02");
    EXPECT_EQ(report::displayText(db::Value(QStringLiteral("abc")), u"0.00"), "abc");
}
