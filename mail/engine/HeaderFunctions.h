#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace mail {

// Reading header fields out of a message or part held as lines without line
// ends (GBK bytes). "Trimmed" means without bytes up to 0x20 at either end.

// The value of a header field or parameter within lines[first..last]; empty
// when absent. A name ending in ":" ("Content-Type:") is a field, any other
// ("boundary=", "charset=") a parameter. The name is matched without case
// anywhere in a line; with atLineStart only at the very start of a line, since
// a line that begins with a blank continues the field before it (RFC 5322
// folding: " From: x" inside a Subject is no From field). The value is
// the rest of the matching line, at most 1024 bytes, not trimmed. A field also
// takes the following continuation lines as they stand, up to an empty line or
// a line whose ":" comes before any blank, TAB, ",", ";" or ".".
[[nodiscard]] QByteArray FindHeaderValue(const QList<QByteArray> &lines, qsizetype first, qsizetype last,
                                         QByteArrayView name, bool atLineStart);

// The trimmed value cut before its first ";", without double quotes, trimmed.
[[nodiscard]] QByteArray CleanParamValue(QByteArrayView value);

// The trimmed text between the first opening and the first closing byte: from
// the start when there is no opening byte, to the end when there is no closing
// one; empty when the closing byte comes first.
[[nodiscard]] QByteArray TextBetween(QByteArrayView text, char opening, char closing);

// Deletes the last line that is "." once trimmed together with every line after
// it (the end of a POP3 reply); a list without such a line stays as it is.
void CutAtDotLine(QList<QByteArray> &lines);

// The bytes lines[first..last] take in a file with CR LF line ends; first and
// last are clamped to the list.
[[nodiscard]] qint64 LinesByteSize(const QList<QByteArray> &lines, qsizetype first, qsizetype last);

} // namespace mail
