#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class QFont;
class QPrinter;
class QTextDocument;

namespace pdf {

// The text layer of the PDF files that Qt writes. Qt maps each glyph of an
// embedded font back to the lowest code point that the font draws with it,
// so with Noto Sans CJK "金" reads back as the radical "⾦" and "胶" as "㬵":
// copying and searching fail although the page looks right. The mend maps
// such a glyph to the character of the best kind that shares it
// (GlyphAliases), using the installed font the PDF embeds a subset of, and a
// Latin ligature (DejaVu's "ﬃ" in "office") to the letters it joins. It
// touches nothing but the ToUnicode maps of those fonts and the cross-
// reference table; a file it does not understand is left as it is.
//
// A glyph that a font's substitutions make has no character of its own
// (Noto CJK's digits when it is the main font, Latin ligatures), and the file
// does not tell which glyph of the font it was: its text would be lost. So
// the text of every print is drawn without such substitutions, each glyph
// straight from its character (printFont, usePrintFonts).

// The PDF mended, or nothing when there is nothing to mend or the bytes are
// not a PDF of the kind Qt writes (one classic cross-reference table).
[[nodiscard]] std::optional<QByteArray> mendedText(const QByteArray &pdf);

// Mends the PDF file at `path` in place. False, with *error, only when the
// file cannot be read or written.
bool mendTextLayer(const QString &path, QString *error = nullptr);

// The font as prints use it: unshaped where the script allows (Latin, Han),
// so that every glyph it draws is the glyph of a character.
[[nodiscard]] QFont printFont(QFont font);

// Gives every character of a document about to be printed a print font.
void usePrintFonts(QTextDocument &document);

// Every print of the program calls this when its job on `printer` has ended
// (the painter ended): when the job went to a PDF file, that file is mended.
void finishPrint(const QPrinter &printer);

} // namespace pdf
