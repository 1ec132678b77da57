#include "mail/engine/QuotedPrintable.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace mail {
namespace {

constexpr auto kHex = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = t[c + ('a' - 'A')] = static_cast<std::int8_t>(c - 'A' + 10);
    return t;
}();

// The byte of "=" a b, or -1 when a or b is not a hexadecimal digit.
inline int hexPair(unsigned char a, unsigned char b)
{
    const int hi = kHex[a];
    const int lo = kHex[b];
    return (hi | lo) < 0 ? -1 : hi * 16 + lo;
}

// How many of the eight bytes of word (in memory order) come before the first
// "=": 8 when there is none.
inline int plainPrefix(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = kOnes * 0x7F;
    const std::uint64_t x = word ^ (kOnes * '=');
    // The top bit of each byte that is zero in x (exact, no borrow between bytes).
    const std::uint64_t zeroBytes = ~(((x & kLow7) + kLow7) | x | kLow7);
    if constexpr (std::endian::native == std::endian::little)
        return zeroBytes ? std::countr_zero(zeroBytes) >> 3 : 8;
    else
        return zeroBytes ? std::countl_zero(zeroBytes) >> 3 : 8;
}

inline bool isLineBreak(unsigned char c)
{
    return c == '\r' || c == '\n';
}

// Encoder tables: each byte's output as up to four bytes of a little-endian
// word (written whole, then the pointer advances by its length), both as it
// usually stands and escaped.
struct EncodeTables
{
    std::array<std::uint32_t, 256> plain{};
    std::array<std::uint32_t, 256> escaped{};
    std::array<std::uint8_t, 256> plainLength{};
    std::array<std::uint8_t, 256> blank{}; // blank or TAB: escaped before a line end
};

constexpr EncodeTables kEncode = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    EncodeTables t;
    for (int c = 0; c < 256; ++c) {
        t.escaped[c] = std::uint32_t('=') | std::uint32_t(std::uint8_t(digits[c >> 4])) << 8
                       | std::uint32_t(std::uint8_t(digits[c & 15])) << 16;
        const bool literal = (c >= '!' && c <= '~' && c != '=') || c == ' ' || c == '\t';
        t.plain[c] = literal ? std::uint32_t(c) : t.escaped[c];
        t.plainLength[c] = literal ? 1 : 3;
        t.blank[c] = (c == ' ' || c == '\t');
    }
    return t;
}();

constexpr int kMaxLine = 75; // characters before a soft break "=" (76 with it)

} // namespace

int HexDigitValue(char c)
{
    return kHex[static_cast<unsigned char>(c)];
}

void QuotedPrintableDecodeBuffer(QByteArray &data)
{
    const qsizetype n = data.size();
    auto *const buf = reinterpret_cast<unsigned char *>(data.data());
    // Decoded into a small buffer on the stack, then copied back to the front
    // of data (the output never overtakes the input). Plain runs are scanned
    // eight bytes at a time; writing ahead into the stack buffer instead of
    // into data avoids stores that overlap the next loads.
    constexpr qsizetype kChunk = 4096;
    unsigned char chunk[kChunk + 8];
    qsizetype r = 0;
    qsizetype w = 0;
    while (r < n) {
        unsigned char *o = chunk;
        unsigned char *const chunkEnd = chunk + kChunk;
        while (o < chunkEnd && r < n) {
            if (r + 8 <= n) {
                std::uint64_t word;
                std::memcpy(&word, buf + r, 8);
                std::memcpy(o, &word, 8);
                const int plain = plainPrefix(word);
                o += plain;
                r += plain;
                if (plain == 8)
                    continue;
            } else if (buf[r] != '=') {
                *o++ = buf[r++];
                continue;
            }
            // buf[r] is "="; one among the last two bytes stays as it is.
            const int v = r + 2 < n ? hexPair(buf[r + 1], buf[r + 2]) : -1;
            if (v >= 0) {
                *o++ = static_cast<unsigned char>(v);
                r += 3;
                // Escapes come in runs (every byte of a GBK character is one).
                int next;
                while (r + 2 < n && o < chunkEnd && buf[r] == '='
                       && (next = hexPair(buf[r + 1], buf[r + 2])) >= 0) {
                    *o++ = static_cast<unsigned char>(next);
                    r += 3;
                }
            } else if (r + 2 < n && isLineBreak(buf[r + 1])) {
                r += 2; // soft line break: "=", CR or LF, and one LF after it
                if (buf[r] == '\n')
                    ++r;
            } else {
                *o++ = buf[r++];
            }
        }
        const qsizetype length = o - chunk;
        std::memcpy(buf + w, chunk, static_cast<size_t>(length));
        w += length;
    }
    data.truncate(w);
}

QByteArray QuotedPrintableDecodeText(QByteArrayView text)
{
    const qsizetype n = text.size();
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    QByteArray out(n, Qt::Uninitialized);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    qsizetype w = 0;
    qsizetype r = 0;
    while (r + 2 < n) {
        const unsigned char c = in[r];
        const int v = hexPair(in[r + 1], in[r + 2]);
        if (c == '=' && v >= 0) {
            o[w++] = static_cast<unsigned char>(v);
            r += 3;
        } else if (c == '=' && in[r + 1] == '\r' && in[r + 2] == '\n') {
            r += 3;
        } else {
            o[w++] = c;
            ++r;
        }
    }
    while (r < n)
        o[w++] = in[r++];
    out.truncate(w);
    return out;
}

QByteArray QuotedPrintableEncode(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    // Worst case: every byte escaped, a soft break per 25 escapes, and one
    // spare byte for the last four-byte write.
    QByteArray out(n * 3 + (n / 25 + 1) * 3 + 1, Qt::Uninitialized);
    char *o = out.data();
    int lineLength = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        if (c == '\r' && i + 1 < n && in[i + 1] == '\n') {
            o[0] = '\r';
            o[1] = '\n';
            o += 2;
            lineLength = 0;
            ++i;
            continue;
        }
        // A blank or TAB at a line end would be lost in transport: escape it.
        const bool atLineEnd = i + 1 == n || (i + 2 < n && in[i + 1] == '\r' && in[i + 2] == '\n');
        const bool escape = kEncode.blank[c] & atLineEnd;
        const std::uint32_t code = escape ? kEncode.escaped[c] : kEncode.plain[c];
        const int length = escape ? 3 : kEncode.plainLength[c];
        if (lineLength + length > kMaxLine) {
            o[0] = '=';
            o[1] = '\r';
            o[2] = '\n';
            o += 3;
            lineLength = 0;
        }
        const unsigned char word[4] = {std::uint8_t(code), std::uint8_t(code >> 8), std::uint8_t(code >> 16), 0};
        std::memcpy(o, word, 4);
        o += length;
        lineLength += length;
    }
    out.truncate(o - out.data());
    return out;
}

} // namespace mail
