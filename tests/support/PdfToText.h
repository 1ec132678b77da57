#pragma once

#include <QString>

namespace testsupport {

// Ideographs that CJK fonts draw with the glyph of a radical (⾦ ⻚ ⼀ ⼈ ⻔
// ⻢ ⻓ ⻅ ⻋) or of an extension A twin (㬵): a PDF must read them back as
// themselves.
inline const QString kSharedGlyphText = QStringLiteral("金页一人门马长见车胶");

// pdftotext (poppler-utils), or empty when it is not installed.
QString pdftotextPath();

// The text of a PDF file as pdftotext reads it (the page layout kept with
// -layout). What pdftotext complains of goes to *complaints.
QString pdfText(const QString &path, bool layout = true, QString *complaints = nullptr);

} // namespace testsupport
