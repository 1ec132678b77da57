#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace win {

// Conversion between text and the charsets named in mail and on the web.
//
// Names are matched without case, with the usual aliases; anything glibc iconv
// knows is accepted. The GBK family (gb2312, gbk, cp936, x-gbk, ...) goes
// through Gbk, so its bytes round-trip exactly. std::nullopt only for a name
// that is unknown or holds characters other than letters, digits, "-", "_",
// ".", ":". Malformed input never fails: a bad byte decodes to U+FFFD (GBK:
// to Gbk's raw-byte character) and a character the charset lacks encodes as
// "?". Thread-safe: converters are kept per thread.
struct Charset
{
    [[nodiscard]] static std::optional<QString> decode(QByteArrayView bytes, QByteArrayView charsetName);
    [[nodiscard]] static std::optional<QByteArray> encode(QStringView text, QByteArrayView charsetName);
    // Whether the name belongs to the GBK family (gb2312, gbk, cp936, ...).
    [[nodiscard]] static bool isGbk(QByteArrayView charsetName);
};

} // namespace win
