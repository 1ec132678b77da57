#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace mail {

// Small text functions shared by the mail engine and windows. "Trimmed" means
// without characters up to 0x20 at either end.

[[nodiscard]] QByteArrayView Trimmed(QByteArrayView text);
[[nodiscard]] QStringView Trimmed(QStringView text);

// Every occurrence of search replaced, left to right without overlap, case
// sensitive; an empty search leaves the text unchanged.
[[nodiscard]] QByteArray ReplaceAll(QByteArrayView text, QByteArrayView search, QByteArrayView replacement);
[[nodiscard]] QString ReplaceAll(QStringView text, QStringView search, QStringView replacement);

// The trimmed text cut at every separator and at line breaks; an empty last
// item is not kept. With a blank separator (such as " ") every empty item is
// dropped, so runs of separators count as one.
[[nodiscard]] QList<QByteArray> SplitToList(QByteArrayView text, QByteArrayView separator);
[[nodiscard]] QStringList SplitToList(QStringView text, QStringView separator);

// The text before its first "(", all of it when there is none: box captions
// read name(unread count).
[[nodiscard]] QString TextBeforeParen(QStringView text);

// false without "="; otherwise name is the text before the first "=" and value
// at most 1000 characters after it.
bool SplitNameValue(QStringView text, QString &name, QString &value);

// The trimmed text without one trailing ",".
[[nodiscard]] QString StripTrailingComma(QStringView text);

// A stored text file's bytes: GBK while GBK holds every character, else UTF-8
// after a byte-order mark, so that no character becomes "?".
[[nodiscard]] QByteArray GbkOrUtf8(QStringView text);
// Whether bytes begin with the UTF-8 byte-order mark; *body is then what
// follows it, else all of bytes.
bool StartsWithUtf8Mark(QByteArrayView bytes, QByteArrayView *body = nullptr);

// true when the first "@" stands after the first character and before the last.
[[nodiscard]] bool IsEmailAddress(QStringView text);

// The text without CR and LF: for decoded texts written into an index or INI
// file, where a line break would start a new entry.
[[nodiscard]] QString RemoveLineBreaks(QStringView text);
[[nodiscard]] QByteArray RemoveLineBreaks(QByteArrayView text);

// The text without bidirectional controls (U+202A..U+202E, U+2066..U+2069),
// with which a name could show its end reversed ("invoice\u202Efdp.exe"
// reads "invoiceexe.pdf"): for file names shown to the operator.
[[nodiscard]] QString RemoveBidiControls(QStringView text);

// The characters a file name may not hold, in the order messages list them.
inline constexpr char16_t kInvalidFileNameChars[] = u"\\/:*?\"<>|";

// false when the trimmed name is empty, is "." or "..", or the name holds an
// invalid file-name character or a control character: names of accounts,
// boxes and templates become files and folders.
[[nodiscard]] bool IsValidFileName(QStringView name);

// The file name without folder (either separator) and without the part from
// its last "."; a name whose only dot is its first character stays whole.
[[nodiscard]] QString FileTitle(QStringView path);

// Whether one of the captions equals name, without case. For the siblings of a
// node pass its parent's child captions, or all top-level captions for a
// top-level node (the node itself included, so a rename to the same name in
// another case counts as taken).
[[nodiscard]] bool HasChildNamed(const QStringList &captions, QStringView name);
// The same, comparing each caption's part before its first "(".
[[nodiscard]] bool HasChildBoxNamed(const QStringList &captions, QStringView name);

// A size for the lists: "#,0.#" (one decimal at most) or, when whole, "#,#"
// (rounded), with "," grouping thousands.
[[nodiscard]] QString SizeNumberText(double value, bool whole);
// A message size in kilobytes as the mail lists show it: "0.5K", "2K",
// "1,500K" (whole from 1024 bytes up).
[[nodiscard]] QString SizeInKilobytes(qint64 bytes);

} // namespace mail
