#include "mail/engine/Base64.h"

#include <array>
#include <bit>
#include <cstring>
#include <cstdint>

namespace mail {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for every 12-bit value: a group of three bytes is two
// lookups.
constexpr auto kPairs = [] {
    std::array<std::array<char, 2>, 4096> t{};
    for (int v = 0; v < 4096; ++v)
        t[v] = {kAlphabet[v >> 6], kAlphabet[v & 63]};
    return t;
}();

// Byte classes of the decoder: 0..63 alphabet values, then these.
constexpr std::uint8_t kSkip = 64;    // TAB, LF, CR, blank
constexpr std::uint8_t kPad = 65;     // "=": end of data
constexpr std::uint8_t kInvalid = 66; // any other byte

constexpr auto kClass = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(kInvalid);
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    t['\t'] = t['\n'] = t['\r'] = t[' '] = kSkip;
    t['='] = kPad;
    return t;
}();

// The value of a byte at each place of a group of four, pre-shifted, so that a
// whole group is four lookups and three ORs. A byte outside the alphabet sets
// bit 24, which no valid group reaches.
constexpr std::uint32_t kNotValue = 0x01000000u;

constexpr std::array<std::uint32_t, 256> shiftedTable(int shift)
{
    std::array<std::uint32_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = kClass[c] < 64 ? std::uint32_t(kClass[c]) << shift : kNotValue;
    return t;
}
constexpr auto kD0 = shiftedTable(18);
constexpr auto kD1 = shiftedTable(12);
constexpr auto kD2 = shiftedTable(6);
constexpr auto kD3 = shiftedTable(0);

struct Decoded
{
    qsizetype length;
    bool ok;
};

// Decodes n bytes at in into out, stopping successfully when capacity bytes are
// written; out must have room for capacity + 2 bytes. out may equal in (the
// room is then there): every byte is read before its place is written.
Decoded decode(const unsigned char *in, qsizetype n, unsigned char *out, qsizetype capacity)
{
    const unsigned char *p = in;
    const unsigned char *const end = in + n;
    unsigned char *o = out;
    unsigned char *const outEnd = out + capacity;
    std::uint32_t acc = 0;
    int bits = 0;
    for (;;) {
        if (bits == 0) {
            // Whole groups between line breaks: no per-byte branching. Two
            // groups per step are stored as one eight-byte word (two bytes
            // beyond the six decoded; the caller leaves that room).
            while (end - p >= 8 && outEnd - o >= 6) {
                const std::uint32_t x = kD0[p[0]] | kD1[p[1]] | kD2[p[2]] | kD3[p[3]];
                const std::uint32_t y = kD0[p[4]] | kD1[p[5]] | kD2[p[6]] | kD3[p[7]];
                if ((x | y) & kNotValue)
                    break;
                std::uint64_t word = (std::uint64_t(x) << 40) | (std::uint64_t(y) << 16);
                if constexpr (std::endian::native == std::endian::little)
                    word = __builtin_bswap64(word);
                std::memcpy(o, &word, 8);
                p += 8;
                o += 6;
            }
            while (end - p >= 4 && outEnd - o >= 3) {
                const std::uint32_t x = kD0[p[0]] | kD1[p[1]] | kD2[p[2]] | kD3[p[3]];
                if (x & kNotValue)
                    break;
                o[0] = static_cast<unsigned char>(x >> 16);
                o[1] = static_cast<unsigned char>(x >> 8);
                o[2] = static_cast<unsigned char>(x);
                p += 4;
                o += 3;
            }
        }
        if (p == end || o == outEnd)
            break;
        const std::uint8_t c = kClass[*p++];
        if (c < 64) {
            acc = (acc << 6) | c;
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                *o++ = static_cast<unsigned char>(acc >> bits);
            }
        } else if (c == kPad) {
            break;
        } else if (c == kInvalid) {
            return {o - out, false};
        }
    }
    return {o - out, true};
}

inline std::uint64_t loadBigEndian64(const unsigned char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

void encodeInto(const unsigned char *in, qsizetype n, char *out)
{
    const unsigned char *const whole = in + n - n % 3;
    // Six bytes per step through one eight-byte load (two bytes read ahead).
    while (whole - in >= 8) {
        const std::uint64_t v = loadBigEndian64(in);
        std::memcpy(out + 0, kPairs[(v >> 52) & 0xFFF].data(), 2);
        std::memcpy(out + 2, kPairs[(v >> 40) & 0xFFF].data(), 2);
        std::memcpy(out + 4, kPairs[(v >> 28) & 0xFFF].data(), 2);
        std::memcpy(out + 6, kPairs[(v >> 16) & 0xFFF].data(), 2);
        in += 6;
        out += 8;
    }
    for (; in != whole; in += 3, out += 4) {
        const std::uint32_t v = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
        const auto &hi = kPairs[v >> 12];
        const auto &lo = kPairs[v & 0xFFF];
        out[0] = hi[0];
        out[1] = hi[1];
        out[2] = lo[0];
        out[3] = lo[1];
    }
    switch (n % 3) {
    case 1:
        out[0] = kAlphabet[in[0] >> 2];
        out[1] = kAlphabet[(in[0] & 3) << 4];
        out[2] = out[3] = '=';
        break;
    case 2:
        out[0] = kAlphabet[in[0] >> 2];
        out[1] = kAlphabet[((in[0] & 3) << 4) | (in[1] >> 4)];
        out[2] = kAlphabet[(in[1] & 15) << 2];
        out[3] = '=';
        break;
    }
}

qsizetype encodedLength(qsizetype n)
{
    return (n + 2) / 3 * 4;
}

} // namespace

QByteArray Base64Encode(QByteArrayView bytes)
{
    QByteArray out(encodedLength(bytes.size()), Qt::Uninitialized);
    encodeInto(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), out.data());
    return out;
}

void Base64EncodeLines(QByteArrayView bytes, QList<QByteArray> &lines)
{
    constexpr qsizetype kBytesPerLine = 57; // 76 characters
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype left = bytes.size();
    lines.reserve(lines.size() + (left + kBytesPerLine - 1) / kBytesPerLine);
    while (left > 0) {
        const qsizetype take = std::min(left, kBytesPerLine);
        QByteArray line(encodedLength(take), Qt::Uninitialized);
        encodeInto(p, take, line.data());
        lines.append(std::move(line));
        p += take;
        left -= take;
    }
}

bool Base64DecodeBuffer(QByteArray &data)
{
    if (data.isEmpty())
        return true;
    auto *p = reinterpret_cast<unsigned char *>(data.data());
    const Decoded r = decode(p, data.size(), p, data.size());
    data.truncate(r.length);
    return r.ok;
}

QByteArray Base64DecodeView(QByteArrayView text, bool *ok)
{
    // Every 4 bytes of text give at most 3; the decoder may write 2 beyond.
    const qsizetype capacity = (text.size() + 3) / 4 * 3;
    QByteArray out(capacity + 2, Qt::Uninitialized);
    const Decoded r = decode(reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                             reinterpret_cast<unsigned char *>(out.data()), capacity);
    out.truncate(r.length);
    if (ok)
        *ok = r.ok;
    return out;
}

QByteArray Base64DecodeText(QByteArrayView text)
{
    const qsizetype capacity = text.size() / 4 * 3;
    if (capacity == 0)
        return {};
    QByteArray out(capacity + 2, Qt::Uninitialized);
    const Decoded r = decode(reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                             reinterpret_cast<unsigned char *>(out.data()), capacity);
    if (!r.ok)
        return {};
    out.truncate(r.length);
    return out;
}

} // namespace mail
