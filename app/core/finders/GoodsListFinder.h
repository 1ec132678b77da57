#pragma once

#include "app/core/finders/FinderWindow.h"

class QTreeWidgetItem;

// What the two goods finders share: the goods list over BAS_WAREINF, the
// goods-type tree (a type lists its sub-types' goods too), the stock of the
// current goods per warehouse below the list, "新增货物&N" and "详细资料&V",
// and the number formats of the login record.
class GoodsListFinder : public FinderWindow
{
    Q_OBJECT
public:
    ~GoodsListFinder() override;

    grid::DataGrid *DBGridEh2; // the stock of the current goods
    db::DataSet *qryStock;
    QPushButton *btnNewGoods;
    QPushButton *btnViewGoods;

    // GOODSID of the current row; 0 when the list is empty.
    [[nodiscard]] int currentGoods() const;
    // Lists the goods of the tree item's type and its sub-types (all goods
    // for the root), the first `limit` of them (0: all). Errors leave the
    // list empty.
    void showType(const QTreeWidgetItem *item);

protected:
    GoodsListFinder(QWidget *parent, std::span<const SearchBox> boxes, std::span<const Column> goodsColumns, int typeLimit);

    // The goods columns every goods select reads, after "SELECT [first n] ".
    static QString goodsColumns();
    // Lists the goods that match the filled boxes, shortest codes first.
    void searchGoods(int limit);
    void showEvent(QShowEvent *event) override;
    // A new goods from the goods dialog, listed alone.
    void addGoods();
    void viewGoods();

private:
    void refreshStock();
    int m_typeLimit;
    QString m_stockCode; // the goods whose stock is shown
    class QTimer *m_stockTimer;
    bool m_prepared = false;
};
