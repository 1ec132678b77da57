#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include "app/core/grid/TEhCurrencyEdit.h"

class MoneyTitleOverlay;
namespace grid {
class DataGrid;
}

// Money drawing of a grid: cells of its currency columns (GridColumn::
// isCurrency) are drawn as digit boxes through DrawMoneyCell; other cells and
// every editor are those of the grid's ordinary money delegate.
//
// settings() are the grid's money settings, with the grids' defaults: no
// minus sign (a negative amount shows in the negative font), the symbol
// "￥", two decimals. Per cell, a column's own symbol replaces the grid's
// when both are set (a blank grid symbol draws none), and the decimals are
// the larger of the grid's and the column's.
class MoneyCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MoneyCellDelegate(grid::DataGrid *grid);
    ~MoneyCellDelegate() override;

    [[nodiscard]] TEhCurrencyEdit &settings() { return m_settings; }
    // The grid's symbol. A non-blank one also replaces the old symbol in the
    // columns that had it; a blank one blanks every column's symbol.
    void setCurrencySymbol(const QString &symbol);
    // CurrencyNeedPaintHead: the titles of the currency columns name the
    // place of each digit box under the title (MoneyTitleOverlay).
    void setCurrencyNeedPaintHead(bool on);
    [[nodiscard]] bool currencyNeedPaintHead() const;
    // The money cell of one column, as drawn.
    [[nodiscard]] TEhCurrencyEdit cellFor(int column, const QStyleOptionViewItem &option) const;

    // Every grid of the program gets one for its money columns through the
    // delegate registry when it lays them out. install() gives a grid a new
    // one in its place; the delegate is owned by the grid.
    static MoneyCellDelegate *install(grid::DataGrid &grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QPointer<grid::DataGrid> m_grid;
    QAbstractItemDelegate *m_plain;
    TEhCurrencyEdit m_settings;
    QPointer<MoneyTitleOverlay> m_titles;
};
