/*
 * Exercises Charset::decode and Charset::encode, which take a charset name and return an optional.
 * The optional is empty for a refused name and otherwise holds the converted text or bytes. Cases
 * cover spelling and spacing in names, round trips, bytes that do not decode, characters that do
 * not encode, and use from several threads at once.
 */
#include <gtest/gtest.h>

#include "platform/win/Charset.h"
#include "platform/win/Gbk.h"

using win::Charset;

TEST(Charset, DecodesKnownCharsets)
{
    struct Case
    {
        const char *charset;
        QByteArray bytes;
        QString text;
    };
    // Names match without regard to case, aliases are accepted, and surrounding spaces are
    // trimmed, as the " us-ascii " case shows. Each decoded text must also encode back to the same
    // bytes.
    const Case cases[] = {
        {"gb2312", QByteArray("\xCA\xD5\xBC\xFE"), QStringLiteral("收件")},
        {"GBK", QByteArray("\xCA\xD5\xBC\xFE"), QStringLiteral("收件")},
        {"x-gbk", QByteArray("\xCA\xD5"), QStringLiteral("收")},
        {"CP936", QByteArray("\x81\x40"), QStringLiteral("丂")},
        {"gb18030", QByteArray("\x81\x30\x81\x30"), QString(QChar(0x80))},
        {"big5", QByteArray("\xA4\xA4\xA4\xE5"), QStringLiteral("中文")},
        {"UTF-8", QByteArray("\xE4\xB8\xAD"), QStringLiteral("中")},
        {"utf8", QByteArray("abc"), QStringLiteral("abc")},
        {"iso-8859-1", QByteArray("caf\xE9"), QStringLiteral("café")},
        {"ISO-8859-15", QByteArray("\xA4"), QString(QChar(0x20AC))},
        {"windows-1251", QByteArray("\xC0"), QString(QChar(0x410))},
        {"koi8-r", QByteArray("\xE1"), QString(QChar(0x410))},
        {"shift_jis", QByteArray("\x82\xA0"), QStringLiteral("あ")},
        {"euc-kr", QByteArray("\xB0\xA1"), QStringLiteral("가")},
        {" us-ascii ", QByteArray("plain"), QStringLiteral("plain")},
    };
    for (const Case &c : cases) {
        const auto text = Charset::decode(c.bytes, c.charset);
        ASSERT_TRUE(text.has_value()) << c.charset;
        EXPECT_EQ(*text, c.text) << c.charset;
        const auto back = Charset::encode(*text, c.charset);
        ASSERT_TRUE(back.has_value()) << c.charset;
        EXPECT_EQ(*back, c.bytes) << c.charset;
    }
}

TEST(Charset, RefusesUnknownAndUnsafeNames)
{
    // Names with path separators, option suffixes or inner spaces are refused like unknown ones,
    // in both directions.
    for (const char *name : {"", "no-such-charset", "utf-8//TRANSLIT", "gbk/", "utf 8", "../../etc"}) {
        EXPECT_FALSE(Charset::decode("abc", name).has_value()) << name;
        EXPECT_FALSE(Charset::encode(u"abc", name).has_value()) << name;
    }
}

TEST(Charset, MalformedInputIsReplacedNotFatal)
{
    struct Case
    {
        const char *charset;
        QByteArray bytes;
        QString text;
    };
    // Each undecodable byte becomes one U+FFFD, including a lead byte cut off at the end. In
    // gb2312 the bad byte is kept as Gbk::rawByte instead, so it can be encoded back.
    const Case cases[] = {
        {"utf-8", QByteArray("a\xFF" "b"), QStringLiteral("a\uFFFDb")},
        {"big5", QByteArray("a\xFF" "b"), QStringLiteral("a\uFFFDb")},
        {"big5", QByteArray("a\xA4"), QStringLiteral("a\uFFFD")}, // cut at the end
        {"shift_jis", QByteArray("\x82\xA0\xFF\x82\xA0"), QStringLiteral("あ\uFFFDあ")},
        {"us-ascii", QByteArray("a\xCA\xD5"), QStringLiteral("a\uFFFD\uFFFD")},
        {"gb2312", QByteArray("a\xFF"), QStringLiteral("a") + win::Gbk::rawByte(0xFF)},
    };
    for (const Case &c : cases) {
        const auto text = Charset::decode(c.bytes, c.charset);
        ASSERT_TRUE(text.has_value()) << c.charset;
        EXPECT_EQ(*text, c.text) << c.charset << ' ' << c.bytes.toHex().constData();
    }
}

TEST(Charset, UnencodableCharactersBecomeQuestionMarks)
{
    struct Case
    {
        const char *charset;
        QString text;
        QByteArray bytes;
    };
    // Each unencodable character becomes one question mark. A surrogate pair counts as one
    // character, and each lone surrogate counts as one too. The stateful iso-2022-jp output still
    // holds only one question mark for the emoji.
    const Case cases[] = {
        {"big5", QStringLiteral("中😀文"), QByteArray("\xA4\xA4?\xA4\xE5")},
        {"koi8-r", QStringLiteral("a中b"), QByteArray("a?b")},
        {"iso-8859-1", QStringLiteral("é中😀"), QByteArray("\xE9??")},
        {"us-ascii", QStringLiteral("aé"), QByteArray("a?")},
        {"gb2312", QStringLiteral("a😀"), QByteArray("a?")},
        {"big5", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("中") + QChar(0xDC00), QByteArray("a?\xA4\xA4?")},
        {"iso-2022-jp", QStringLiteral("あ😀あ"), QByteArray("\x1B$B$\"\x1B(B?\x1B$B$\"\x1B(B")},
    };
    for (const Case &c : cases) {
        const auto bytes = Charset::encode(c.text, c.charset);
        ASSERT_TRUE(bytes.has_value()) << c.charset;
        EXPECT_EQ(*bytes, c.bytes) << c.charset << ' ' << bytes->toHex().constData();
    }
}

TEST(Charset, WorksOnSeveralThreadsAtOnce)
{
    // Four threads each decode both charsets 500 times, and every wrong result is counted in the
    // atomic, so the test fails if concurrent calls disturb one another.
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                if (Charset::decode("\xA4\xA4", "big5") != QStringLiteral("中")
                    || Charset::decode("\xCA\xD5", "gbk") != QStringLiteral("收"))
                    ++failures;
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
}
