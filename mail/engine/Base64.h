#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace mail {

// Base64 transfer encoding (standard alphabet, "=" padding). Every function
// works on bytes, is stateless and may run on any thread.

// The whole input as one line of Base64, padded to a multiple of 4 characters.
[[nodiscard]] QByteArray Base64Encode(QByteArrayView bytes);

// Appends the Base64 form of bytes to lines as lines of exactly 76 characters,
// the last one shorter; appends nothing for empty input. The list is not
// cleared first. Lines carry no line ends.
void Base64EncodeLines(QByteArrayView bytes, QList<QByteArray> &lines);

// Decodes data in place and shrinks it to the decoded bytes. Blanks, TABs, CR
// and LF are skipped; the first "=" ends the data (whatever follows is
// ignored); leftover bits of an incomplete group are dropped. Returns false at
// the first byte outside the alphabet, data then holding what was decoded
// before it.
bool Base64DecodeBuffer(QByteArray &data);

// The decoded bytes of text as Base64DecodeBuffer() gives them, without a
// copy of text first; ok (when given) tells whether every byte was in the
// alphabet.
[[nodiscard]] QByteArray Base64DecodeView(QByteArrayView text, bool *ok = nullptr);

// The decoded bytes of text, at most (text length / 4) x 3 of them; an empty
// result when text holds a byte outside the alphabet.
[[nodiscard]] QByteArray Base64DecodeText(QByteArrayView text);

} // namespace mail
