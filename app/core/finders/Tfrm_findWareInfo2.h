#pragma once

#include "app/core/finders/GoodsListFinder.h"

// The simple goods finder of the opening stock: goods found by what their
// code, name, colour or size (规格) contain (in any letter case), or by
// type. Modal; the caller makes it, shows it and, when it ends with OK,
// takes currentGoods() (0: none).
class Tfrm_findWareInfo2 : public GoodsListFinder
{
    Q_OBJECT
public:
    explicit Tfrm_findWareInfo2(QWidget *parent = nullptr);
    ~Tfrm_findWareInfo2() override;

    QLineEdit *edtCode;
    QLineEdit *edtName;
    QLineEdit *edtColor;
    QLineEdit *edtSpecs;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // The chosen goods of an ended showing: GOODSID when it ended with OK
    // on a goods row, else 0.
    [[nodiscard]] int chosenGoods() const;

protected:
    void searchChanged() override;
};
