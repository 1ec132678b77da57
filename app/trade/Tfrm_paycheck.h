#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

class QLabel;
class QLineEdit;
class QMenu;
class FieldRules;

// Settlement of receivables and payables (bill type 63, "往来账核销"): open
// amounts settled against each other with no money moving. Its kind
// (BILLKIND, 1 to 6) decides the captions of its two traders (TRADERID,
// CTRADERID), whose bills and which set each grid names, whether the
// amounts of the first grid may be changed, and whether the second grid
// (kinds 5 and 6: the other side, whose sum must equal the first's) is
// used. The kinds' rules are the bill document's. Approving makes the database book the lines into REFERAMT, move
// the bills of a transfer or take the advance.
class Tfrm_paycheck : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_paycheck(QWidget *owner, int billId);

    enum TCheckKind : int {
        ckAdvanceVsReceivable = 1,
        ckAdvanceVsPayable,
        ckPayableTransfer,
        ckReceivableTransfer,
        ckReceivableVsPayable,
        ckPayableVsReceivable
    };

    db::DataSet *qryDetail2;    // the second grid's lines (DETAILKIND 1)
    grid::DataGrid *DBGridEh3;  // the second grid
    QLabel *lbAdvance;          // "预收款:" / "预付款:"
    QLineEdit *edtAdvance;      // the first trader's advance balance (SURAMT)
    QAction *MenuItem1;         // the second grid's "增加明细"
    QAction *MenuItem2;         // the second grid's "删除明细"

    void InitWindow(int billId) override;
    void ShowBillState() override;
    void act_addDetailExecute() override;
    void act_EditExecute() override;
    void MenuItem1Click();
    void MenuItem2Click();

    // The caption of the first (TRADERID) or the second (CTRADERID) trader box.
    [[nodiscard]] QString traderCaption(bool second) const;

protected:
    // Shift+Ins and Shift+Del in the second grid are its own entries'.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void DataAfterInsert() override;
    void DataAfterScroll() override;

private:
    [[nodiscard]] int kind() const;
    void kindChanged();
    void showAdvance();
    // The picker of the trader's open bills for the first or second grid.
    void pickBills(bool secondGrid, const db::Value &trader, bool payable);

    FieldRules *m_rules;
};
