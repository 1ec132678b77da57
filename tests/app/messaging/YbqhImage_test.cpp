/*
 * Checks YbqhImage against data files built byte by byte with the fixture's helpers. fromFile
 * splits a file into directories, end record, initials and 48-byte entries, and refuses files
 * whose stated length, stream or sections don't fit together. appendEntry cuts texts to their
 * fields on a whole character, and replaceSections and dropDeletedEntries rebuild the sections
 * while the entry offsets follow.
 */
#include <gtest/gtest.h>

#include "YbqhFixture.h"
#include "app/messaging/YbqhImage.h"
#include "platform/win/Gbk.h"

using namespace ybqhtest;

namespace {

TEST(YbqhImageTest, ReadsTheSectionsOfAFile)
{
    const std::optional<YbqhImage> image = YbqhImage::fromFile(dataFile(smallImage()));
    ASSERT_TRUE(image);
    // The end record is not listed among the directories: three 36-byte directory records and the
    // 4-byte initials count make 112, where the entries begin.
    ASSERT_EQ(image->directories().size(), 2);
    EXPECT_EQ(image->directories()[1].name, QStringLiteral("海淀"));
    EXPECT_EQ(image->directories()[1].level, 1);
    EXPECT_EQ(image->directories()[1].id, 2);
    EXPECT_EQ(image->lastId(), 2);
    EXPECT_TRUE(image->initials().isEmpty());
    EXPECT_EQ(image->entriesStart(), 112);
    // The 160 - 112 = 48 bytes left make one entry, at offset 112.
    EXPECT_EQ(image->entryOffsets(), QList<qsizetype>{112});
    const YbqhEntry e = image->entry(112);
    EXPECT_EQ(e.name, QStringLiteral("中关村"));
    EXPECT_EQ(e.directoryId, 2);
    EXPECT_EQ(e.postcode, QStringLiteral("100080"));
    EXPECT_EQ(e.areaCode, QStringLiteral("010"));
    // Written back unchanged, the file inflates to the same bytes.
    EXPECT_EQ(inflated(image->fileBytes()), smallImage());
    // fileBytes compresses again, and the stated length is still the image's 160 bytes.
    EXPECT_EQ(statedLength(image->fileBytes()), 160u);
}

TEST(YbqhImageTest, FilesThatAreNoImageAreRefused)
{
    const QByteArray image = smallImage();
    const QByteArray file = dataFile(image);
    // Each case breaks one rule: the stated length must equal what the stream inflates to and stay
    // within 64 MB, an end record must be there, the initials count must be zero or more and fit
    // the bytes left (3 initials of 5 bytes need 15, only 5 follow), and the entries must be whole
    // (170 - 112 = 58 is not a multiple of 48).
    const struct
    {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"length only", int32(160)},
        {"states 4 GB", dataFile(image, 0xFFFFFFFFu)},
        {"states more than 64 MB", dataFile(image, (64u << 20) + 1)},
        {"states less than the stream holds", dataFile(image, 159)},
        {"states more than the stream holds", dataFile(image, 161)},
        {"stream cut short", file.left(file.size() - 6)},
        {"no zlib stream", int32(160) + QByteArray(200, 'x')},
        {"no end record", dataFile(directory(QStringLiteral("北京"), 0, 1))},
        {"initials count past the end", dataFile(directory({}, -1, 0) + int32(3) + QByteArray(5, 'A'))},
        {"negative initials count", dataFile(directory({}, -1, 0) + int32(-1))},
        {"a partial entry record", dataFile(image + QByteArray(10, '\0'))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(YbqhImage::fromFile(c.file)) << c.what;
}

TEST(YbqhImageTest, TextsAreCutAtACharacterBoundary)
{
    YbqhImage image = YbqhImage::make({}, 0, {});
    // 13 characters of two bytes: 26 bytes, one too many for a name.
    const QString name = QStringLiteral("一二三四五六七八九十百千万");
    // The name field holds 25 bytes, so 24 bytes, 12 characters, is the most that ends on a
    // character; the postcode keeps 8 of its 9 digits; the area code's 6 GBK bytes meet a 5-byte
    // field.
    const qsizetype at = image.appendEntry({name, 1, QStringLiteral("123456789"), QStringLiteral("邮编区")});
    const YbqhEntry e = image.entry(at);
    EXPECT_EQ(e.name, name.left(12));
    EXPECT_EQ(e.postcode, QStringLiteral("12345678"));
    EXPECT_EQ(e.areaCode, QStringLiteral("邮编")); // 4 of the 5 bytes: the third character would be cut
    // Each text starts with its length byte: the name's at the entry's start holds 24, the area
    // code's at offset 41 holds 4, and the postcode's sits at offset 32.
    EXPECT_EQ(image.bytes()[at], char(24));
    EXPECT_EQ(image.bytes()[at + 41], char(4));

    // A length byte beyond its field reads as the field's size.
    QByteArray bytes = image.bytes();
    // 200 in the postcode's length byte is far past its 8-byte field, and the postcode still reads
    // as its 8 digits.
    bytes[at + 32] = char(200);
    EXPECT_EQ(YbqhImage::fromImage(bytes)->entry(at).postcode, QStringLiteral("12345678"));
}

TEST(YbqhImageTest, RewritingTheSectionsKeepsTheEntriesAndMovesTheirOffsets)
{
    YbqhImage image = *YbqhImage::fromImage(smallImage());
    // Directory -2 marks this entry as the one dropDeletedEntries removes below.
    image.setEntryDirectory(112, -2);
    image.appendEntry({QStringLiteral("上地"), 2, QStringLiteral("100085"), QStringLiteral("010")});
    // One directory plus the end record (72 bytes), a 4-byte count and one 5-byte initial put the
    // entries at 81, so both entries move up by 112 - 81 = 31 bytes.
    image.replaceSections({{QStringLiteral("北京"), 0, 1}}, 5, {{win::Gbk::fromUnicode(u"学"), 'X'}});
    EXPECT_EQ(image.lastId(), 5);
    EXPECT_EQ(image.entriesStart(), 72 + 4 + 5);
    ASSERT_EQ(image.entryOffsets().size(), 2);
    EXPECT_EQ(image.entryDirectory(image.entryOffsets()[0]), -2);
    EXPECT_EQ(image.entry(image.entryOffsets()[1]).name, QStringLiteral("上地"));
    ASSERT_EQ(image.initials().size(), 1);
    EXPECT_EQ(image.initials()[0].initial, 'X');

    // Only the entry with directory -2 goes, leaving one 48-byte entry after the 81 bytes of
    // sections.
    image.dropDeletedEntries();
    ASSERT_EQ(image.entryOffsets().size(), 1);
    EXPECT_EQ(image.entry(image.entryOffsets()[0]).name, QStringLiteral("上地"));
    EXPECT_EQ(image.bytes().size(), 81 + 48);
}

} // namespace
