/*
 * Checks the delegate that draws a grid's money columns. install sets the delegate on the grid's
 * columns. paint draws a red decimal line only for columns flagged as currency, and cellFor builds
 * a cell's editor settings from its column and the grid-wide settings. Changing the grid's symbol
 * also rewrites the columns that held the old one.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include "app/core/grid/MoneyCellDelegate.h"
#include "platform/grid/DataGrid.h"

namespace {

// Whether any pixel of the image is pure red, the colour of the decimal line.
bool hasRed(const QImage &image)
{
    // Any exact red pixel counts as the decimal line, so the scan stops at the first one.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::red))
                return true;
    return false;
}

} // namespace

TEST(MoneyCellDelegateTest, CurrencyColumnsAreDrawnAsBoxesOthersAsText)
{
    // AMOUNT is a currency money column with its own symbol and 3 decimals; PRICE is a money
    // column without isCurrency, so it must render with no red.
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("AMOUNT"), QStringLiteral("PRICE")});
    model.setData(model.index(0, 0), QStringLiteral("1234.50"));
    model.setData(model.index(0, 1), QStringLiteral("99.10"));
    grid::DataGrid grid;
    grid::GridColumn amount, price;
    amount.fieldName = QStringLiteral("AMOUNT");
    amount.kind = grid::ColumnKind::Money;
    amount.isCurrency = true;
    amount.curSymbol = QStringLiteral("$");
    amount.curDecimals = 3;
    price.fieldName = QStringLiteral("PRICE");
    price.kind = grid::ColumnKind::Money;
    grid.setColumns({amount, price});
    grid.setSourceModel(&model);
    MoneyCellDelegate *money = MoneyCellDelegate::install(grid);
    ASSERT_EQ(grid.itemDelegateForColumn(0), money);

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 160, 20);
    option.font = grid.font();
    option.palette = grid.palette();
    auto draw = [&](int column) {
        QImage image(160, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        money->paint(&painter, option, grid.model()->index(0, column));
        return image;
    };
    EXPECT_TRUE(hasRed(draw(0)));
    EXPECT_FALSE(hasRed(draw(1)));

    // The column's symbol and the larger decimals; a blank grid symbol draws none.
    TEhCurrencyEdit cell = money->cellFor(0, option);
    EXPECT_EQ(cell.CurrencySymbol, QStringLiteral("$"));
    EXPECT_EQ(cell.DecimalNumber(), 3);
    EXPECT_FALSE(cell.ShowNegativeSign);
    // settings() gives writable grid-wide settings, so changing the symbol here affects the next
    // cellFor.
    money->settings().CurrencySymbol = QStringLiteral(" ");
    EXPECT_TRUE(money->cellFor(0, option).CurrencySymbol.trimmed().isEmpty());
}

TEST(MoneyCellDelegateTest, GridSymbolChangeCarriesToTheColumnsThatHadTheOldOne)
{
    grid::DataGrid grid;
    grid::GridColumn yuan, dollar, none;
    yuan.fieldName = QStringLiteral("A");
    yuan.curSymbol = QStringLiteral("￥");
    dollar.fieldName = QStringLiteral("B");
    dollar.curSymbol = QStringLiteral("$");
    none.fieldName = QStringLiteral("C");
    grid.setColumns({yuan, dollar, none});
    MoneyCellDelegate *money = MoneyCellDelegate::install(grid);

    // Only column A, whose symbol matched the grid's old one, follows the change to €; B keeps $
    // and C stays empty.
    money->setCurrencySymbol(QStringLiteral("€"));
    EXPECT_EQ(money->settings().CurrencySymbol, QStringLiteral("€"));
    EXPECT_EQ(grid.column(0).curSymbol, QStringLiteral("€"));
    EXPECT_EQ(grid.column(1).curSymbol, QStringLiteral("$"));
    EXPECT_TRUE(grid.column(2).curSymbol.isEmpty());

    // A blank new symbol empties every column's symbol, B's $ included, not only those that
    // matched.
    money->setCurrencySymbol(QStringLiteral(" "));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(grid.column(i).curSymbol.isEmpty()) << i;
}
