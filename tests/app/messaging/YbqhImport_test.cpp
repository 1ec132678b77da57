/*
 * Checks that YbqhImport::parse reads comma-separated lines given as UTF-8 or as GBK, stopping at
 * the first line without four fields, and that format writes a line back in the same field order.
 */
#include <gtest/gtest.h>

#include "app/messaging/YbqhImport.h"
#include "platform/win/Gbk.h"

namespace {

TEST(YbqhImportTest, LinesAreReadUpToTheFirstWithoutFourFields)
{
    const QString text = QStringLiteral("北京,东城,010,100010\r\n"
                                        "北京,西城,010,100032,备注\n"
                                        "上海,黄浦,021,\n"
                                        "不完整,行,021\n"
                                        "广东,广州,020,510000\n");
    // The same text as UTF-8 bytes and as GBK bytes must parse alike.
    for (const QByteArray &file : {text.toUtf8(), win::Gbk::fromUnicode(text)}) {
        const QList<YbqhImport::Line> lines = YbqhImport::parse(file);
        // The three-field line ends the parse, so the 广东 line after it is never read.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].directory, QStringLiteral("北京"));
        EXPECT_EQ(lines[0].name, QStringLiteral("东城"));
        EXPECT_EQ(lines[0].areaCode, QStringLiteral("010"));
        EXPECT_EQ(lines[0].postcode, QStringLiteral("100010"));
        // The postcode is the rest of the line.
        EXPECT_EQ(lines[1].postcode, QStringLiteral("100032,备注"));
        EXPECT_EQ(lines[2].postcode, QString());
        EXPECT_EQ(YbqhImport::format(lines[0]), QStringLiteral("北京,东城,010,100010"));
    }
}

} // namespace
