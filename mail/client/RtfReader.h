#pragma once

#include <QByteArrayView>

class QTextDocument;

// Reads RTF into a text document: paragraphs with alignment, indents,
// spacing, line spacing, tab stops and bullets; characters with face, size,
// bold, italic, underline, strike-out, colours, raise and protection; text in
// GBK bytes (\'hh) or Unicode (\uN). Destinations it does not know (pictures,
// objects, style sheets, document information) are skipped. Lenient: a
// missing closing brace ends the text where the bytes end.
class RtfReader
{
public:
    // Replaces the document's text with the RTF text; false, leaving the
    // document untouched, when the bytes do not begin "{\rtf". Indents and
    // spacing become pixels at pixelsPerInch.
    static bool Read(QByteArrayView rtf, QTextDocument &document, double pixelsPerInch);
};
