#pragma once

#include "app/core/bases/ReportQuery.h"
#include "app/core/bases/Tfrm_Baseabc.h"

class NullableDateEdit;
class QLineEdit;

// The movement journal "流水账查询": every stock movement line of approved
// bills (the view ALLDETAIL) on the list base, found through its own panel
// "查找区". It opens with "销售出货" chosen and the list closed; "查找"
// (Button1, also the find command and "查找……") lists the lines the filled
// conditions allow, values bound, writing no log row. The list is read
// only: the edit commands are hidden and a double click does nothing. A
// refused rights check ends the opening.
class Tfrm_repAllDetail : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    Tfrm_repAllDetail(QWidget *owner, int id);

    QGroupBox *GroupBox2; // "查找区"
    QComboBox *cbBilltype;
    QComboBox *cbDepot;
    NullableDateEdit *dtBill1, *dtBill2;
    QLineEdit *edCode, *edName, *edtbillcode1, *edtBillcode2, *edColor;
    QComboBox *dlDepet;             // department, keyed by DEPARTMENTID
    QComboBox *DBLookupComboboxEh2; // goods type, keyed by LCODE
    QPushButton *Button1;           // "查找"

    // The statement for what the panel holds now.
    [[nodiscard]] ReportQuery searchQuery() const;

    void InitWindow() override;
    void act_findExecute() override;
    void act_addExecute() override {}
    void act_EditExecute() override {}
    void Button1Click();

private:
    void buildPanel();
};
