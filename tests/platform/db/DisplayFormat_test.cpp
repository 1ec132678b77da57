/*
 * Checks DisplayFormat::format turning numbers, dates and times into text by a pattern, including
 * sections, literals, rounding and empty results.
 */
#include "platform/db/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace db;

TEST(DisplayFormat, NumberPatterns)
{
    // # is a digit shown only when needed and 0 one always shown, so zero under #.## gives empty
    // text, as does -0.001 once rounded to zero. A semicolon separates the positive, negative and
    // zero sections, and other characters, quoted or not, are copied as they are.
    const struct { const char *value, *pattern, *text; } cases[] = {
        {"12.5", "#.##", "12.5"},
        {"12.345", "#.##", "12.35"},
        {"-12.345", "#.##", "-12.35"},
        {"0.5", "#.##", ".5"},
        {"0", "#.##", ""},
        {"-0.001", "#.##", ""},
        {"7", "#.", "7"},
        {"7.5", "#.", "8"},
        {"12.5", "0.00", "12.50"},
        {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"57", "共##.##条日誌", "共57条日誌"},
        {"3", "\"共\"##.##\"条\"", "共3条"},
        {"-5", "#.##;(#.##)", "(5)"},
        {"0", "#.##;-#.##;零", "零"},
        {"0.125", "0.0#", "0.13"},
        {"12", "", "12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DisplayFormat::format(Decimal::fromString(QString::fromLatin1(c.value)), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
    EXPECT_EQ(DisplayFormat::format(Value(), "#.##"), "");
    // 2.25 rounds half away from zero to 2.3.
    EXPECT_EQ(DisplayFormat::format(2.25, "0.0"), "2.3");
    EXPECT_EQ(DisplayFormat::format(Decimal::fromString(u"12.50"), ""), "12.50"); // a money column shows its places
}

TEST(DisplayFormat, DatePatterns)
{
    const QDateTime at(QDate(2024, 3, 9), QTime(7, 5, 30));
    // mm is the month unless it follows hh, where it means minutes, like nn; single m and d drop
    // the leading zero.
    EXPECT_EQ(DisplayFormat::format(at.date(), "yyyy-mm-dd"), "2024-03-09");
    EXPECT_EQ(DisplayFormat::format(at, "yyyy-mm-dd hh:nn"), "2024-03-09 07:05");
    EXPECT_EQ(DisplayFormat::format(at, "yyyy-mm-dd hh:mm:ss"), "2024-03-09 07:05:30");
    EXPECT_EQ(DisplayFormat::format(at, "yy/m/d"), "24/3/9");
}
