/*
 * Implements Gbk and GbkPlus over lookup tables built once from glibc's GBK converter and kept by
 * tables(). Decoding walks the bytes with charAt(), and encoding walks the UTF-16 units with
 * forEachCode() and codeOf(). A byte without a table entry becomes RawByteBase + byte and encodes
 * back to that byte, which makes the two directions inverse. ASCII-only input skips the tables.
 * GbkPlus adds GB18030 four-byte sequences, through Charset, for characters the tables lack.
 * leftBytes() and byteLength() measure text by its GBK length.
 */
#include "platform/win/Gbk.h"

#include "platform/win/Charset.h"
#include "platform/win/GbkPlus.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace win {

namespace {

// Lead bytes 0x81..0xFE (126 values), trail bytes 0x40..0xFE (191 values). RawFirst..RawLast is
// U+F780..U+F7FF, the raw form of the bytes 0x80..0xFF.
constexpr unsigned FirstLead = 0x81, LastLead = 0xFE;
constexpr unsigned FirstTrail = 0x40, LastTrail = 0xFE;
constexpr unsigned TrailCount = LastTrail - FirstTrail + 1;
constexpr char16_t RawFirst = Gbk::RawByteBase + 0x80;
constexpr char16_t RawLast = Gbk::RawByteBase + 0xFF;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char *Utf16Name = "UTF-16LE";
#else
constexpr const char *Utf16Name = "UTF-16BE";
#endif

// Unlike the Charset cache, this handle opens the descriptor itself and may hold a failed one;
// isValid() tells which.
struct IconvHandle
{
    iconv_t cd;
    IconvHandle(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
    bool isValid() const { return cd != iconv_t(-1); }
};

// The whole code page as two tables, built once from glibc's GBK converter.
// Tables make decoding and encoding exact inverses: a code that iconv decodes
// to a character which encodes to another code (or to a code point that we use
// for raw bytes) is left out and therefore kept as raw bytes.
struct GbkTables
{
    std::array<char16_t, 0x80> single{}; // bytes 0x80..0xFF that are a character alone
    std::vector<char16_t> pairs;         // [lead - FirstLead][trail - FirstTrail], 0 = none
    std::vector<quint16> encode;         // code point -> GBK code (1 or 2 bytes), 0 = none

    // pairs has 126 × 191 = 24066 slots. encode holds one slot per UTF-16 unit.
    GbkTables() : pairs((LastLead - FirstLead + 1) * TrailCount, 0), encode(0x10000, 0)
    {
        IconvHandle dec(Utf16Name, "GBK");
        IconvHandle enc("GBK", Utf16Name);
        if (!dec.isValid() || !enc.isValid())
            qFatal("glibc iconv lacks the GBK converter");

        // Yields the one UTF-16 unit the bytes decode to, or 0 if iconv fails, leaves input
        // behind, or writes anything but exactly one unit.
        auto decode = [&](const char *bytes, size_t len) -> char16_t {
            iconv(dec.cd, nullptr, nullptr, nullptr, nullptr);
            char16_t out[4];
            char *in = const_cast<char *>(bytes);
            char *o = reinterpret_cast<char *>(out);
            size_t inLeft = len, outLeft = sizeof out;
            if (iconv(dec.cd, &in, &inLeft, &o, &outLeft) == size_t(-1) || inLeft != 0
                || sizeof out - outLeft != 2)
                return 0;
            return out[0];
        };
        // Packs a two-byte result big-endian, lead << 8 | trail, matching the code built from lead
        // and trail below. Any other length gives 0.
        auto encodes = [&](char16_t c) -> quint16 {
            iconv(enc.cd, nullptr, nullptr, nullptr, nullptr);
            char *in = reinterpret_cast<char *>(&c);
            unsigned char out[4];
            char *o = reinterpret_cast<char *>(out);
            size_t inLeft = 2, outLeft = sizeof out;
            if (iconv(enc.cd, &in, &inLeft, &o, &outLeft) == size_t(-1))
                return 0;
            const size_t n = sizeof out - outLeft;
            return n == 1 ? out[0] : n == 2 ? quint16(out[0] << 8 | out[1]) : 0;
        };
        // ASCII is handled outside the tables, the raw range must stay free for raw bytes, and
        // surrogates have no single-unit form.
        auto acceptable = [](char16_t c) {
            return c >= 0x80 && !(c >= RawFirst && c <= RawLast) && !QChar::isSurrogate(c);
        };

        // A byte enters single only if its character encodes back to that same byte, so encode
        // never points at a code that decodes differently.
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const char16_t c = decode(&byte, 1);
            if (acceptable(c) && encodes(c) == b) {
                single[b - 0x80] = c;
                encode[c] = quint16(b);
            }
        }
        // Each code is kept only if encoding its character returns that code. Since encodes()
        // gives one code per character, no pair can overwrite another's encode slot. Rejected
        // pairs stay 0 and decode as raw bytes.
        for (unsigned lead = FirstLead; lead <= LastLead; ++lead) {
            for (unsigned trail = FirstTrail; trail <= LastTrail; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                const char16_t c = decode(bytes, 2);
                const quint16 code = quint16(lead << 8 | trail);
                if (acceptable(c) && encodes(c) == code) {
                    pairs[(lead - FirstLead) * TrailCount + trail - FirstTrail] = c;
                    encode[c] = code;
                }
            }
        }
    }

    // Out-of-range bytes give 0. For example, an ASCII digit (0x30..0x39) is below FirstTrail, so
    // a GB18030 four-byte sequence never matches a pair.
    char16_t pair(unsigned char lead, unsigned char trail) const
    {
        if (lead < FirstLead || lead > LastLead || trail < FirstTrail || trail > LastTrail)
            return 0;
        return pairs[(lead - FirstLead) * TrailCount + trail - FirstTrail];
    }
};

// A function-local static, built on first use; C++ makes its initialisation run once even across
// threads.
const GbkTables &tables()
{
    static const GbkTables t;
    return t;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The length of the character at bytes[i] (1 or 2) and the code point it
// decodes to.
inline qsizetype charAt(const GbkTables &t, QByteArrayView bytes, qsizetype i, char16_t *out)
{
    // A pair is tried only when a next byte exists. Otherwise, or when no pair is found, the byte
    // stands alone: its single-byte character if it has one, or else its raw code point. Example:
    // a final 0xFF cannot lead (LastLead is 0xFE), so without a single entry it becomes U+F7FF
    // with length 1.
    const uchar b = uchar(bytes[i]);
    if (b < 0x80) {
        *out = b;
        return 1;
    }
    if (i + 1 < bytes.size()) {
        if (char16_t c = t.pair(b, uchar(bytes[i + 1]))) {
            *out = c;
            return 2;
        }
    }
    const char16_t c = t.single[b - 0x80];
    *out = c ? c : char16_t(Gbk::RawByteBase + b);
    return 1;
}

// The GBK code of one UTF-16 unit: a byte (0..0xFF), a pair (lead << 8 | trail)
// or -1 when GBK lacks it.
inline int codeOf(const GbkTables &t, char16_t c)
{
    // The raw range maps back to its byte: U+F7FF gives 0xFF.
    if (c < 0x80)
        return c;
    if (c >= RawFirst && c <= RawLast)
        return c - Gbk::RawByteBase;
    const quint16 code = t.encode[c];
    return code ? code : -1;
}

// Walks text one character at a time: f(code, units) with code as codeOf()
// gives it (-1 is written as "?") and units 1, or 2 for a surrogate pair.
// f returns false to stop.
template<typename F>
void forEachCode(QStringView text, F &&f)
{
    // A surrogate pair always gives -1, since the tables hold only single units. A lone surrogate
    // reaches codeOf() and also gives -1, because acceptable() kept surrogates out of encode.
    const GbkTables &t = tables();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            if (!f(-1, 2))
                return;
            i += 2;
            continue;
        }
        if (!f(codeOf(t, c), 1))
            return;
        ++i;
    }
}

// -1 counts as one byte, the "?" it is written as.
inline qsizetype encodedLength(int code)
{
    return code > 0xFF ? 2 : 1;
}

} // namespace

// Each character consumes at least one byte and yields one unit, so gbk.size() units always
// suffice; the string is cut to the units actually written.
QString Gbk::toUnicode(QByteArrayView gbk)
{
    if (isAscii(gbk))
        return QString::fromLatin1(gbk.data(), gbk.size());
    const GbkTables &t = tables();
    QString out(gbk.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype o = 0;
    for (qsizetype i = 0; i < gbk.size();)
        i += charAt(t, gbk, i, &dst[o++]);
    out.truncate(o);
    return out;
}

QByteArray Gbk::fromUnicode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size() * 2);
    forEachCode(text, [&](int code, int) {
        if (code < 0)
            out.append('?');
        else if (code > 0xFF)
            out.append(char(code >> 8)).append(char(code & 0xFF));
        else
            out.append(char(code));
        return true;
    });
    return out;
}

bool Gbk::canEncode(QStringView text)
{
    if (isAscii(text))
        return true;
    bool ok = true;
    // Stops at the first character GBK lacks.
    forEachCode(text, [&](int code, int) {
        ok = code >= 0;
        return ok;
    });
    return ok;
}

// Text that Gbk can fully encode gives exactly Gbk's bytes. Otherwise each unencodable character
// (1 or 2 units, tracked by at) is encoded alone as GB18030, and "?" is used only if Charset
// refuses it.
QByteArray GbkPlus::fromUnicode(QStringView text)
{
    if (Gbk::canEncode(text))
        return Gbk::fromUnicode(text);
    QByteArray out;
    out.reserve(text.size() * 2);
    qsizetype at = 0;
    forEachCode(text, [&](int code, int units) {
        if (code < 0)
            out += Charset::encode(text.sliced(at, units), "gb18030").value_or(QByteArrayLiteral("?"));
        else if (code > 0xFF)
            out.append(char(code >> 8)).append(char(code & 0xFF));
        else
            out.append(char(code));
        at += units;
        return true;
    });
    return out;
}

// Looks for the four-byte shape lead, digit, lead, digit. Bytes before a match are kept in a
// pending run and decoded by Gbk at once. Outside a match, the scan steps one GBK character at a
// time, so a trail byte is never taken as the start of a four-byte sequence.
QString GbkPlus::toUnicode(QByteArrayView bytes)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLead = [](char c) { return uchar(c) >= 0x81 && uchar(c) <= 0xFE; };
    const GbkTables &t = tables();
    QString out;
    qsizetype run = 0; // start of the bytes not yet decoded
    for (qsizetype i = 0; i < bytes.size();) {
        if (i + 3 < bytes.size() && isLead(bytes[i]) && isDigit(bytes[i + 1]) && isLead(bytes[i + 2])
            && isDigit(bytes[i + 3])) {
            const std::optional<QString> c = Charset::decode(bytes.sliced(i, 4), "gb18030");
            // A sequence that decodes with a replacement character is left to GBK decoding, where
            // its bytes become raw characters or pairs.
            if (c && !c->contains(QChar::ReplacementCharacter)) {
                out += Gbk::toUnicode(bytes.sliced(run, i - run)) + *c;
                i += 4;
                run = i;
                continue;
            }
        }
        char16_t unused;
        // charAt() is used only for its length here.
        i += charAt(t, bytes, i, &unused);
    }
    return out + Gbk::toUnicode(bytes.sliced(run));
}

QByteArray Gbk::leftBytes(QByteArrayView gbk, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (gbk.size() <= maxBytes)
        return gbk.toByteArray();
    const GbkTables &t = tables();
    // Example: "A" followed by a two-byte character with maxBytes 2 gives "A", because 1 + 2
    // exceeds 2.
    qsizetype i = 0;
    char16_t c;
    while (i < gbk.size()) {
        const qsizetype len = charAt(t, gbk, i, &c);
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return gbk.first(i).toByteArray();
}

QString Gbk::leftBytes(QStringView text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    qsizetype bytes = 0, units = 0;
    // units grows by 1 or 2, so a surrogate pair is never split; it counts one byte, like its "?".
    forEachCode(text, [&](int code, int n) {
        const qsizetype len = encodedLength(code);
        if (bytes + len > maxBytes)
            return false;
        bytes += len;
        units += n;
        return true;
    });
    return text.first(units).toString();
}

qsizetype Gbk::byteLength(QStringView text)
{
    if (isAscii(text))
        return text.size();
    // A character GBK lacks counts as one byte, the "?" it becomes.
    qsizetype bytes = 0;
    forEachCode(text, [&](int code, int) {
        bytes += encodedLength(code);
        return true;
    });
    return bytes;
}

} // namespace win
