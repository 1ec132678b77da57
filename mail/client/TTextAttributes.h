#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include "mail/client/RichEditTypes.h"

class QFont;
class TRichEdit2;

// The character format of a TRichEdit2: of the selection (atSelected, which
// writes to the selected text or, without a selection, to what is typed
// next) or of the text that has no format of its own (atDefaultText).
// Sizes are points; an invalid Color is the window's text colour.
class TTextAttributes
{
public:
    TTextAttributes(TRichEdit2 &control, TAttributeType type);

    [[nodiscard]] TAttributeType Type() const { return m_type; }

    [[nodiscard]] int Charset() const;
    void SetCharset(int value);
    [[nodiscard]] QColor Color() const;
    void SetColor(const QColor &value);
    [[nodiscard]] QString Name() const;
    // The face name is cut to 31 GBK bytes, the size of the control's field.
    void SetName(const QString &value);
    [[nodiscard]] TFontStyles Style() const;
    void SetStyle(TFontStyles value);
    [[nodiscard]] int Size() const;
    void SetSize(int points);
    // The size in screen pixels.
    [[nodiscard]] int Height() const;
    void SetHeight(int pixels);
    // Raise (positive) or lowering of the baseline, in twips.
    [[nodiscard]] int Offset() const;
    void SetOffset(int twips);
    [[nodiscard]] QColor BackColor() const;
    void SetBackColor(const QColor &value);
    [[nodiscard]] int UnderlineType() const;
    void SetUnderlineType(int value);
    [[nodiscard]] bool Protected() const;
    void SetProtected(bool value);
    [[nodiscard]] TFontPitch Pitch() const;
    void SetPitch(TFontPitch value);
    // Which attributes are the same over the whole selection (atSelected);
    // none for atDefaultText.
    [[nodiscard]] TConsistentAttributes ConsistentAttributes() const;

    // Colour, name, charset, style, size and pitch from a font; from other
    // attributes the same without the size.
    void Assign(const QFont &font);
    void Assign(const TTextAttributes &source);
    void AssignTo(QFont &font) const;
    void AssignTo(TTextAttributes &target) const;

    // Character properties of ours beside Qt's own.
    enum Property { CharsetProperty = 0x100100, OffsetProperty, UnderlineTypeProperty, ProtectedProperty, PitchProperty };

private:
    [[nodiscard]] QTextCharFormat format() const;
    void merge(const QTextCharFormat &modifier);
    [[nodiscard]] QFont font() const;

    TRichEdit2 &m_control;
    TAttributeType m_type;
    // What the default text carries beyond the document's font and colour.
    QTextCharFormat m_defaults;
};
