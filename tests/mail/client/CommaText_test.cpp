/*
 * Tests writing a list of items as one comma-separated line and reading it back. Items holding
 * blanks, commas or quotes are quoted, and so is an empty item.
 */
#include "mail/client/CommaText.h"

#include <gtest/gtest.h>

TEST(CommaText, ItemsWithBlanksCommasOrQuotesAreQuotedAndReadBack)
{
    const struct
    {
        QStringList items;
        QString text;
    } cases[] = {
        {{"a@b.com=Work\\收件箱\\客户", "c@d.com=x"}, "a@b.com=Work\\收件箱\\客户,c@d.com=x"},
        {{"a@b.com=Work\\my box"}, "\"a@b.com=Work\\my box\""},
        {{"say \"hi\"", "a,b", ""}, "\"say \"\"hi\"\"\",\"a,b\",\"\""},
        {{}, ""},
    };
    // Each case must round-trip: writing gives the text, and reading gives the items back. Inner
    // quotes are doubled, and an empty list matches an empty string.
    for (const auto &c : cases) {
        EXPECT_EQ(WriteCommaText(c.items), c.text);
        EXPECT_EQ(ReadCommaText(c.text), c.items) << c.text.toStdString();
    }
    // Unquoted blanks end an item, as the stored form has always been read.
    EXPECT_EQ(ReadCommaText(u" a b , c,,d "), (QStringList{"a", "b", "c", "", "d"}));
}
