/*
 * Tests the quoted-printable helpers. The buffer decoder is checked on fixed cases, including soft
 * breaks that end in CR, LF or CR LF, and on random input against a byte-by-byte reference. The
 * text decoder is stricter and treats only CR LF as a soft break. The encoder is checked for
 * escapes, line length and a round trip through the buffer decoder.
 */
#include "mail/engine/QuotedPrintable.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace mail;

TEST(QuotedPrintable, HexDigitValue)
{
    // '\xc4' may be a negative char, and it must still give -1.
    const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10},
                                          {'f', 15}, {'G', -1}, {'g', -1}, {'=', -1}, {'\xc4', -1}};
    for (const auto &[c, v] : cases)
        EXPECT_EQ(HexDigitValue(c), v) << c;
}

TEST(QuotedPrintable, DecodeBuffer)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"=41=42", "AB"},
        {"a=\r\nb", "ab"},
        {"a=\nb", "ab"},
        {"a=\rb", "ab"},
        {"a=\n\nb", "ab"},            // one LF after the soft break goes as well
        {"a=\r\n\nb", "a\nb"},
        {"=4G", "=4G"},               // one digit and a letter beyond F stay
        {"x=4", "x=4"},               // "=" and one digit at the end are kept
        {"x=", "x="},
        {"=\r", "=\r"},               // an "=" among the last two bytes is kept
        {"a==41", "a=A"},
        {"=c4=E3=ba=c3", "\xc4\xe3\xba\xc3"},
        {"no escapes at all", "no escapes at all"},
        {"", ""},
    };
    for (const auto &[in, out] : cases) {
        QByteArray buffer = in;
        QuotedPrintableDecodeBuffer(buffer);
        EXPECT_EQ(buffer, out) << in.toStdString();
    }
}

// The buffer rules one byte at a time, as a reference for the fast decoder.
static QByteArray referenceDecode(const QByteArray &in)
{
    QByteArray out;
    const qsizetype n = in.size();
    for (qsizetype r = 0; r < n;) {
        // An "=" among the last two bytes is copied as it is, which gives "x=4" and "=\r"
        // unchanged.
        if (in[r] != '=' || r >= n - 2) {
            out += in[r++];
        } else if (HexDigitValue(in[r + 1]) >= 0 && HexDigitValue(in[r + 2]) >= 0) {
            out += char(HexDigitValue(in[r + 1]) * 16 + HexDigitValue(in[r + 2]));
            r += 3;
        } else if (in[r + 1] == '\r' || in[r + 1] == '\n') {
            r += 2;
            if (in[r] == '\n')
                ++r;
        } else {
            out += in[r++];
        }
    }
    return out;
}

TEST(QuotedPrintable, DecodeBufferAgreesWithTheByteRulesOnRandomInput)
{
    QRandomGenerator gen(11);
    // "=" appears twice to make escapes more frequent; sizeof minus 1 leaves out the terminating
    // NUL.
    const char alphabet[] = "==\r\nAf4Gx \xc4";
    for (int round = 0; round < 300; ++round) {
        // 250 short rounds of fewer than 40 bytes, then 50 rounds of up to 12000 bytes.
        QByteArray in(gen.bounded(round < 250 ? 40 : 12000), Qt::Uninitialized);
        for (auto &c : in)
            c = alphabet[gen.bounded(int(sizeof alphabet) - 1)];
        QByteArray buffer = in;
        QuotedPrintableDecodeBuffer(buffer);
        ASSERT_EQ(buffer, referenceDecode(in)) << in.toStdString();
    }
}

TEST(QuotedPrintable, DecodeText)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"=41=42", "AB"},
        {"a=\r\nb", "ab"},
        {"a=\nb", "a=\nb"},           // only CR LF is a soft break here
        {"=4G", "=4G"},
        {"x=4", "x=4"},
        {"a_b", "a_b"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(QuotedPrintableDecodeText(in), out) << in.toStdString();
}

TEST(QuotedPrintable, EncodeEscapesAndWrapsAndDecodesBack)
{
    // "=" becomes =3D, a space before CR LF becomes =20, byte 0xC4 becomes =C4, and a tab inside
    // the line stays.
    EXPECT_EQ(QuotedPrintableEncode("a=b \xc4\r\nc \r\nd\te"), "a=3Db =C4\r\nc=20\r\nd\te");
    EXPECT_EQ(QuotedPrintableEncode("end "), "end=20");
    // A lone CR or LF is escaped; only a CR LF pair passes as a line break.
    EXPECT_EQ(QuotedPrintableEncode("lone\rcr\n"), "lone=0Dcr=0A");

    QRandomGenerator gen(5);
    QByteArray data(20000, Qt::Uninitialized);
    for (auto &c : data)
        c = static_cast<char>(gen.bounded(4) == 0 ? gen.bounded(256) : 'a' + gen.bounded(26));
    // A CR LF pair is inserted so that the data holds a hard line break as well.
    data.insert(100, "\r\n");
    const QByteArray encoded = QuotedPrintableEncode(data);
    // Splitting on LF leaves each line's CR attached, hence the limit of 77.
    for (const QByteArray &line : encoded.split('\n'))
        EXPECT_LE(line.size(), 77); // 76 characters and the CR
    QByteArray decoded = encoded;
    QuotedPrintableDecodeBuffer(decoded);
    EXPECT_EQ(decoded, data);
}
