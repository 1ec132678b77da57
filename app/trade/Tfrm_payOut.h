#pragma once

#include "app/trade/PayBill.h"

// Payment (bill type 61, "应付款单"): money paid to a supplier, on account
// or against its open goods received, sales returns, contract processing
// returns and outsourced receipts.
class Tfrm_payOut : public PayBill
{
    Q_OBJECT
public:
    Tfrm_payOut(QWidget *owner, int billId);
};
