#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace mail {

// Quoted-printable transfer encoding. Decoding never fails: whatever is not a
// well-formed escape or soft line break stays as it stands.

// 0 to 15 for "0"-"9", "A"-"F", "a"-"f"; -1 for any other byte.
[[nodiscard]] int HexDigitValue(char c);

// Decodes a body in place and shrinks it to the decoded bytes. "=" and two
// hexadecimal digits give one byte; "=" before CR or LF is a soft line break
// (the "=", that byte and one LF after it are dropped); an "=" among the last
// two bytes, or before anything else, is kept.
void QuotedPrintableDecodeBuffer(QByteArray &data);

// The decoded form of a header text: like the buffer form, except that only
// "=" CR LF is a soft line break and an "=" is looked at only when two more
// bytes follow it.
[[nodiscard]] QByteArray QuotedPrintableDecodeText(QByteArrayView text);

// Encodes bytes with CR LF line ends: bytes outside "!".."~" (other than blank
// and TAB), "=" and a blank or TAB before a line end are escaped, lines are
// kept to 76 characters with soft line breaks; a CR LF of the input stays a
// line break.
[[nodiscard]] QByteArray QuotedPrintableEncode(QByteArrayView bytes);

} // namespace mail
