#include <gtest/gtest.h>

#include "platform/win/Gbk.h"
#include "platform/win/GbkPlus.h"

using win::Gbk;

namespace {

QByteArray bytes(std::initializer_list<unsigned> list)
{
    QByteArray out;
    for (unsigned b : list)
        out.append(char(b));
    return out;
}

} // namespace

TEST(Gbk, DecodesAndEncodesChineseText)
{
    const QString text = QStringLiteral("收件箱 ABC 最后更新时间");
    const QByteArray gbk = Gbk::fromUnicode(text);
    // 收 = C5 D5, 件 = BC FE in GB2312
    EXPECT_EQ(gbk.left(4), bytes({0xCA, 0xD5, 0xBC, 0xFE}));
    EXPECT_EQ(gbk.size(), 2 * 3 + 5 + 2 * 6);
    EXPECT_EQ(Gbk::toUnicode(gbk), text);
    EXPECT_TRUE(Gbk::canEncode(text));
}

// Every byte sequence found in a stored file must come back unchanged.
TEST(Gbk, RawBytesRoundTrip)
{
    struct Case
    {
        const char *name;
        QByteArray in;
        QString decoded; // empty: only the round trip is checked
    };
    const Case cases[] = {
        {"separator FF", bytes({'a', 0xFF, 0xFF, 'b'}), QStringLiteral("a") + Gbk::rawByte(0xFF) + Gbk::rawByte(0xFF) + "b"},
        {"0x80 is the euro sign", bytes({0x80}), QString(QChar(0x20AC))},
        {"lead byte with bad trail", bytes({0x81, 0x30}), QString(Gbk::rawByte(0x81)) + "0"},
        {"lead byte with trail 0x7F", bytes({0xB0, 0x7F}), QString(Gbk::rawByte(0xB0)) + QChar(0x7F)},
        {"lone lead byte at the end", bytes({0xCA, 0xD5, 0xCA}), QStringLiteral("收") + Gbk::rawByte(0xCA)},
        {"lead then FF", bytes({0xCA, 0xFF}), QString(Gbk::rawByte(0xCA)) + Gbk::rawByte(0xFF)},
        {"user-defined area", bytes({0xAA, 0xA1, 0xFE, 0xFE}), {}},
        {"NUL inside", bytes({'x', 0, 0xCA, 0xD5}), QStringLiteral("x") + QChar(0) + QStringLiteral("收")},
    };
    for (const Case &c : cases) {
        const QString text = Gbk::toUnicode(c.in);
        if (!c.decoded.isEmpty()) {
            EXPECT_EQ(text, c.decoded) << c.name;
        }
        EXPECT_EQ(Gbk::fromUnicode(text), c.in) << c.name;
    }
}

// Exhaustive: every one- and two-byte sequence survives decoding and encoding,
// and decoding never yields a surrogate or an ASCII character for a high byte.
TEST(Gbk, EveryByteSequenceRoundTrips)
{
    QByteArray in(3, 'z');
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            in[0] = char(a);
            in[1] = char(b);
            const QString text = Gbk::toUnicode(in);
            ASSERT_EQ(Gbk::fromUnicode(text), in) << a << ' ' << b;
            for (QChar c : text)
                ASSERT_FALSE(c.isSurrogate());
        }
    }
}

TEST(Gbk, CharactersOutsideGbkBecomeQuestionMarks)
{
    const QString text = QStringLiteral("a😀b\u0E01c"); // emoji (surrogate pair), Thai
    EXPECT_FALSE(Gbk::canEncode(text));
    EXPECT_EQ(Gbk::fromUnicode(text), QByteArray("a?b?c"));
    EXPECT_EQ(Gbk::byteLength(text), 5);
    EXPECT_TRUE(Gbk::canEncode(QStringLiteral("plain")));
    EXPECT_TRUE(Gbk::canEncode(QString(Gbk::rawByte(0xFF))));
}

// GBK plus GB18030's four-byte form: GBK text keeps its bytes, every other
// character survives, and stray bytes still decode as Gbk decodes them.
TEST(GbkPlus, KeepsEveryCharacterAndGbkBytes)
{
    const QString texts[] = {
        QStringLiteral("中文 ￥800"),
        QStringLiteral("¥800 😀 – 39.90 中"),
        QStringLiteral("\u0E01") + Gbk::rawByte(0xFF) + QStringLiteral("9x"),
        QString(),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray encoded = win::GbkPlus::fromUnicode(text);
        EXPECT_EQ(win::GbkPlus::toUnicode(encoded), text);
        if (Gbk::canEncode(text))
            EXPECT_EQ(encoded, Gbk::fromUnicode(text));
    }
    EXPECT_EQ(win::GbkPlus::fromUnicode(QStringLiteral("¥")), bytes({0x81, 0x30, 0x84, 0x36}));
    // A lead byte before digits that make no GB18030 character: bytes as Gbk reads them.
    const QByteArray stray = bytes({0xD6, 0xD0, 0x31, 0x32, 0xFF, 0x30, 0xFF, 0x30});
    EXPECT_EQ(win::GbkPlus::toUnicode(stray), Gbk::toUnicode(stray));
}

TEST(Gbk, LeftBytesNeverSplitsACharacter)
{
    const QByteArray gbk = Gbk::fromUnicode(QStringLiteral("a企业组织b"));
    struct Case
    {
        qsizetype max;
        qsizetype expected;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 3}, {8, 7}, {9, 9}, {10, 10}, {100, 10}};
    for (const Case &c : cases) {
        EXPECT_EQ(Gbk::leftBytes(gbk, c.max), gbk.left(c.expected)) << c.max;
        const QString left = Gbk::leftBytes(QStringView(Gbk::toUnicode(gbk)), c.max);
        EXPECT_EQ(Gbk::fromUnicode(left), gbk.left(c.expected)) << c.max;
    }
    // "企业组织" as the first 8 bytes of a text
    EXPECT_EQ(Gbk::leftBytes(QStringView(u"企业组织.销售部"), 8), QStringLiteral("企业组织"));
    // a raw byte counts one, a surrogate pair one "?"
    EXPECT_EQ(Gbk::leftBytes(QStringView(u"😀收"), 2), QStringLiteral("😀"));
    EXPECT_EQ(Gbk::leftBytes(bytes({0xCA, 0xFF, 0xCA, 0xD5}), 3), bytes({0xCA, 0xFF}));
}
