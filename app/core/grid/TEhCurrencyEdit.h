#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include "platform/db/Decimal.h"

class QPainter;
class QRect;

// How amounts are drawn the way paper ledgers write them: one box per digit,
// thin lines between the boxes, a coloured line at the decimal point and
// between the thousands of the integer part, the currency symbol in the box
// before the first digit. A settings object, not a control: a grid with money
// drawing on owns one and draws its currency cells through DrawMoneyCell().
//
// The geometry is a pure function (layout()) of the settings, the cell size,
// the font's measures and the amount, so it is tested apart from painting.
class TEhCurrencyEdit
{
public:
    enum class TextPlacement { Top, Center, Bottom };

    // A font and its colour (the grid gives its own; negative amounts in red).
    QFont Font;
    QColor FontColor = QColor(Qt::black);
    QFont NegativeFont;
    QColor NegativeFontColor = QColor(Qt::red);
    QColor Color = QColor(Qt::white);
    bool FixColWidth = true;
    int GridLineWidth = 1;
    // Silver, red and green as the Windows palette names them (green is
    // #008000, not the bright #00FF00).
    QColor GridLineColor = QColor(0xC0, 0xC0, 0xC0);
    QColor DecimalSeparatorColor = QColor(0xFF, 0, 0);
    QColor KilobitSeparatorColor = QColor(0, 0x80, 0);
    bool ShowNegativeColor = false;
    QColor NegativeColor = QColor(Qt::red);
    bool ShowNegativeFont = false;
    bool ShowNegativeSign = true;
    bool ZeroEmpty = true;
    QString CurrencySymbol = QStringLiteral("￥");
    bool CurrencySymbolAligned = false;
    TextPlacement TextLayout = TextPlacement::Center;

    // Boxes, integer and decimal digits together: DecimalNumber..14, other
    // values are ignored. With FixColWidth the drawing uses what fits.
    [[nodiscard]] int DigitalNumber() const { return m_digitalNumber; }
    void setDigitalNumber(int n);
    // Decimal digits: 0..DigitalNumber()-1, other values are ignored.
    [[nodiscard]] int DecimalNumber() const { return m_decimalNumber; }
    void setDecimalNumber(int n);

    // Font measures the geometry needs (pixels).
    struct Metrics
    {
        int digitWidth = 0;  // of "0"
        int textHeight = 0;  // of "0"
        int symbolWidth = 0; // of the currency symbol
    };

    enum class LineKind { Grid, Decimal, Kilobit };
    struct Line
    {
        int x = 0; // from the cell's left edge
        LineKind kind = LineKind::Grid;
    };
    struct Glyph
    {
        QString text;
        int box = 0;
        int x = 0; // from the cell's left edge
    };
    struct Layout
    {
        int boxCount = 0;
        int boxWidth = 0;
        int spare = 0; // extra pixels of box 0
        bool negative = false;
        bool negativeBackground = false;
        bool negativeFont = false;
        int textTop = 0; // from the cell's top edge
        QList<Line> lines;
        QList<Glyph> glyphs; // the symbol first (when drawn), then the characters
    };

    // The boxes, lines and characters of an amount in a cell of width x
    // height. A cell too narrow for a box draws its background only; a box
    // count never goes below what the decimals need, so no repeat turns
    // negative; an amount that rounds to zero at the shown places is "zero".
    [[nodiscard]] Layout layout(const db::Decimal &amount, int width, int height, const Metrics &metrics) const;

private:
    int m_digitalNumber = 14;
    int m_decimalNumber = 2;
};

// Draws the amount into the rectangle with the cell's settings; the painter's
// font, pen and brush are put back afterwards.
void DrawMoneyCell(QPainter &painter, const QRect &rect, const TEhCurrencyEdit &cell, const db::Decimal &amount);
