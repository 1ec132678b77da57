#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class StockFilters;

// The opening-stock list "初始化库存": the opening rows of the stock ledger
// (BILLID below 0), one per goods and warehouse, with the goods' and
// warehouse's names. It opens empty; the warehouse box, the goods-type tree
// and Enter in the code or name box list the rows, "查找" loads every row for
// the condition filter. Rows are entered and edited in
// Tfrm_InitDepotAddtion; a row whose goods has posted bills in its
// warehouse cannot be deleted.
class Tfrm_InitDepot : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    Tfrm_InitDepot(QWidget *owner, int id);

    void InitWindow() override;
    void act_addExecute() override;
    void act_EditExecute() override;
    void act_deleteExecute() override;
    void act_findExecute() override;

    void TV_MTypeClick();
    void dcbDepotChange();
    // Enter in edCode or Edit1.
    void edCodeKeyPress();

    QComboBox *dcbDepot;
    QTreeWidget *TV_MType;
    QLineEdit *edCode; // "货品编码："
    QLineEdit *Edit1;  // "货品名称："

private:
    void openEmpty();
    StockFilters *m_filters;
};
