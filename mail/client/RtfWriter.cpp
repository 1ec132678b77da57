/*
 * Turns a QTextDocument into one RTF byte string. run walks the blocks, paragraph writes each
 * block's format and then one group per text fragment, characterFormat writes that fragment's
 * character format, and escaped turns text into RTF text. While the body is built, fontIndex and
 * colorIndex collect every face and colour they meet into m_fonts and m_colors. So the font and
 * colour tables can only be written after the body is done. Lengths given in pixels become twips
 * at the given pixels per inch.
 */
#include "mail/client/RtfWriter.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

#include "mail/client/TParaAttributes.h"
#include "mail/client/TTextAttributes.h"
#include "platform/win/Gbk.h"

namespace {

// Written as the \fcharset of every font table entry.
constexpr int GbkCharset = 134;

class Writer
{
public:
    Writer(const QTextDocument &document, double pixelsPerInch) : m_document(document), m_ppi(pixelsPerInch)
    {
        // The default family is always entry 0, which \deff0 and the bullet text's \f0 refer to.
        m_fonts.append(document.defaultFont().family());
    }

    QByteArray run()
    {
        // The body is built first because building it fills the font and colour tables that the
        // header must list.
        QByteArray body;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            body += paragraph(block);
            // \par goes only between blocks, so no empty paragraph follows the last one.
            if (block.next().isValid())
                body += "\\par\n";
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(GbkCharset) + ' '
                + escaped(m_fonts.at(i), false) + ";}";
        out += "}\n";
        // The table opens with an empty entry, so the first collected colour is \cf1; with no
        // colours the table is left out.
        if (!m_colors.isEmpty()) {
            out += "{\\colortbl ;";
            for (const QColor &c : std::as_const(m_colors))
                out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                    + QByteArray::number(c.blue()) + ';';
            out += "}\n";
        }
        out += "\\viewkind4\\uc1";
        out += body;
        out += "}\n";
        return out;
    }

private:
    // A twip is 1/1440 inch: at 96 pixels per inch, 24 pixels become 24 * 1440 / 96 = 360.
    int twips(double pixels) const { return int(std::lround(pixels * 1440.0 / m_ppi)); }

    // Index of a family in the font table, appended on first use; repeated families share one
    // index.
    int fontIndex(const QString &family)
    {
        const qsizetype i = m_fonts.indexOf(family);
        if (i >= 0)
            return int(i);
        m_fonts.append(family);
        return int(m_fonts.size() - 1);
    }

    // Index of a colour in the colour table, one-based because of the table's empty first entry;
    // colours compare by their opaque RGB value, so a colour seen again reuses its entry.
    int colorIndex(const QColor &color)
    {
        const QColor rgb = color.toRgb();
        for (qsizetype i = 0; i < m_colors.size(); ++i) {
            if (m_colors.at(i).rgb() == rgb.rgb())
                return int(i + 1);
        }
        m_colors.append(rgb);
        return int(m_colors.size());
    }

    static QByteArray number(const char *word, int value) { return QByteArray(word) + QByteArray::number(value); }

    QByteArray paragraph(const QTextBlock &block)
    {
        const QTextBlockFormat f = block.blockFormat();
        QByteArray out = "\\pard";
        // Every block in a list gets the same bullet numbering, whatever the list's style.
        if (block.textList())
            out += "{\\pntext\\f0\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'b7}}";
        const Qt::Alignment alignment = f.alignment() & Qt::AlignHorizontal_Mask;
        // Center is checked before right and justify; anything else, left included, gives \ql.
        out += (alignment & Qt::AlignHCenter) ? "\\qc" : (alignment & Qt::AlignRight) ? "\\qr" : (alignment & Qt::AlignJustify) ? "\\qj" : "\\ql";
        // Zero values are left out, so the reader keeps its defaults for them.
        if (f.textIndent() != 0)
            out += number("\\fi", twips(f.textIndent()));
        if (f.leftMargin() != 0)
            out += number("\\li", twips(f.leftMargin()));
        if (f.rightMargin() != 0)
            out += number("\\ri", twips(f.rightMargin()));
        if (f.topMargin() != 0)
            out += number("\\sb", twips(f.topMargin()));
        if (f.bottomMargin() != 0)
            out += number("\\sa", twips(f.bottomMargin()));
        const int rule = f.intProperty(TParaAttributes::LineSpacingRuleProperty);
        const int spacing = f.intProperty(TParaAttributes::LineSpacingProperty);
        // Rules 1 and 2 give 1.5 and double spacing as multiples of 240. Rule 3 writes spacing as
        // a minimum, and rule 4 writes it negated, which RTF reads as exact. Rule 5 writes spacing
        // times 12 with \slmult1, and any other rule writes nothing.
        switch (rule) {
        case 1: out += "\\sl360\\slmult1"; break;
        case 2: out += "\\sl480\\slmult1"; break;
        case 3: out += number("\\sl", spacing) + "\\slmult0"; break;
        case 4: out += number("\\sl", -spacing) + "\\slmult0"; break;
        case 5: out += number("\\sl", spacing * 12) + "\\slmult1"; break;
        default: break;
        }
        for (const QTextOption::Tab &tab : f.tabPositions())
            out += number("\\tx", twips(tab.position));
        // The space ends the last control word before the first text group.
        out += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is its own group, so its character format ends with it and does not
            // carry into the next fragment.
            out += '{' + characterFormat(fragment.charFormat()) + ' ' + escaped(fragment.text(), true) + '}';
        }
        return out;
    }

    QByteArray characterFormat(const QTextCharFormat &f)
    {
        QByteArray out;
        // Attributes the fragment does not set come from the document's default font.
        const QFont font = m_document.defaultFont().resolve(f.font());
        out += number("\\f", fontIndex(font.family()));
        // Sizes are written in half points: 10.5 pt gives \fs21, and a 16-pixel font at 96 pixels
        // per inch counts as 12 pt, so \fs24.
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / m_ppi;
        out += number("\\fs", int(std::lround(points * 2)));
        if (font.bold())
            out += "\\b";
        if (font.italic())
            out += "\\i";
        if (font.underline())
            out += "\\ul";
        if (font.strikeOut())
            out += "\\strike";
        // Colours are written only when the format sets them, so unset ones keep the reader's
        // default.
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            out += number("\\cf", colorIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush))
            out += number("\\highlight", colorIndex(f.background().color()));
        const int offset = f.intProperty(TTextAttributes::OffsetProperty);
        if (offset > 0)
            out += number("\\up", offset / 10);
        else if (offset < 0)
            out += number("\\dn", -offset / 10);
        if (f.boolProperty(TTextAttributes::ProtectedProperty))
            out += "\\protect";
        return out;
    }

    // Text as RTF: the three special characters escaped, tabs and line
    // breaks as control words, anything outside ASCII as \uN with its GBK
    // bytes as the fallback (only the bytes in the font table).
    static QByteArray escaped(const QString &text, bool unicode)
    {
        QByteArray out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
                out += "\\line ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                // Control characters other than tab are dropped.
                continue;
            } else {
                // A high surrogate followed by another code unit is taken with it as one character
                // of two code units.
                const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                const QByteArray gbk = win::Gbk::fromUnicode(QStringView(text).sliced(i, length));
                QByteArray bytes;
                for (char b : gbk)
                    bytes += "\\'" + QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0');
                // Font names (unicode false) get only the GBK bytes.
                if (!unicode) {
                    out += bytes;
                } else if (length == 1) {
                    // The GBK bytes are the fallback that readers without
                    // Unicode take instead.
                    out += "{\\uc" + QByteArray::number(gbk.size()) + "\\u" + QByteArray::number(qint16(u)) + bytes + '}';
                } else {
                    out += "{\\uc0\\u" + QByteArray::number(qint16(u)) + "\\u" + QByteArray::number(qint16(text.at(i + 1).unicode())) + '}';
                }
                // Skips the second code unit of a pair, already written.
                i += length - 1;
            }
        }
        return out;
    }

    const QTextDocument &m_document;
    double m_ppi;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

QByteArray RtfWriter::Write(const QTextDocument &document, double pixelsPerInch)
{
    return Writer(document, pixelsPerInch).run();
}
