#pragma once

#include <QByteArray>
#include <QByteArrayView>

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

} // namespace mail
