#pragma once

#include <QByteArray>
#include <QString>

// Builders for the test messages of the mail engine: sources are written with
// "\n" and turned into CR LF, texts in a named charset are encoded here.
namespace mailcorpus {

// "\n" line ends made CR LF.
[[nodiscard]] QByteArray crlf(QByteArray text);
// The UTF-8 text in the charset (gb2312, gbk, big5, utf-8, ...).
[[nodiscard]] QByteArray bytes(const char *utf8, const char *charset = "gbk");
// An encoded word "=?charset?B?...?=" of the text.
[[nodiscard]] QByteArray word(const char *utf8, const char *charset);
// Base64 of the bytes in lines of 76 characters, each followed by CR LF.
[[nodiscard]] QByteArray base64Lines(const QByteArray &data);
// A message made of nested multipart/mixed parts, depth levels deep, with a
// plain text part "innermost" at the bottom.
[[nodiscard]] QByteArray nestedMessage(int depth);

// Python's email package (python3), for checking that other readers see the
// parts we write; empty when python3 is missing. The script prints one line
// per leaf part: type, file name, content id, and the SHA-256 of the decoded
// payload, separated by TABs.
[[nodiscard]] QString pythonParts(const QString &emlPath, bool *available);

} // namespace mailcorpus
