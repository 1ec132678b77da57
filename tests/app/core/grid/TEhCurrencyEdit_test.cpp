/*
 * Checks how TEhCurrencyEdit lays out an amount in fixed boxes separated by grid, thousands and
 * decimal lines, and the pixel positions of those boxes, lines and glyphs. It also covers the
 * negative flags, the ranges its setters accept, and that DrawMoneyCell gives the painter back
 * with its font restored. layout() takes the amount, the width, a height of 20 and the metrics. It
 * returns a Layout that boxes() turns into one text line, so each case can be compared with a
 * short string.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

#include "app/core/grid/TEhCurrencyEdit.h"

namespace {

// The layout as text: one character per box ("_" empty), and between boxes
// "|" a grid line, "." the decimal line, "," a thousands line.
QString boxes(const TEhCurrencyEdit::Layout &l)
{
    // Every box starts as "_" and each glyph writes its text over its box. lines[k - 1] is the
    // line just before box k. For example, "_|_,_|￥|1,2|3|4.5|0" is 10 boxes with the symbol in
    // box 3 and a decimal line between 4 and 5.
    QStringList cells(l.boxCount, QStringLiteral("_"));
    for (const auto &g : l.glyphs)
        cells[g.box] = g.text;
    QString out;
    for (int k = 0; k < l.boxCount; ++k) {
        if (k > 0) {
            const auto kind = l.lines.at(k - 1).kind;
            out += kind == TEhCurrencyEdit::LineKind::Decimal ? u'.' : kind == TEhCurrencyEdit::LineKind::Kilobit ? u',' : u'|';
        }
        out += cells.at(k);
    }
    return out;
}

// Parses Latin-1 text into a db::Decimal, so each case can give its amount as a literal.
db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromLatin1(text)); }

// The 12 enters the text top below as (20 - 12) / 2 + 1.
const TEhCurrencyEdit::Metrics kMetrics{8, 12, 8}; // 9 pixels a box with the 1-pixel line

} // namespace

TEST(TEhCurrencyEditTest, LayoutsOfAmounts)
{
    // Each case lays out one amount with the cell width in pixels and a height of 20. setup
    // changes a property of the fresh cell first. An empty expected string means no boxes are laid
    // out.
    struct Case
    {
        const char *name;
        const char *amount;
        int width;
        std::function<void(TEhCurrencyEdit &)> setup;
        const char *expected;
    };
    const auto none = [](TEhCurrencyEdit &) {};
    // At 90 pixels there are 10 boxes. 123456789.12 needs more digits than that, so the symbol
    // stays in box 0 and all nine other boxes show "*". The minus sign sits between the symbol and
    // the digits. 0.004 rounds to 0.00 at 2 decimals, so it is left empty like zero. At 27 pixels
    // only 3 boxes fit: the symbol and the two decimals shown as "*". At 20 pixels nothing is laid
    // out.
    const Case cases[] = {
        {"ten boxes", "1234.5", 90, none, "_|_,_|￥|1,2|3|4.5|0"},
        {"more digits than boxes", "123456789.12", 90, none, "￥|*,*|*|*,*|*|*.*|*"},
        {"negative without sign", "-12.3", 90, [](auto &c) { c.ShowNegativeSign = false; }, "_|_,_|_|_,￥|1|2.3|0"},
        {"negative with sign", "-12.3", 90, none, "_|_,_|_|￥,-|1|2.3|0"},
        {"zero empty", "0", 90, none, "_|_,_|_|_,_|_|_._|_"},
        {"rounds to zero", "0.004", 90, none, "_|_,_|_|_,_|_|_._|_"},
        {"negative rounds to zero", "-0.004", 90, none, "_|_,_|_|_,_|_|_._|_"},
        {"zero shown", "0", 90, [](auto &c) { c.ZeroEmpty = false; }, "_|_,_|_|_,_|￥|0.0|0"},
        {"no decimals", "1234", 90, [](auto &c) { c.setDecimalNumber(0); }, "_,_|_|_,_|￥|1,2|3|4"},
        {"blank symbol", "1234.5", 90, [](auto &c) { c.CurrencySymbol = QStringLiteral(" "); }, "_|_,_|_|1,2|3|4.5|0"},
        {"symbol aligned", "1234.5", 90, [](auto &c) { c.CurrencySymbolAligned = true; }, "￥|_,_|_|1,2|3|4.5|0"},
        {"overflow without symbol", "12345678901.5", 90, [](auto &c) { c.CurrencySymbol.clear(); },
         "*|*,*|*|*,*|*|*.*|*"},
        {"just the decimals fit", "1234.5", 27, none, "￥.*|*"},
        {"too narrow", "1234.5", 20, none, ""},
        {"zero width", "1", 0, none, ""},
    };
    // Each case gets a new cell, so a setup change does not carry into the next case.
    for (const Case &c : cases) {
        TEhCurrencyEdit cell;
        c.setup(cell);
        EXPECT_EQ(boxes(cell.layout(dec(c.amount), c.width, 20, kMetrics)), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(TEhCurrencyEditTest, GeometryOfBoxesLinesAndText)
{
    TEhCurrencyEdit cell;
    // Ten boxes at 9 pixels, less the last line, take 89 of the 92 pixels, and the 3 pixels left
    // over widen box 0.
    auto l = cell.layout(dec("1234.5"), 92, 20, kMetrics); // 10 boxes, 3 spare pixels in box 0
    ASSERT_EQ(l.boxCount, 10);
    EXPECT_EQ(l.spare, 3);
    // The first line falls just after box 0: 3 spare pixels plus 9, minus 1, gives 11. The ninth
    // line, after box 8, is at 3 + 81 - 1 = 83.
    EXPECT_EQ(l.lines.first().x, 3 + 9 - 1);
    EXPECT_EQ(l.lines.last().x, 3 + 9 * 9 - 1);
    // The text is centred: (20 - 12) / 2 + 1 = 5.
    EXPECT_EQ(l.textTop, (20 - 12) / 2 + 1);
    // The symbol in box 3, the last "0" in box 9; glyph widths equal the box: no inset.
    EXPECT_EQ(l.glyphs.first().x, 3 + 3 * 9);
    EXPECT_EQ(l.glyphs.last().x, 3 + 9 * 9);

    cell.TextLayout = TEhCurrencyEdit::TextPlacement::Bottom;
    // With Bottom placement the text top is 20 - 12 = 8, so the text rests on the lower edge.
    EXPECT_EQ(cell.layout(dec("1"), 92, 20, kMetrics).textTop, 8);

    // Shared widths: 14 boxes of (100 - 13) / 14 = 6 pixels, 3 spare.
    cell.FixColWidth = false;
    l = cell.layout(dec("1"), 100, 20, TEhCurrencyEdit::Metrics{4, 12, 4});
    EXPECT_EQ(l.boxCount, 14);
    EXPECT_EQ(l.boxWidth, 6);
    // Box 13 starts at 3 + 13 * 7 = 94, and the glyph sits 1 pixel in from there inside its
    // 6-pixel box.
    EXPECT_EQ(l.glyphs.last().x, 3 + 13 * 7 + 1);
}

TEST(TEhCurrencyEditTest, NegativeMarksAndSetterRanges)
{
    TEhCurrencyEdit cell;
    cell.ShowNegativeColor = true;
    cell.ShowNegativeFont = true;
    // Both negative flags appear in the layout of -5, and a positive 5 leaves the background flag
    // off.
    auto l = cell.layout(dec("-5"), 90, 20, kMetrics);
    EXPECT_TRUE(l.negativeBackground);
    EXPECT_TRUE(l.negativeFont);
    EXPECT_FALSE(cell.layout(dec("5"), 90, 20, kMetrics).negativeBackground);

    // The line colours are the ledger's silver, red and green.
    EXPECT_EQ(cell.GridLineColor, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(cell.DecimalSeparatorColor, QColor(0xFF, 0, 0));
    EXPECT_EQ(cell.KilobitSeparatorColor, QColor(0, 0x80, 0));

    // After these three calls the cell reads 14 digits and 2 decimals.
    cell.setDigitalNumber(15);
    cell.setDecimalNumber(14);
    cell.setDecimalNumber(-1);
    EXPECT_EQ(cell.DigitalNumber(), 14);
    EXPECT_EQ(cell.DecimalNumber(), 2);
    // With 4 decimals set, a digit count of 3 would be fewer than the decimals.
    cell.setDecimalNumber(4);
    cell.setDigitalNumber(3); // below the decimals: ignored
    EXPECT_EQ(cell.DigitalNumber(), 14);
}

TEST(TEhCurrencyEditTest, DrawingPutsThePainterBack)
{
    // A white image gives a known background, so the red checked below can only come from the
    // drawing.
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QFont font = painter.font();
    TEhCurrencyEdit cell;
    cell.ShowNegativeColor = true;
    DrawMoneyCell(painter, QRect(0, 0, 120, 20), cell, dec("-12.5"));
    // Only the painter's font is compared with its value before the call.
    EXPECT_EQ(painter.font(), font);
    // The painter is ended before any pixel is read.
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red)); // negative background
}
