#include "mail/client/RtfReader.h"

#include <cctype>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "mail/client/TParaAttributes.h"
#include "mail/client/TTextAttributes.h"
#include "platform/win/Gbk.h"

namespace {

enum class Destination { Text, Skip, FontTable, ColorTable };

// Pushed as a copy of the enclosing state, so a group inherits its formatting and whatever it
// changes ends at its "}".
struct GroupState
{
    Destination destination = Destination::Text;
    QTextCharFormat character;
    int unicodeSkip = 1;
};

struct Font
{
    QString name;
};

// Destinations whose text is not part of the document.
bool isSkippedDestination(QByteArrayView word)
{
    // Matched against the whole control word; such groups go to Destination::Skip, so none of
    // their text reaches the document.
    static const QSet<QByteArray> skipped{"stylesheet", "info", "pict", "object", "header", "footer", "headerl",
        "headerr", "headerf", "footerl", "footerr", "footerf", "listtable", "listoverridetable", "pntext", "pntxtb",
        "pntxta", "generator", "xmlnstbl", "rsidtbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "filetbl", "revtbl", "fldinst", "bkmkstart", "bkmkend", "footnote", "annotation", "nonshppict", "shp",
        "userprops", "mmathPr", "wgrffmtfilter", "pgdsctbl", "operator", "author", "title", "comment"};
    return skipped.contains(word.toByteArray());
}

class Parser
{
public:
    Parser(QByteArrayView rtf, QTextDocument &document, double pixelsPerInch)
        : m_rtf(rtf), m_document(document), m_cursor(&document), m_ppi(pixelsPerInch)
    {
    }

    void run()
    {
        // The document is cleared and one root state pushed before reading, so state() always has
        // an entry.
        m_document.clear();
        m_cursor = QTextCursor(&m_document);
        m_defaultFont = m_document.defaultFont();
        m_stack.append(GroupState{});
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos];
            if (c == '{') {
                // Pending bytes are flushed under the outer format before the copy is pushed.
                flush();
                ++m_pos;
                m_stack.append(m_stack.back());
                // Lets a following "\*" tell that it is the first token in its group.
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                flush();
                ++m_pos;
                endGroup();
                continue;
            }
            if (c == '\\') {
                controlWord();
                m_groupStart = false;
                continue;
            }
            m_groupStart = false;
            ++m_pos;
            // Raw line breaks are not content in RTF; only \par, or a backslash before a line
            // break, starts a paragraph.
            if (c == '\r' || c == '\n')
                continue;
            if (m_skipBytes > 0) {
                --m_skipBytes;
                continue;
            }
            addByte(c);
        }
        flush();
        // The last block also gets the paragraph format, since no \par follows it.
        m_cursor.setBlockFormat(m_paragraph);
        applyBullet();
    }

private:
    GroupState &state() { return m_stack.back(); }

    void endGroup()
    {
        // The root state is never popped, so a stray "}" is ignored.
        if (m_stack.size() <= 1)
            return;
        const GroupState closing = m_stack.takeLast();
        // A font name that was not ended by ";" is still stored when its group closes.
        if (closing.destination == Destination::FontTable && !m_fontName.isEmpty())
            commitFont();
    }

    void addByte(char c)
    {
        switch (state().destination) {
        case Destination::Text: m_bytes.append(c); break;
        case Destination::FontTable:
            if (c == ';')
                commitFont();
            else
                m_fontName.append(c);
            break;
        case Destination::ColorTable:
            if (c == ';') {
                // An entry with no colour word, as the usual leading ";" gives, is stored invalid,
                // so selecting it clears the colour.
                m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            break;
        case Destination::Skip: break;
        }
    }

    void addText(const QString &text)
    {
        flush();
        if (state().destination == Destination::Text)
            m_cursor.insertText(text, state().character);
    }

    void commitFont()
    {
        // Stored under the last \f number seen; a repeated number overwrites the earlier name.
        m_fonts[m_fontNumber] = win::Gbk::toUnicode(m_fontName.trimmed());
        m_fontName.clear();
    }

    void flush()
    {
        if (m_bytes.isEmpty())
            return;
        // The whole run is decoded at once, so a two-byte character written as two \'hh escapes
        // joins into one character.
        const QString text = win::Gbk::toUnicode(m_bytes);
        m_bytes.clear();
        m_cursor.insertText(text, state().character);
    }

    void applyBullet()
    {
        if (!m_bullet)
            return;
        // Consecutive bulleted paragraphs join the list of the block before them; the first of a
        // run starts a new disc list with no indent.
        QTextBlock previous = m_cursor.block().previous();
        if (previous.isValid() && previous.textList()) {
            previous.textList()->add(m_cursor.block());
            return;
        }
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(0);
        m_cursor.createList(list);
    }

    // There are 1440 twips in an inch: 720 twips at 96 ppi give 48 pixels.
    double pixels(int twips) const { return twips * m_ppi / 1440.0; }

    void controlWord()
    {
        ++m_pos;
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        // A non-letter after "\" is a control symbol and is consumed together with that one
        // character.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const QByteArrayView word = m_rtf.sliced(start, m_pos - start);
        bool hasParameter = false;
        int parameter = 0;
        const qsizetype numberStart = m_pos;
        // An optional "-" and digits may follow the letters: "\fs24" gives fs and 24. A "-" alone
        // fails toInt, leaving no parameter and 0.
        if (m_pos < m_rtf.size() && (m_rtf[m_pos] == '-' || std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))) {
            ++m_pos;
            while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
                ++m_pos;
            parameter = m_rtf.sliced(numberStart, m_pos - numberStart).toByteArray().toInt(&hasParameter);
        }
        // One space after a control word is its delimiter, not text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        apply(word, hasParameter, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            if (m_pos + 2 <= m_rtf.size()) {
                bool ok = false;
                const int byte = m_rtf.sliced(m_pos, 2).toByteArray().toInt(&ok, 16);
                m_pos += 2;
                if (ok) {
                    if (m_skipBytes > 0)
                        --m_skipBytes;
                    else
                        addByte(char(byte));
                }
            }
            break;
        }
        case '*':
            // "\*" counts only as a group's first token. The early return keeps m_starred set for
            // the next control word.
            if (m_groupStart) {
                m_starred = true;
                return;
            }
            break;
        case '~': addText(QString(QChar(0xA0))); break;
        case '_': addText(QStringLiteral("-")); break;
        case '\\':
        case '{':
        // Escaped "\", "{" and "}" become literal bytes.
        case '}': addByte(c); break;
        case '\r':
        // A backslash before a line break acts like \par.
        case '\n': paragraph(); break;
        default: break;
        }
        m_starred = false;
    }

    void paragraph()
    {
        flush();
        // Paragraph breaks inside skipped or table groups are ignored.
        if (state().destination != Destination::Text)
            return;
        m_cursor.setBlockFormat(m_paragraph);
        applyBullet();
        // The new block is taken off any list it may carry, so it joins one only through
        // applyBullet when it ends.
        m_cursor.insertBlock(m_paragraph, state().character);
        if (m_cursor.block().textList())
            m_cursor.block().textList()->remove(m_cursor.block());
    }

    void apply(QByteArrayView word, bool hasParameter, int parameter)
    {
        // Read and cleared here, so "\*" marks only the first word after it.
        const bool starred = m_starred;
        m_starred = false;
        GroupState &s = state();
        QTextCharFormat &ch = s.character;
        // A bare word or a nonzero parameter switches the attribute on: "\b" turns it on, "\b0"
        // turns it off.
        const bool on = !hasParameter || parameter != 0;
        if (word == "rtf" || word == "ansi" || word == "deff" || word == "viewkind")
            return;
        if (word == "fonttbl") {
            flush();
            s.destination = Destination::FontTable;
            return;
        }
        if (word == "colortbl") {
            flush();
            s.destination = Destination::ColorTable;
            return;
        }
        // Checked before the Skip branch, so it still takes effect inside the skipped \pn group.
        if (word == "pnlvlblt") {
            m_bullet = true;
            return;
        }
        if (word == "pn") {
            flush();
            s.destination = Destination::Skip;
            return;
        }
        if (starred || isSkippedDestination(word)) {
            flush();
            s.destination = Destination::Skip;
            return;
        }
        // Within the font table only \f is read; other words there are ignored.
        if (s.destination == Destination::FontTable) {
            if (word == "f")
                m_fontNumber = parameter;
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // Any control word in the table marks the entry as set, even one whose value is 0.
            m_colorSet = true;
            if (word == "red")
                m_red = parameter;
            else if (word == "green")
                m_green = parameter;
            else if (word == "blue")
                m_blue = parameter;
            return;
        }
        if (word == "u") {
            // Negative values stand for codes above 32767: -4 gives 65532.
            addText(QString(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter))));
            // The next unicodeSkip bytes or \'hh escapes are the fallback and are dropped.
            m_skipBytes = s.unicodeSkip;
            return;
        }
        if (word == "uc") {
            s.unicodeSkip = parameter;
            return;
        }
        // Every remaining word flushes first, so text before it keeps the old format.
        flush();
        if (word == "par") {
            paragraph();
        } else if (word == "line") {
            addText(QString(QChar::LineSeparator));
        } else if (word == "tab") {
            addText(QStringLiteral("\t"));
        } else if (word == "pard") {
            // Resets the paragraph format and the bullet; the character format is left to \plain.
            m_paragraph = QTextBlockFormat();
            m_bullet = false;
        } else if (word == "plain") {
            ch = QTextCharFormat();
        } else if (word == "b") {
            ch.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (word == "i") {
            ch.setFontItalic(on);
        } else if (word == "ul") {
            ch.setFontUnderline(on);
        } else if (word == "ulnone") {
            ch.setFontUnderline(false);
        } else if (word == "strike") {
            ch.setFontStrikeOut(on);
        } else if (word == "protect") {
            ch.setProperty(TTextAttributes::ProtectedProperty, on);
        } else if (word == "fs") {
            // The value is in half-points, so \fs24 is 12 pt; zero or negative is ignored.
            if (parameter > 0)
                ch.setFontPointSize(parameter / 2.0);
        } else if (word == "f") {
            // An unknown or empty font number leaves the face as it is.
            const auto font = m_fonts.constFind(parameter);
            if (font != m_fonts.constEnd() && !font->isEmpty())
                ch.setFontFamilies(QStringList{*font});
        } else if (word == "cf") {
            // Index 0, an out-of-range index or an empty entry clears the colour; \cf2 with
            // entries 0 to 2 takes entry 2.
            if (parameter > 0 && parameter < m_colors.size() && m_colors.at(parameter).isValid())
                ch.setForeground(m_colors.at(parameter));
            else
                ch.clearForeground();
        } else if (word == "highlight" || word == "cb") {
            if (parameter > 0 && parameter < m_colors.size() && m_colors.at(parameter).isValid())
                ch.setBackground(m_colors.at(parameter));
            else
                ch.clearBackground();
        } else if (word == "up" || word == "dn") {
            const int twips = (word == "up" ? 1 : -1) * (hasParameter ? parameter : 6) * 10;
            ch.setProperty(TTextAttributes::OffsetProperty, twips);
            ch.setVerticalAlignment(twips > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
        } else if (word == "ql") {
            m_paragraph.setAlignment(Qt::AlignLeft);
        } else if (word == "qr") {
            m_paragraph.setAlignment(Qt::AlignRight);
        } else if (word == "qc") {
            m_paragraph.setAlignment(Qt::AlignHCenter);
        } else if (word == "qj") {
            m_paragraph.setAlignment(Qt::AlignJustify);
        } else if (word == "fi") {
            // Indents, spacing and tabs come in twips and are stored in pixels.
            m_paragraph.setTextIndent(pixels(parameter));
        } else if (word == "li") {
            m_paragraph.setLeftMargin(pixels(parameter));
        } else if (word == "ri") {
            m_paragraph.setRightMargin(pixels(parameter));
        } else if (word == "sb") {
            m_paragraph.setTopMargin(pixels(parameter));
        } else if (word == "sa") {
            m_paragraph.setBottomMargin(pixels(parameter));
        } else if (word == "tx") {
            QList<QTextOption::Tab> tabs = m_paragraph.tabPositions();
            // Each \tx appends one left tab to the paragraph's tab list.
            tabs.append(QTextOption::Tab(pixels(parameter), QTextOption::LeftTab));
            m_paragraph.setTabPositions(tabs);
        } else if (word == "sl") {
            // \sl is applied at once as plain spacing; a following \slmult1 reapplies the same
            // value as a multiple.
            m_lineSpacing = parameter;
            setLineSpacing(false);
        } else if (word == "slmult") {
            setLineSpacing(parameter != 0);
        }
    }

    // \slN (twips; negative means exactly) with \slmult1 (N / 240 lines).
    void setLineSpacing(bool multiple)
    {
        int rule = 0;
        int twips = m_lineSpacing;
        if (m_lineSpacing == 0) {
            rule = 0;
        } else if (multiple) {
            // Multiples are kept in twentieths of a line. 360 (1.5 lines) gives 30 and rule 1, and
            // 480 gives 40 and rule 2, both with twips 0. 240 gives 20 with rule 5.
            twips = m_lineSpacing / 12;
            rule = twips == 30 ? 1 : twips == 40 ? 2 : 5;
            if (rule == 1 || rule == 2)
                twips = 0;
        } else if (m_lineSpacing < 0) {
            // A negative value means exact spacing: -300 becomes rule 4 with 300.
            rule = 4;
            twips = -m_lineSpacing;
        } else {
            // A positive value without a multiple becomes rule 3 with the twips as given.
            rule = 3;
        }
        TParaAttributes::ApplyLineSpacing(m_paragraph, rule, twips, m_ppi);
    }

    QByteArrayView m_rtf;
    QTextDocument &m_document;
    QTextCursor m_cursor;
    double m_ppi;
    QFont m_defaultFont;
    qsizetype m_pos = 0;
    QList<GroupState> m_stack;
    // Undecoded text bytes waiting for flush.
    QByteArray m_bytes;
    // Held by the parser rather than by groups, so a "}" does not reset the paragraph format; only
    // \pard does.
    QTextBlockFormat m_paragraph;
    bool m_bullet = false;
    bool m_groupStart = false;
    bool m_starred = false;
    int m_skipBytes = 0;
    QHash<int, QString> m_fonts;
    int m_fontNumber = 0;
    QByteArray m_fontName;
    QList<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorSet = false;
    int m_lineSpacing = 0;
};

} // namespace

bool RtfReader::Read(QByteArrayView rtf, QTextDocument &document, double pixelsPerInch)
{
    // Leading whitespace is skipped; if "{\rtf" does not follow, nothing is read and the document
    // is left untouched.
    qsizetype start = 0;
    while (start < rtf.size() && std::isspace(static_cast<unsigned char>(rtf[start])))
        ++start;
    if (!rtf.sliced(start).startsWith("{\\rtf"))
        return false;
    // Parsing starts at the "{", so the outer group is entered like any other.
    Parser parser(rtf.sliced(start), document, pixelsPerInch);
    parser.run();
    return true;
}
