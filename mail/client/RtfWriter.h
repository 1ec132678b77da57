#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a text document as RTF with what RtfReader reads back: paragraph
// alignment, indents, spacing, line spacing, tab stops and bullets, and the
// character formats. Text outside ASCII is written as \uN followed by its GBK
// bytes, so readers without Unicode still get the GBK text.
class RtfWriter
{
public:
    // Indents and spacing are taken as pixels at pixelsPerInch.
    [[nodiscard]] static QByteArray Write(const QTextDocument &document, double pixelsPerInch);
};
