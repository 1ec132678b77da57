#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

class OrderCompletion;

// Purchase plan or order (bill type 2), by the option CompanyKind: "2" an
// order placed with a supplier (supplier, contract number, delivery
// address, completed mark and the whole-order completion shown), anything
// else an internal plan without them. It moves no stock; its approved lines
// not completed are what goods received pick.
class Tfrm_PurOrder : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_PurOrder(QWidget *owner, int billId);

    OrderCompletion *completion;
    QString CompanyKind;

    void InitWindow(int billId) override;
};
