/*
 * Lays out and paints a money cell as a row of digit boxes. layout computes box count, box width,
 * separator lines and glyph positions from the amount and font metrics without drawing.
 * DrawMoneyCell measures the font, calls layout, then fills the background, draws the lines and
 * draws each glyph.
 */
#include "app/core/grid/TEhCurrencyEdit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

void TEhCurrencyEdit::setDigitalNumber(int n)
{
    // The digit count stays between the decimal count and 14.
    if (n >= m_decimalNumber && n <= 14)
        m_digitalNumber = n;
}

void TEhCurrencyEdit::setDecimalNumber(int n)
{
    // Decimals stay below the digit count, so at least one integer box remains.
    if (n >= 0 && n <= m_digitalNumber - 1)
        m_decimalNumber = n;
}

TEhCurrencyEdit::Layout TEhCurrencyEdit::layout(const db::Decimal &amount, int width, int height,
                                                const Metrics &metrics) const
{
    Layout out;
    const int decimals = m_decimalNumber;
    const int p = decimals != 0 ? 1 : 0;
    const int lineWidth = qMax(0, GridLineWidth);

    out.negative = amount.isNegative();
    out.negativeBackground = out.negative && ShowNegativeColor;
    out.negativeFont = out.negative && ShowNegativeFont;

    int boxes = m_digitalNumber;
    int b = 0;
    if (FixColWidth) {
        b = qMax(1, metrics.digitWidth);
        boxes = width / (lineWidth + b);
    } else {
        b = boxes > 0 ? (width - lineWidth * (boxes - 1)) / boxes : 0;
    }
    // A cell that cannot hold one integer digit besides the decimals shows its
    // background alone; every repeat below is then at least 0.
    if (boxes < decimals + 1 || b <= 0)
        return out;

    // The leftover pixels widen box 0. In the 12-box example, e = 100 - 11 - 84 = 5.
    const int e = width - lineWidth * (boxes - 1) - boxes * b;
    out.boxCount = boxes;
    out.boxWidth = b;
    out.spare = e;
    auto boxLeft = [&](int k) { return k == 0 ? 0 : e + k * (lineWidth + b); };
    // Centred in its box; box 0 is wider by the spare pixels.
    auto centred = [&](int k, int glyphWidth) { return boxLeft(k) + (b - glyphWidth) / 2 + (k == 0 ? e / 2 : 0); };

    for (int i = 1; i < boxes; ++i) {
        // Line i sits just left of box i.
        Line line{e + i * (lineWidth + b) - lineWidth, LineKind::Grid};
        const int beforePoint = boxes - decimals - i;
        // With 10 boxes and 2 decimals, i = 8 is the decimal line, and i = 5 and i = 2 (3 and 6
        // places before the point) are thousands lines.
        if (i == boxes - decimals)
            line.kind = LineKind::Decimal;
        else if (beforePoint > 0 && beforePoint % 3 == 0)
            line.kind = LineKind::Kilobit;
        out.lines.append(line);
    }

    const db::Decimal shown = amount.rounded(decimals);
    if (shown.isZero() && ZeroEmpty)
        return out;

    QString t = (shown.isNegative() && !ShowNegativeSign ? shown.abs() : shown).toString(decimals);
    int n = int(t.size());
    const bool withSymbol = !CurrencySymbol.trimmed().isEmpty();
    const QString point = p ? QStringLiteral(".") : QString();
    // An amount too long for the boxes shows as '*' in every place. With a symbol, one box is kept
    // free for it.
    if (withSymbol && boxes + p - n <= 0) {
        t = QString(boxes - decimals - 1, u'*') + point + QString(decimals, u'*');
        n = boxes + p - 1;
    } else if (!withSymbol && boxes + p - n < 0) {
        t = QString(boxes - decimals, u'*') + point + QString(decimals, u'*');
        n = boxes + p;
    }

    switch (TextLayout) {
    case TextPlacement::Top: out.textTop = 0; break;
    case TextPlacement::Center: out.textTop = (height - metrics.textHeight) / 2 + 1; break;
    case TextPlacement::Bottom: out.textTop = height - metrics.textHeight; break;
    }

    if (withSymbol) {
        const int free = boxes + p - n;
        // When "12.50" is in 10 boxes, 6 places are free, so the symbol goes in box 5, right
        // before the first digit in box 6. When aligned, or with one free place or none, it goes
        // in box 0.
        const int box = (CurrencySymbolAligned || free <= 1) ? 0 : free - 1;
        out.glyphs.append({CurrencySymbol, box, centred(box, metrics.symbolWidth)});
    }
    const int integerChars = n - decimals - p;
    const int firstIntegerBox = boxes - decimals - integerChars;
    for (int k = 0; k < integerChars; ++k) {
        const int box = firstIntegerBox + k;
        // Characters that would fall left of box 0 are not drawn.
        if (box >= 0)
            out.glyphs.append({t.mid(k, 1), box, centred(box, metrics.digitWidth)});
    }
    for (int k = 0; k < decimals; ++k) {
        const int box = boxes - decimals + k;
        // Decimal digits are taken from the end of the text.
        out.glyphs.append({t.mid(t.size() - decimals + k, 1), box, centred(box, metrics.digitWidth)});
    }
    return out;
}

void DrawMoneyCell(QPainter &painter, const QRect &rect, const TEhCurrencyEdit &cell, const db::Decimal &amount)
{
    painter.save();
    const bool negativeFont = amount.isNegative() && cell.ShowNegativeFont;
    painter.setFont(negativeFont ? cell.NegativeFont : cell.Font);
    const QFontMetrics fm(painter.font());
    const TEhCurrencyEdit::Metrics metrics{fm.horizontalAdvance(QLatin1Char('0')), fm.height(),
                                           fm.horizontalAdvance(cell.CurrencySymbol)};
    const TEhCurrencyEdit::Layout l = cell.layout(amount, rect.width(), rect.height(), metrics);

    painter.fillRect(rect, l.negativeBackground ? cell.NegativeColor : cell.Color);
    for (const TEhCurrencyEdit::Line &line : l.lines) {
        const QColor colour = line.kind == TEhCurrencyEdit::LineKind::Decimal   ? cell.DecimalSeparatorColor
                              : line.kind == TEhCurrencyEdit::LineKind::Kilobit ? cell.KilobitSeparatorColor
                                                                                : cell.GridLineColor;
        // A line width of 0 or less still draws 1-pixel lines.
        painter.fillRect(QRect(rect.left() + line.x, rect.top(), qMax(1, cell.GridLineWidth), rect.height()), colour);
    }
    painter.setPen(negativeFont ? cell.NegativeFontColor : cell.FontColor);
    for (const TEhCurrencyEdit::Glyph &g : l.glyphs)
        painter.drawText(QPoint(rect.left() + g.x, rect.top() + l.textTop + fm.ascent()), g.text);
    painter.restore();
}
