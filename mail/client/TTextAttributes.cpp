/*
 * Reads and writes the character formatting of a TRichEdit2 in one of two modes chosen at
 * construction. For atSelected, reads come from the control's current char format and writes go
 * through mergeCurrentCharFormat, so they reach the selected text or what is typed next. For
 * atDefaultText, font properties go into the document's default font, the foreground into the
 * palette's Text role, and every written property is also kept in m_defaults, which format() lays
 * the document font over. Each setter builds a small QTextCharFormat holding only what changes and
 * passes it to merge; charset, offset, underline type, protection and pitch travel as extra format
 * properties.
 */
#include "mail/client/TTextAttributes.h"

#include <QFont>
#include <QPalette>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "mail/client/TRichEdit2.h"
#include "platform/win/Gbk.h"

namespace {

// Byte budget handed to win::Gbk::leftBytes by SetName.
constexpr int FaceNameBytes = 31;

// The pieces of text of one character format that the selection covers, in
// order.
struct Piece
{
    // Document positions clipped to the selection: from is inclusive, to is exclusive.
    int from;
    int to;
    QTextCharFormat format;
};

// Walks each block from the one holding the selection start up to the last one starting before the
// end, and clips every fragment to the selection. Example: selection 5..12 over fragments 0..8 and
// 8..20 gives pieces 5..8 and 8..12, each with its fragment's format. Without a selection, start
// equals end and the list is empty.
QList<Piece> selectedPieces(const QTextCursor &cursor)
{
    QList<Piece> pieces;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = cursor.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            // A fragment outside the selection gives from >= to and is dropped, so no zero-length
            // piece is returned.
            if (from < to)
                pieces.append({from, to, fragment.charFormat()});
        }
    }
    return pieces;
}

} // namespace

// The control is held by reference and must outlive this object; m_defaults starts empty.
TTextAttributes::TTextAttributes(TRichEdit2 &control, TAttributeType type) : m_control(control), m_type(type) {}

// For default text, the stored extra properties get the document's current default font laid over
// them; FontPropertiesSpecifiedOnly writes only the properties that font has set, so the other
// entries of m_defaults stay.
QTextCharFormat TTextAttributes::format() const
{
    if (m_type == TAttributeType::atSelected)
        return m_control.currentCharFormat();
    QTextCharFormat defaults = m_defaults;
    defaults.setFont(m_control.document()->defaultFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    return defaults;
}

// Unset properties of the current format fall back to the document's default font, because it is
// resolved onto that font.
QFont TTextAttributes::font() const
{
    QFont f = m_control.document()->defaultFont();
    if (m_type == TAttributeType::atSelected)
        f = f.resolve(m_control.currentCharFormat().font());
    return f;
}

// Every setter writes through here, so the mode decides where each change lands.
void TTextAttributes::merge(const QTextCharFormat &modifier)
{
    if (m_type == TAttributeType::atSelected) {
        m_control.mergeCurrentCharFormat(modifier);
        return;
    }
    QTextDocument *document = m_control.document();
    // Only a modifier that touches a font property rewrites the document's default font;
    // colour-only or custom-property modifiers leave it unchanged.
    if (modifier.hasProperty(QTextFormat::FontFamilies) || modifier.hasProperty(QTextFormat::FontPointSize)
        || modifier.hasProperty(QTextFormat::FontWeight) || modifier.hasProperty(QTextFormat::FontItalic)
        || modifier.hasProperty(QTextFormat::FontUnderline) || modifier.hasProperty(QTextFormat::TextUnderlineStyle)
        || modifier.hasProperty(QTextFormat::FontStrikeOut) || modifier.hasProperty(QTextFormat::FontFixedPitch)) {
        // The new default font starts from the current one and takes only the properties the
        // modifier carries, so SetSize(12) changes the point size but keeps family and styles.
        QFont f = document->defaultFont();
        const QFont changed = modifier.font();
        if (modifier.hasProperty(QTextFormat::FontFamilies))
            f.setFamilies(changed.families());
        if (modifier.hasProperty(QTextFormat::FontPointSize))
            f.setPointSizeF(changed.pointSizeF());
        if (modifier.hasProperty(QTextFormat::FontWeight))
            f.setBold(changed.bold());
        if (modifier.hasProperty(QTextFormat::FontItalic))
            f.setItalic(changed.italic());
        // Either underline property counts, and the value is read from the format's
        // fontUnderline(), which looks at both.
        if (modifier.hasProperty(QTextFormat::FontUnderline) || modifier.hasProperty(QTextFormat::TextUnderlineStyle))
            f.setUnderline(modifier.fontUnderline());
        if (modifier.hasProperty(QTextFormat::FontStrikeOut))
            f.setStrikeOut(changed.strikeOut());
        document->setDefaultFont(f);
    }
    // Default text colour lives in the palette's Text role, which is what Color() reads back for
    // atDefaultText.
    if (modifier.hasProperty(QTextFormat::ForegroundBrush)) {
        QPalette palette = m_control.palette();
        palette.setColor(QPalette::Text, modifier.foreground().color());
        m_control.setPalette(palette);
    }
    // Font properties land here too, and custom ones such as charset or protection can only be
    // read back from here for default text.
    m_defaults.merge(modifier);
}

// Zero when never set, since intProperty gives 0 for a missing property.
int TTextAttributes::Charset() const
{
    return format().intProperty(CharsetProperty);
}

void TTextAttributes::SetCharset(int value)
{
    QTextCharFormat f;
    f.setProperty(CharsetProperty, value);
    merge(f);
}

QColor TTextAttributes::Color() const
{
    // A palette Text colour equal to the application palette's default reads back as an invalid
    // QColor, meaning the window's text colour.
    if (m_type == TAttributeType::atDefaultText) {
        const QColor text = m_control.palette().color(QPalette::Text);
        return text == QPalette().color(QPalette::Text) ? QColor() : text;
    }
    const QTextCharFormat f = format();
    // An invalid QColor here means the format carries no foreground of its own.
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}

void TTextAttributes::SetColor(const QColor &value)
{
    // A merge can only add properties, so taking the selection back to the window colour means
    // removing the foreground from each format.
    if (!value.isValid() && m_type == TAttributeType::atSelected) {
        // Back to the window's text colour: the selection loses its own.
        QTextCursor cursor = m_control.textCursor();
        // With no selection, only the format for the next typed text loses its foreground.
        if (!cursor.hasSelection()) {
            QTextCharFormat f = m_control.currentCharFormat();
            f.clearForeground();
            m_control.setCurrentCharFormat(f);
            return;
        }
        // Each piece keeps its own format minus the foreground, so per-piece bold, size and so on
        // survive; setting one shared format over the range would flatten them.
        QList<Piece> pieces = selectedPieces(cursor);
        // One edit block makes all the per-piece changes undo as a single step.
        cursor.beginEditBlock();
        for (Piece &piece : pieces) {
            // A separate cursor per piece leaves the user's cursor and selection where they were.
            QTextCursor range(m_control.document());
            range.setPosition(piece.from);
            range.setPosition(piece.to, QTextCursor::KeepAnchor);
            piece.format.clearForeground();
            range.setCharFormat(piece.format);
        }
        cursor.endEditBlock();
        return;
    }
    QTextCharFormat f;
    // For default text, an invalid colour stores the application palette's default, which Color()
    // then reports as invalid again.
    f.setForeground(value.isValid() ? value : QPalette().color(QPalette::Text));
    merge(f);
}

QString TTextAttributes::Name() const
{
    return font().family();
}

void TTextAttributes::SetName(const QString &value)
{
    QTextCharFormat f;
    // The name is cut by leftBytes to FaceNameBytes bytes of its GBK form, where each CJK
    // character takes two bytes.
    f.setFontFamilies(QStringList{win::Gbk::leftBytes(QStringView(value), FaceNameBytes)});
    merge(f);
}

// Built from the resolved font, so for atSelected a style the format leaves unset falls back to
// the document default.
TFontStyles TTextAttributes::Style() const
{
    const QFont f = font();
    TFontStyles styles;
    styles.setFlag(TFontStyle::fsBold, f.bold());
    styles.setFlag(TFontStyle::fsItalic, f.italic());
    styles.setFlag(TFontStyle::fsUnderline, f.underline());
    styles.setFlag(TFontStyle::fsStrikeOut, f.strikeOut());
    return styles;
}

// All four styles are written each time, so a flag left clear in value turns that style off rather
// than leaving it unchanged.
void TTextAttributes::SetStyle(TFontStyles value)
{
    QTextCharFormat f;
    f.setFontWeight(value.testFlag(TFontStyle::fsBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(value.testFlag(TFontStyle::fsItalic));
    f.setFontUnderline(value.testFlag(TFontStyle::fsUnderline));
    f.setFontStrikeOut(value.testFlag(TFontStyle::fsStrikeOut));
    merge(f);
}

// A font sized in pixels has pointSizeF() of -1, so its pixel size is converted at the control's
// screen density; for example, 16 px at 96 ppi gives 16*72/96 = 12 points.
int TTextAttributes::Size() const
{
    const QFont f = font();
    if (f.pointSizeF() > 0)
        return int(std::lround(f.pointSizeF()));
    return int(std::lround(f.pixelSize() * 72.0 / m_control.ScreenPixelsPerInch()));
}

void TTextAttributes::SetSize(int points)
{
    QTextCharFormat f;
    f.setFontPointSize(points);
    merge(f);
}

// Goes through the rounded point size: 12 pt at 96 ppi gives 16 px, and a font set to 13 px reads
// as 10 pt and then 13 px.
int TTextAttributes::Height() const
{
    return int(std::lround(Size() * m_control.ScreenPixelsPerInch() / 72.0));
}

// Stored as whole points, so nearby heights collapse. At 96 ppi, 14 px gives 10.5, which rounds to
// 11 pt, and Height() then returns 15 px.
void TTextAttributes::SetHeight(int pixels)
{
    SetSize(int(std::lround(pixels * 72.0 / m_control.ScreenPixelsPerInch())));
}

// Zero when never set.
int TTextAttributes::Offset() const
{
    return format().intProperty(OffsetProperty);
}

// The twips value is stored for reading back, while only its sign picks Qt's vertical alignment:
// 60 gives superscript, -60 subscript and 0 normal.
void TTextAttributes::SetOffset(int twips)
{
    QTextCharFormat f;
    f.setProperty(OffsetProperty, twips);
    f.setVerticalAlignment(twips > 0   ? QTextCharFormat::AlignSuperScript
                           : twips < 0 ? QTextCharFormat::AlignSubScript
                                       : QTextCharFormat::AlignNormal);
    merge(f);
}

QColor TTextAttributes::BackColor() const
{
    const QTextCharFormat f = format();
    // Invalid when the format carries no background brush.
    return f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : QColor();
}

void TTextAttributes::SetBackColor(const QColor &value)
{
    QTextCharFormat f;
    f.setBackground(value);
    merge(f);
}

// Only stored and read back; merge maps none of it onto Qt's underline properties.
int TTextAttributes::UnderlineType() const
{
    return format().intProperty(UnderlineTypeProperty);
}

void TTextAttributes::SetUnderlineType(int value)
{
    QTextCharFormat f;
    f.setProperty(UnderlineTypeProperty, value);
    merge(f);
}

// False when never set.
bool TTextAttributes::Protected() const
{
    return format().boolProperty(ProtectedProperty);
}

void TTextAttributes::SetProtected(bool value)
{
    QTextCharFormat f;
    f.setProperty(ProtectedProperty, value);
    merge(f);
}

TFontPitch TTextAttributes::Pitch() const
{
    return TFontPitch(format().intProperty(PitchProperty));
}

// Sets both the custom pitch value and Qt's fixed-pitch flag; only fpFixed makes the font
// fixed-pitch, and any other value clears it.
void TTextAttributes::SetPitch(TFontPitch value)
{
    QTextCharFormat f;
    f.setProperty(PitchProperty, int(value));
    f.setFontFixedPitch(value == TFontPitch::fpFixed);
    merge(f);
}

// Starts with all eight flags set and clears a flag as soon as any piece differs from the first
// piece in it. Fonts are resolved over the document default, so an unset property compares as the
// default value.
TConsistentAttributes TTextAttributes::ConsistentAttributes() const
{
    if (m_type != TAttributeType::atSelected)
        return {};
    TConsistentAttributes result = TConsistentAttribute::caBold | TConsistentAttribute::caColor
        | TConsistentAttribute::caFace | TConsistentAttribute::caItalic | TConsistentAttribute::caSize
        | TConsistentAttribute::caStrikeOut | TConsistentAttribute::caUnderline | TConsistentAttribute::caProtected;
    const QList<Piece> pieces = selectedPieces(m_control.textCursor());
    // An empty selection has no pieces and reports every flag as consistent.
    if (pieces.isEmpty())
        return result;
    const QFont base = m_control.document()->defaultFont();
    const QTextCharFormat &first = pieces.front().format;
    const QFont firstFont = base.resolve(first.font());
    for (const Piece &piece : pieces) {
        const QTextCharFormat &f = piece.format;
        const QFont font = base.resolve(f.font());
        auto keep = [&](TConsistentAttribute attribute, bool same) {
            if (!same)
                result.setFlag(attribute, false);
        };
        keep(TConsistentAttribute::caBold, font.bold() == firstFont.bold());
        keep(TConsistentAttribute::caItalic, font.italic() == firstFont.italic());
        keep(TConsistentAttribute::caUnderline, font.underline() == firstFont.underline());
        keep(TConsistentAttribute::caStrikeOut, font.strikeOut() == firstFont.strikeOut());
        keep(TConsistentAttribute::caFace, font.family() == firstFont.family());
        // Sizes compare as exact floating-point values of the resolved point size.
        keep(TConsistentAttribute::caSize, font.pointSizeF() == firstFont.pointSizeF());
        // Colour compares raw brushes, so a piece without a foreground and one with an explicit
        // brush of the same colour count as different.
        keep(TConsistentAttribute::caColor, f.foreground() == first.foreground());
        keep(TConsistentAttribute::caProtected, f.boolProperty(ProtectedProperty) == first.boolProperty(ProtectedProperty));
    }
    return result;
}

// Family, size, styles and pitch go in as one merge; a pixel-sized font is converted to points at
// the control's density. Pitch is recorded as PitchProperty only.
void TTextAttributes::Assign(const QFont &font)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{font.family()});
    f.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / m_control.ScreenPixelsPerInch());
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    f.setProperty(PitchProperty, int(font.fixedPitch() ? TFontPitch::fpFixed : TFontPitch::fpDefault));
    merge(f);
}

void TTextAttributes::Assign(const TTextAttributes &source)
{
    // Self-assignment has no effect.
    if (&source == this)
        return;
    // Each value goes through this object's own setters, so it lands according to this object's
    // mode, not the source's; size is not copied.
    SetColor(source.Color());
    SetName(source.Name());
    SetCharset(source.Charset());
    SetStyle(source.Style());
    SetPitch(source.Pitch());
}

// Size goes in as whole points through Size(), so fractional point sizes arrive rounded.
void TTextAttributes::AssignTo(QFont &target) const
{
    target.setFamily(Name());
    target.setPointSize(Size());
    const TFontStyles styles = Style();
    target.setBold(styles.testFlag(TFontStyle::fsBold));
    target.setItalic(styles.testFlag(TFontStyle::fsItalic));
    target.setUnderline(styles.testFlag(TFontStyle::fsUnderline));
    target.setStrikeOut(styles.testFlag(TFontStyle::fsStrikeOut));
    target.setFixedPitch(Pitch() == TFontPitch::fpFixed);
}

void TTextAttributes::AssignTo(TTextAttributes &target) const
{
    // Same path as Assign, so size does not reach the target either.
    target.Assign(*this);
}
