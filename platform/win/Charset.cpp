/*
 * Converts between bytes and QString for a charset given by name. resolve() normalises the name
 * (trims it, lowercases it, checks its characters and applies the alias table) into a Kind. The
 * GBK family goes to Gbk; UTF-8, Latin-1 and ASCII are done with Qt; any other name goes through
 * glibc iconv, via UTF-16 in the host byte order. converter() keeps the iconv descriptors per
 * thread and shares them between decoding and encoding, so each use first resets the descriptor's
 * state. Bad input is replaced in the output instead of failing.
 */
#include "platform/win/Charset.h"

#include "platform/win/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace win {

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// Host byte order lets iconv's output be read directly as char16_t and QChar, and QString data be
// passed in with no byte swap.
constexpr const char *Utf16Name = "UTF-16LE";
#else
constexpr const char *Utf16Name = "UTF-16BE";
#endif

enum class Kind { Unknown, Gbk, Utf8, Latin1, Ascii, Iconv };

// iconvName is filled only for Kind::Iconv.
struct Resolved
{
    Kind kind = Kind::Unknown;
    std::string iconvName;
};

// Names seen in mail that glibc does not know by that spelling.
constexpr std::pair<const char *, const char *> Aliases[] = {
    {"x-gbk", "gbk"},          {"ms936", "gbk"},          {"windows-936", "gbk"},
    {"x-euc-cn", "gbk"},       {"euc-cn", "gbk"},         {"csgb2312", "gbk"},
    {"gb_2312-80", "gbk"},     {"chinese", "gbk"},        {"x-cp936", "gbk"},
    {"ks_c_5601-1987", "CP949"}, {"ks_c_5601", "CP949"},  {"x-sjis", "SHIFT_JIS"},
    {"x-euc-jp", "EUC-JP"},    {"x-big5", "BIG5"},        {"big5-hkscs", "BIG5-HKSCS"},
};

Resolved resolve(QByteArrayView charsetName)
{
    // " UTF-8 " becomes "utf-8". An empty name or one longer than 64 bytes resolves to Unknown.
    QByteArray name = charsetName.toByteArray().trimmed().toLower();
    if (name.isEmpty() || name.size() > 64)
        return {};
    // A name holding any other character, such as a space inside it or "/", is Unknown and never
    // reaches iconv_open().
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'
            || c == ':';
        if (!ok)
            return {};
    }
    // One alias step only: "x-gbk" becomes "gbk" and then matches the GBK test below, while
    // "ks_c_5601" becomes "CP949" and goes on to iconv under that spelling.
    for (const auto &[alias, target] : Aliases) {
        if (name == alias) {
            name = target;
            break;
        }
    }
    if (name == "gbk" || name == "gb2312" || name == "cp936")
        return {Kind::Gbk, {}};
    if (name == "utf-8" || name == "utf8")
        return {Kind::Utf8, {}};
    if (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "l1")
        return {Kind::Latin1, {}};
    if (name == "us-ascii" || name == "ascii")
        return {Kind::Ascii, {}};
    // Whether iconv knows the name is found out only in converter(); a refused name then yields
    // std::nullopt.
    return {Kind::Iconv, name.toStdString()};
}

// Owns one descriptor that iconv_open() returned successfully and closes it once. It is not
// copyable, so no descriptor can be closed twice.
struct IconvHandle
{
    iconv_t cd;
    explicit IconvHandle(iconv_t h) : cd(h) {}
    ~IconvHandle() { iconv_close(cd); }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
};

// The converters of this thread, opened on first use. A name iconv refuses is
// remembered as a null entry. The cache stays small: mail uses few charsets.
iconv_t converter(const std::string &to, const std::string &from)
{
    // Keyed by (to, from). A refused pair keeps a null slot, so iconv_open() is not tried again
    // for it on this thread, and the lookup returns iconv_t(-1).
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<IconvHandle>> cache;
    const auto key = std::make_pair(to, from);
    if (auto it = cache.find(key); it != cache.end())
        return it->second ? it->second->cd : iconv_t(-1);
    // Once 64 pairs are held, the whole cache is emptied, closing every descriptor, before the new
    // pair is opened.
    if (cache.size() >= 64)
        cache.clear();
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    // operator[] creates the slot whether or not the open succeeded. It stays null on failure.
    auto &slot = cache[key];
    if (cd != iconv_t(-1))
        slot = std::make_unique<IconvHandle>(cd);
    return cd;
}

std::optional<QString> iconvDecode(QByteArrayView bytes, const std::string &name)
{
    iconv_t cd = converter(Utf16Name, name);
    if (cd == iconv_t(-1))
        return std::nullopt;
    // A cached descriptor may keep shift state from an earlier call, so it is reset first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QString out;
    out.reserve(bytes.size() + 16);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char16_t buf[1024];
    while (inLeft > 0) {
        char *o = reinterpret_cast<char *>(buf);
        size_t outLeft = sizeof buf;
        // iconv() advances in, inLeft, o and outLeft as it goes. The units it wrote before
        // stopping are appended even when it reports an error: (2048 - outLeft) / 2 units.
        const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        out.append(reinterpret_cast<const QChar *>(buf), qsizetype((sizeof buf - outLeft) / 2));
        if (r != size_t(-1))
            continue;
        // E2BIG only means the 1024-unit buffer is full; the next pass drains more.
        if (errno == E2BIG)
            continue;
        out.append(QChar::ReplacementCharacter);
        if (errno == EINVAL)
            break; // a sequence cut off at the end
        // For EILSEQ, one byte is skipped and the state reset, so "a", a bad byte, "b" decodes to
        // "a", U+FFFD, "b".
        ++in; // EILSEQ: skip the bad byte and go on
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::optional<QByteArray> iconvEncode(QStringView text, const std::string &name)
{
    iconv_t cd = converter(name, Utf16Name);
    if (cd == iconv_t(-1))
        return std::nullopt;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.reserve(text.size() * 2 + 16);
    char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.data()));
    // The length is in bytes, two per UTF-16 unit.
    size_t inLeft = size_t(text.size()) * 2;
    char buf[4096];
    auto flush = [&](char *o) { out.append(buf, o - buf); };
    while (true) {
        char *o = buf;
        size_t outLeft = sizeof buf;
        // Empty text passes a null input, which only writes any closing shift sequence and ends
        // the loop with inLeft at 0.
        const size_t r = iconv(cd, inLeft ? &in : nullptr, &inLeft, &o, &outLeft);
        flush(o);
        if (r != size_t(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        if (errno == E2BIG)
            continue;
        // EILSEQ or a lone surrogate at the end (EINVAL): close any shift
        // state, write "?" and skip the character.
        o = buf;
        outLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, &o, &outLeft);
        flush(o);
        out.append('?');
        const char16_t *unit = reinterpret_cast<const char16_t *>(in);
        // A complete surrogate pair (4 bytes) is skipped whole, so U+1F600 in a charset that lacks
        // it gives one "?"; anything else skips one 2-byte unit.
        const size_t skip = QChar::isHighSurrogate(unit[0]) && inLeft >= 4 && QChar::isLowSurrogate(unit[1]) ? 4 : 2;
        in += skip;
        // std::min keeps inLeft from wrapping below zero when fewer than skip bytes remain.
        inLeft -= std::min(skip, inLeft);
        if (inLeft == 0)
            break;
    }
    // Return to the initial shift state (ISO-2022 and the like).
    char *o = buf;
    size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &o, &outLeft);
    flush(o);
    return out;
}

} // namespace

bool Charset::isGbk(QByteArrayView charsetName)
{
    return resolve(charsetName).kind == Kind::Gbk;
}

std::optional<QString> Charset::decode(QByteArrayView bytes, QByteArrayView charsetName)
{
    const Resolved r = resolve(charsetName);
    switch (r.kind) {
    case Kind::Unknown:
        return std::nullopt;
    case Kind::Gbk:
        return Gbk::toUnicode(bytes);
    case Kind::Utf8:
        return QString::fromUtf8(bytes);
    case Kind::Latin1:
        return QString::fromLatin1(bytes);
    // Bytes from 0x80 up become U+FFFD, so the bytes "caf" followed by 0xE9 give "caf" + U+FFFD.
    case Kind::Ascii: {
        QString out = QString::fromLatin1(bytes);
        for (QChar &c : out)
            if (c.unicode() >= 0x80)
                c = QChar::ReplacementCharacter;
        return out;
    }
    case Kind::Iconv:
        return iconvDecode(bytes, r.iconvName);
    }
    return std::nullopt;
}

std::optional<QByteArray> Charset::encode(QStringView text, QByteArrayView charsetName)
{
    const Resolved r = resolve(charsetName);
    switch (r.kind) {
    case Kind::Unknown:
        return std::nullopt;
    case Kind::Gbk:
        return Gbk::fromUnicode(text);
    case Kind::Utf8:
        return text.toUtf8();
    case Kind::Latin1:
    case Kind::Ascii: {
        // Latin-1 keeps units below 0x100 and ASCII keeps units below 0x80; anything at or above
        // the limit becomes "?".
        const char16_t limit = r.kind == Kind::Latin1 ? 0x100 : 0x80;
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // A surrogate pair consumes both units and, since its high unit is above either limit,
            // gives a single "?".
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            out.append(c < limit ? char(c) : '?');
        }
        return out;
    }
    case Kind::Iconv:
        return iconvEncode(text, r.iconvName);
    }
    return std::nullopt;
}

} // namespace win
