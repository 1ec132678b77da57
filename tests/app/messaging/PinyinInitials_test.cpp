/*
 * Checks how PinyinInitials turns GBK-encoded text into one letter per character. A two-byte code
 * inside one of its letter ranges gets that range's letter. A code outside every range gets a
 * letter only from a table filled at run time through add(), and a zero byte when the table has
 * none. code() builds raw two-byte codes for GetPinyinInitial, and gbk() converts literal strings
 * for GetPinyinInitials and unknownCharacters.
 */
#include <gtest/gtest.h>

#include "app/messaging/PinyinInitials.h"
#include "platform/win/Gbk.h"

namespace {

QByteArray code(int value)
{
    // The high byte goes first, so 0x1234 gives the bytes 0x12 then 0x34; bits above the low
    // sixteen are dropped by the char conversions.
    const char bytes[] = {char(value >> 8), char(value & 0xFF)};
    return QByteArray(bytes, 2);
}

QByteArray gbk(const char16_t *text)
{
    return win::Gbk::fromUnicode(QString::fromUtf16(text));
}

TEST(PinyinInitialsTest, NamesGiveOneLetterPerCharacter)
{
    // The cases also expect every single-byte character here, the letters of "ab" and the digit in
    // "海淀3号", to come out as V, and the empty string to give an empty result.
    const PinyinInitials initials;
    const struct
    {
        const char16_t *name;
        QByteArray expected;
    } cases[] = {
        {u"北京", "BJ"},
        {u"中关村", "ZGC"},
        {u"ab", "VV"},
        {u"海淀3号", "HDVH"},
        {u"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(initials.GetPinyinInitials(gbk(c.name)), c.expected) << QString::fromUtf16(c.name).toStdString();
}

TEST(PinyinInitialsTest, TheRangesEndWhereTheTableBegins)
{
    const PinyinInitials initials;
    // Each code sits on the edge of a range: one below the first range, the first and last of
    // several ranges, and codes in the gap after X that give 0 because they are left to the table.
    const struct
    {
        int code;
        char expected;
    } cases[] = {
        {45216, 0},   {45217, 'A'}, {45252, 'A'}, {45253, 'B'}, {50621, 'O'}, {50622, 'P'}, {53640, 'X'},
        {53641, 0},   {53650, 0},   {53671, 0},   {53688, 0},   {53689, 'Y'}, {55289, 'Z'}, {55290, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(initials.GetPinyinInitial(code(c.code)), c.expected) << c.code;
}

TEST(PinyinInitialsTest, CharactersOutsideTheRangesComeOnlyFromTheTable)
{
    PinyinInitials initials;
    const QByteArray xue = gbk(u"学");
    // Pins the encoding, so the code used below really is this character's.
    ASSERT_EQ(xue, code(53671));
    // Built with an explicit length because a plain literal would stop at the zero byte that
    // stands for the unknown character.
    EXPECT_EQ(initials.GetPinyinInitials(gbk(u"学校")), QByteArray("\0X", 2));
    // Unknown characters are listed in text order with repeats kept, one entry per occurrence.
    EXPECT_EQ(initials.unknownCharacters(gbk(u"学亳学")), (QList<QByteArray>{xue, gbk(u"亳"), xue}));

    // Added in lower case, yet the expectation below reads it back upper case; a bare code in the
    // gap can be added too, with no character behind it.
    initials.add(xue, 'x');
    initials.add(code(53650), 'Y');
    EXPECT_EQ(initials.GetPinyinInitials(gbk(u"学校")), "XX");
    EXPECT_EQ(initials.GetPinyinInitial(code(53650)), 'Y');
    // The ranges decide before the table.
    initials.add(gbk(u"北"), 'Q');
    EXPECT_EQ(initials.GetPinyinInitial(gbk(u"北")), 'B');
}

} // namespace
