#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

class QLineEdit;
class QPushButton;

// The opening row of one goods in one warehouse: quantity, cost price and
// amount, and for goods costed by specific identification (cost method 2)
// the batch and its dates. The dialog fills the ledger columns of the row
// (key, bill id and type, date, item number, balances) before it is saved
// through the opening-stock list's data set. Warehouse and goods are chosen
// only on a new row.
class Tfrm_InitDepotAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_InitDepotAddtion(QWidget *owner = nullptr, int id = 0);

    bool ValidateRecord() override;
    void DataAfterInsert(db::DataSet &dataSet) override;
    void RefreshEditorStates() override;
    void saveNewClick() override;

    // "查找货品": the simple goods finder chooses the row's goods.
    void findGoods();
    // The quantity was left: the price is proposed from the purchase price
    // list of the goods.
    void quantityExit();

    QPushButton *btnFindGoods;
    QLineEdit *edtSpecs;
    QLineEdit *edtColor;
    QLineEdit *edtUnit;
    QLineEdit *edtCostName;
    QLineEdit *edtPerNum;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The goods' cost method as the database has it; 0 for none.
    [[nodiscard]] int costMethod() const;
    // Fills the ledger columns; false (after a message) when the row may
    // not be saved.
    bool fillLedgerColumns(int method);
    // The amount is quantity x price whenever both are given.
    void amountFromQuantity();

    quint16 m_lastDepot = 0; // the warehouse of the last "保存新增&N", 0 none
};
