/*
 * Tests the mail engine's Base64 encoder and its three decoders against fixed vectors, against
 * Qt's own toBase64, and against a byte-at-a-time reference decoder on random input.
 * Base64DecodeBuffer decodes in place and returns whether it succeeded. Base64DecodeView returns
 * the bytes and reports success through a pointer. Base64DecodeText returns an empty array on any
 * invalid byte and caps its output at size / 4 * 3 bytes. All of them skip whitespace, stop at the
 * first '=' and, on an invalid byte, keep whatever was decoded before it.
 */
#include "mail/engine/Base64.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace mail;

namespace {

// The same seed always yields the same bytes, so a failing length can be reproduced; bounded(256)
// draws from the full range 0 to 255.
QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (auto &c : b)
        c = static_cast<char>(gen.bounded(256));
    return b;
}

} // namespace

TEST(Base64, EncodesTheStandardVectors)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Base64Encode(QByteArray(in)), QByteArray(out)) << in;
}

TEST(Base64, EncodeAndDecodeAgreeWithQtOnEveryLengthAndByte)
{
    // Lengths 0 to 199 hit every remainder mod 3, so inputs ending in no pad, one '=' and two '='
    // each appear many times.
    for (qsizetype n = 0; n < 200; ++n) {
        const QByteArray data = randomBytes(n, quint32(n));
        const QByteArray encoded = Base64Encode(data);
        ASSERT_EQ(encoded, data.toBase64()) << n;
        QByteArray buffer = encoded;
        ASSERT_TRUE(Base64DecodeBuffer(buffer)) << n;
        ASSERT_EQ(buffer, data) << n;
        ASSERT_EQ(Base64DecodeText(encoded), data) << n;
    }
}

TEST(Base64, EncodeLinesMakes76CharacterLinesAndAppends)
{
    QList<QByteArray> lines{"kept"};
    Base64EncodeLines(QByteArray(), lines);
    EXPECT_EQ(lines, QList<QByteArray>{"kept"});

    lines.clear();
    // 57 bytes are 19 groups of 3, which encode to exactly 76 characters, filling one line with
    // nothing left over.
    Base64EncodeLines(QByteArray(57, 'x'), lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].size(), 76);

    lines = {"kept"};
    // One byte past a full line gives 76 characters and then a single four-character group with
    // two pad characters, and "kept" stays first, which shows that the function appends.
    const QByteArray data = randomBytes(58, 7);
    Base64EncodeLines(data, lines);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "kept");
    EXPECT_EQ(lines[1].size(), 76);
    EXPECT_EQ(lines[2].size(), 4);
    EXPECT_TRUE(lines[2].endsWith("=="));
    EXPECT_EQ(lines[1] + lines[2], data.toBase64());
}

TEST(Base64, DecodeBufferSkipsLineBreaksAndStopsAtPad)
{
    const QByteArray data = randomBytes(1000, 42);
    QList<QByteArray> lines;
    Base64EncodeLines(data, lines);
    // Joining with CRLF mirrors MIME line breaks, and the trailing break checks that whitespace
    // after the last group adds no bytes.
    QByteArray broken = lines.join("\r\n") + "\r\n";
    ASSERT_TRUE(Base64DecodeBuffer(broken));
    EXPECT_EQ(broken, data);

    // The "QUJD" after the padded group is never decoded, because decoding ends at the first '='.
    // That is also why the '*' causes no failure.
    QByteArray withTail = Base64Encode("ab") + "QUJD*garbage";
    ASSERT_TRUE(Base64DecodeBuffer(withTail));
    EXPECT_EQ(withTail, "ab");
}

TEST(Base64, DecodeBufferFailsAtTheFirstInvalidByteKeepingWhatCameBefore)
{
    struct Case { const char *in; const char *out; bool ok; };
    // "QUJDRA" has 6 characters, or 36 bits: four whole bytes plus 4 leftover bits. "QUJDR" has 30
    // bits, giving three bytes. "=QUJD" stops at once and succeeds with nothing decoded.
    const Case cases[] = {
        {"QUJD", "ABC", true},
        {"QU JD\t\r\n", "ABC", true},
        {"QUJDRA", "ABCD", true},       // leftover bits of an incomplete group are dropped
        {"QUJDR", "ABC", true},
        {"QUJD*RUY=", "ABC", false},
        {"QU*JD", "A", false},
        {"*", "", false},
        {"=QUJD", "", true},
        {"", "", true},
    };
    for (const auto &c : cases) {
        QByteArray buffer(c.in);
        EXPECT_EQ(Base64DecodeBuffer(buffer), c.ok) << c.in;
        EXPECT_EQ(buffer, QByteArray(c.out)) << c.in;
    }
    // The length 9 is passed explicitly so the embedded NUL is kept. The decoder then treats that
    // NUL as an invalid byte, not as the end of the input.
    QByteArray withNul("QUJD\0RUZH", 9);
    EXPECT_FALSE(Base64DecodeBuffer(withNul));
    EXPECT_EQ(withNul, "ABC");
}

TEST(Base64, DecodeTextIsEmptyOnInvalidBytesAndBoundedByItsLength)
{
    // Output is capped at size / 4 * 3 bytes. For example, "QUJ" gives 3 / 4 * 3 = 0 bytes, so
    // nothing is produced even though the characters are valid.
    const std::pair<const char *, const char *> cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QUJ", ""},            // 3 characters leave room for no byte
        {"QUJDRA", "ABC"},      // room for 6 / 4 * 3 = 3 bytes
        {"QU*JD", ""},
        {"xKO6ww==", "\xc4\xa3\xba\xc3"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Base64DecodeText(QByteArray(in)), QByteArray(out)) << in;
}

// The decoding rules one byte at a time, as a reference for the fast decoder.
static std::pair<QByteArray, bool> referenceDecode(const QByteArray &in, qsizetype capacity)
{
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (char c : in) {
        // Capacity is checked before the character is examined, so once the output is full the
        // rest is ignored, even invalid bytes.
        if (out.size() == capacity || c == '=')
            break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const qsizetype v = alphabet.indexOf(c);
        if (v < 0)
            return {out, false};
        acc = (acc << 6) | quint32(v);
        bits += 6;
        // Each character adds 6 bits, and a byte is emitted as soon as 8 are pending. Bits shifted
        // past the top of acc, and those above the emitted byte, are discarded by the quint32
        // shift and by the char cast.
        if (bits >= 8) {
            bits -= 8;
            out += char(acc >> bits);
        }
    }
    return {out, true};
}

TEST(Base64, DecodersAgreeWithTheByteRulesOnRandomInput)
{
    QRandomGenerator gen(3);
    // The first 16 characters belong to the alphabet. The rest are line breaks, space, tab, the
    // pad and one stray byte.
    const char pool[] = "QUJDRWFiYzEyMysv\r\n \t=*";
    for (int round = 0; round < 2000; ++round) {
        QByteArray in(gen.bounded(60), Qt::Uninitialized);
        for (auto &c : in) // mostly alphabet, now and then a break, pad or stray byte
            c = pool[gen.bounded(10) ? gen.bounded(16) : gen.bounded(int(sizeof pool) - 1)];
        QByteArray buffer = in;
        const auto [expected, ok] = referenceDecode(in, in.size());
        ASSERT_EQ(Base64DecodeBuffer(buffer), ok) << in.toStdString();
        ASSERT_EQ(buffer, expected) << in.toStdString();
        // The flag starts as the opposite of the expected result, so the check proves that the
        // view decoder actually writes it.
        bool viewOk = !ok;
        ASSERT_EQ(Base64DecodeView(in, &viewOk), expected) << in.toStdString();
        ASSERT_EQ(viewOk, ok) << in.toStdString();
        // The reference is rerun with the text decoder's size / 4 * 3 cap, and an empty array is
        // expected whenever that run fails.
        const auto [text, textOk] = referenceDecode(in, in.size() / 4 * 3);
        ASSERT_EQ(Base64DecodeText(in), textOk ? text : QByteArray()) << in.toStdString();
    }
}

TEST(Base64, DecodesLargeInputInPlace)
{
    // More than 3 MiB of input, with the extra byte leaving a padded final group.
    const QByteArray data = randomBytes(3 * 1024 * 1024 + 1, 9);
    QByteArray buffer = data.toBase64();
    ASSERT_TRUE(Base64DecodeBuffer(buffer));
    EXPECT_EQ(buffer, data);
}
