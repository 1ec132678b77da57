#pragma once

#include <QString>

namespace testsupport {

// Ideographs that CJK fonts draw with the glyph of a radical (⾦ ⻚ ⼀ ⼈ ⻔
// ⻢ ⻓ ⻅ ⻋) or of an extension A twin (㬵): a PDF must read them back as
// themselves.
inline const QString kSharedGlyphText = QStringLiteral("金页一人门马长见车胶");

// Latin letters, digits and a ligature in a Chinese main font: Noto CJK
// draws digits with glyphs that its substitutions make and no character
// maps to, so a print must draw them unshaped to keep their text.
inline const QString kCjkFontText = QStringLiteral("六角螺丝M8 GB/T 5783-2000 office");
// The Chinese font many machines prefer (where it is not installed, the
// machine's own default stands in).
inline const QString kCjkFamily = QStringLiteral("Noto Sans CJK SC");

// pdftotext (poppler-utils), or empty when it is not installed.
QString pdftotextPath();

// The text of a PDF file as pdftotext reads it (the page layout kept with
// -layout). What pdftotext complains of goes to *complaints.
QString pdfText(const QString &path, bool layout = true, QString *complaints = nullptr);

} // namespace testsupport
