#pragma once

#include <QHash>
#include <QPair>

#include "app/core/bases/Tfrm_Baseabc.h"

namespace db {
class RowView;
}

class QComboBox;
class QLineEdit;
class QTreeWidget;
class StockCondition;
class StockFilters;

// "仓库库存": the stock on hand per warehouse and goods (V_BAS_ONDEPOT),
// read-only. It opens empty; "刷新" lists every row, the warehouse box,
// the goods-type tree and Enter in the code, name or second-name box list
// the rows they choose. Prints through templates, exports the grid, and
// exports it as the stocktake sheet "盘点表". Nothing can be added, edited
// or deleted here: the stock is the database's.
class Tfrm_OnDepot : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    Tfrm_OnDepot(QWidget *owner, int id);

    void InitWindow() override;
    void act_addExecute() override;
    void act_EditExecute() override;
    void act_deleteExecute() override;
    void act_refExecute() override;
    // "导出盘点表".
    void act_pdbExecute();

    void TV_MTypeClick();
    void dcbDepotChange();
    // Enter in edCode, edName or edsecName.
    void edCodeKeyPress();

    QComboBox *dcbDepot;
    QTreeWidget *TV_MType;
    QLineEdit *edCode;    // "料号："
    QLineEdit *edName;    // "品名："
    QLineEdit *edsecName; // "二品名："
    QAction *act_pdb;

private:
    // F_Reco: the row's position in the list, from 1.
    [[nodiscard]] int recordNumber(const db::RowView &row) const;
    void listWith(const StockCondition &condition);
    StockFilters *m_filters;
    bool m_loaded = false; // a filter or "刷新" has run
    mutable QHash<QPair<int, int>, int> m_recordNumbers; // (STOREID, GOODSID) -> F_Reco
};
