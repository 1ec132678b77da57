#pragma once

#include <QPointer>
#include <QWidget>

class MoneyCellDelegate;
namespace grid {
class DataGrid;
}

// The title look of a grid's currency columns when its money drawing asks
// for it (CurrencyNeedPaintHead): the title in the upper half, and below it
// one box per digit box of the column's money cells naming its place (元,
// 十, 百, ... and 角, 分, ...), with the cells' lines between them, as the
// ruled columns of a paper ledger are headed. Laid over the grid's title
// row, which it makes twice as high; it takes no mouse input.
class MoneyTitleOverlay : public QWidget
{
    Q_OBJECT
public:
    MoneyTitleOverlay(grid::DataGrid *grid, const MoneyCellDelegate *money);
    ~MoneyTitleOverlay() override;

    // The title row's own height again, before the overlay is removed.
    void restoreTitleHeight();

    // The place names of a column's boxes, left to right, for a cell of that
    // many boxes with that many decimals (empty beyond 亿千).
    [[nodiscard]] static QStringList placeNames(int boxCount, int decimals);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<grid::DataGrid> m_grid;
    const MoneyCellDelegate *m_money;
    int m_plainHeight;
};
