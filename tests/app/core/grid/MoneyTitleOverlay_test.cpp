/*
 * Checks the overlay that names each digit box above a money column's title. It covers three
 * things: the place names it derives from a box count and a decimal count, the taller title row
 * that MoneyCellDelegate's setCurrencyNeedPaintHead switches on and off, and whether the overlay
 * keeps to the header viewport's position and size while the grid scrolls sideways. Each grid is
 * given its columns and shown before MoneyCellDelegate::install is called on it. The overlay
 * itself is reached as a child of the grid.
 */
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

#include "app/core/grid/MoneyCellDelegate.h"
#include "app/core/grid/MoneyTitleOverlay.h"
#include "platform/grid/DataGrid.h"

TEST(MoneyTitleOverlayTest, EachBoxIsNamedByItsPlaceFromTheDecimalLine)
{
    // Each case gives the box count, the decimal count and the expected names joined from left to
    // right. With 10 boxes and 2 decimals the names end in 元角分, so the two boxes after 元 are the
    // decimals. With 16 boxes and 1 decimal, 16 names join to 13 characters, so at least three of
    // the names are empty.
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
    // SCOPED_TRACE adds the box count to any failure, so the case that failed can be told apart.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.boxes);
        const QStringList names = MoneyTitleOverlay::placeNames(c.boxes, c.decimals);
        // The size is checked apart from the joined text, because joining cannot show empty names.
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
    // The plain height is read after show(), so it is the header's laid-out height before the
    // delegate is installed.
    const int plain = grid.horizontalHeader()->height();
    // install returns the delegate it put on the grid, and the head painting is switched through
    // that pointer.
    MoneyCellDelegate *money = MoneyCellDelegate::install(grid);
    money->setCurrencyNeedPaintHead(true);
    EXPECT_GT(grid.horizontalHeader()->height(), plain);
    money->setCurrencyNeedPaintHead(false);
    // Equality, not just a smaller height, proves that switching off takes back exactly the height
    // it added.
    EXPECT_EQ(grid.horizontalHeader()->height(), plain);
}

// Scrolling the grid sideways leaves the place boxes over the title row, so
// each money title stays above its own column and never over a neighbour.
TEST(MoneyTitleOverlayTest, ThePlaceBoxesStayOverTheirColumnsWhenTheGridScrolls)
{
    // Six columns of 160 pixels make 960 pixels of titles in a grid 400 wide, so the horizontal
    // scroll bar has a range. Only column 3 is a money column.
    QStandardItemModel model(3, 6);
    QList<grid::GridColumn> columns;
    for (int c = 0; c < 6; ++c) {
        const QString field = QStringLiteral("F%1").arg(c);
        model.setHeaderData(c, Qt::Horizontal, field);
        grid::GridColumn column;
        column.fieldName = field;
        column.width = 160;
        column.isCurrency = c == 3;
        column.kind = c == 3 ? grid::ColumnKind::Money : grid::ColumnKind::Text;
        columns << column;
    }
    grid::DataGrid grid;
    grid.setSourceModel(&model);
    grid.setColumns(columns);
    grid.resize(400, 200);
    grid.show();
    MoneyCellDelegate::install(grid)->setCurrencyNeedPaintHead(true);
    auto *overlay = grid.findChild<MoneyTitleOverlay *>();
    ASSERT_NE(overlay, nullptr);
    QWidget *titles = grid.horizontalHeader()->viewport();
    // The steps go to one, two and three thirds of the scroll range, so the last step reaches the
    // far end.
    for (int step : {1, 2, 3}) {
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum() * step / 3);
        // Posted events run before the geometry is compared, so any move of the overlay that was
        // queued by the scroll has been applied.
        QCoreApplication::processEvents();
        SCOPED_TRACE(grid.horizontalScrollBar()->value());
        // Both points are mapped into the header's coordinates, so the overlay and the viewport
        // are compared in one frame.
        EXPECT_EQ(overlay->mapTo(grid.horizontalHeader(), QPoint(0, 0)), titles->mapTo(grid.horizontalHeader(), QPoint(0, 0)));
        EXPECT_EQ(overlay->size(), titles->size());
    }
    // This proves the scrolling really happened; at value 0 the checks in the loop would pass
    // without any scroll.
    EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
}
