#include <QHeaderView>

#include "app/core/grid/MoneyCellDelegate.h"
#include "app/core/grid/MoneyTitleOverlay.h"
#include "platform/grid/DataGrid.h"

TEST(MoneyTitleOverlayTest, EachBoxIsNamedByItsPlaceFromTheDecimalLine)
{
    struct Case
    {
        int boxes, decimals;
        QString names;
    } cases[] = {
        {10, 2, "千百十万千百十元角分"},
        {4, 0, "千百十元"},
        {14, 2, "千百十亿千百十万千百十元角分"},
        {16, 1, "千百十亿千百十万千百十元角"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.boxes);
        const QStringList names = MoneyTitleOverlay::placeNames(c.boxes, c.decimals);
        EXPECT_EQ(names.size(), c.boxes);
        EXPECT_EQ(names.join(QString()), c.names);
    }
}

TEST(MoneyTitleOverlayTest, TheTitleRowGrowsWhileAskedForAndReturnsAfter)
{
    grid::DataGrid grid;
    grid::GridColumn amount;
    amount.fieldName = QStringLiteral("AMOUNT");
    amount.isCurrency = true;
    amount.kind = grid::ColumnKind::Money;
    grid.setColumns({amount});
    grid.show();
    const int plain = grid.horizontalHeader()->height();
    MoneyCellDelegate *money = MoneyCellDelegate::install(grid);
    money->setCurrencyNeedPaintHead(true);
    EXPECT_GT(grid.horizontalHeader()->height(), plain);
    money->setCurrencyNeedPaintHead(false);
    EXPECT_EQ(grid.horizontalHeader()->height(), plain);
}
