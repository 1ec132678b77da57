#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mail {

// Encoded words ("=?charset?B?...?=", "=?charset?Q?...?=") in header fields.
//
// Lenient: a word without its closing "?=" runs to the end of the text, a B
// word with a byte outside the Base64 alphabet decodes to nothing, and an "=?"
// that does not open a word stays as it stands. Blanks between two adjacent
// words are dropped; underscores of a Q word are blanks.

// The text with every encoded word replaced by its decoded bytes, whatever its
// charset. When nothing at all is left the text comes back unchanged, so a
// text without encoded words is returned as it is.
[[nodiscard]] QByteArray DecodeHeaderWords(QByteArrayView header);

// The same as text for display. Words are converted from their charset, the
// words of a run in one charset together (a character may be split between
// two words); the rest of the header, and words of an unknown charset, are
// GBK, the system's own encoding.
[[nodiscard]] QString DecodeHeaderText(QByteArrayView header);

// The text as Base64 encoded words of at most 75 characters each, joined by
// separator ("\r\n " folds them onto continuation lines, " " keeps them on
// one). The charset is "GBK", the system's own, or
// "utf-8" when GBK lacks a character of the text, so that nothing is lost.
// No word splits a character.
[[nodiscard]] QByteArray EncodeHeaderWords(QStringView text, QByteArrayView separator);

} // namespace mail
