#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace win {

// GBK (code page 936) text, the encoding of every stored text of the system.
//
// Decoding is lossless: every byte sequence survives toUnicode() followed by
// fromUnicode() unchanged. A byte that does not start a GBK character (0xFF,
// which stored files use as a separator, a lead byte with a bad trail byte, a
// lead byte cut off at the end, a user-defined code) decodes to the private-use
// code point RawByteBase + byte (U+F781..U+F7FF, outside the range GBK itself
// maps to) and encodes back to that byte. The byte 0x80 decodes to U+20AC as on
// Windows and encodes back to 0x80.
//
// Characters that GBK lacks encode as "?" (one per character, a surrogate pair
// counting as one); canEncode() tells beforehand. All functions are thread-safe.
struct Gbk
{
    static constexpr char16_t RawByteBase = 0xF700;

    // The character that stands for a byte of the GBK stream that is not part of
    // a character, e.g. rawByte(0xFF) for the separator byte 0xFF.
    [[nodiscard]] static constexpr QChar rawByte(unsigned char byte) { return QChar(char16_t(RawByteBase + byte)); }

    [[nodiscard]] static QByteArray fromUnicode(QStringView text);
    [[nodiscard]] static QString toUnicode(QByteArrayView gbk);
    [[nodiscard]] static bool canEncode(QStringView text);

    // The longest prefix of at most maxBytes bytes that does not split a
    // double-byte character.
    [[nodiscard]] static QByteArray leftBytes(QByteArrayView gbk, qsizetype maxBytes);
    // The longest prefix of text whose GBK form takes at most maxBytes bytes.
    [[nodiscard]] static QString leftBytes(QStringView text, qsizetype maxBytes);
    // The number of bytes of text's GBK form.
    [[nodiscard]] static qsizetype byteLength(QStringView text);
};

} // namespace win
