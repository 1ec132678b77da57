#pragma once

#include "app/trade/PayBill.h"

// Receipt (bill type 62, "应收款单"): money received from a customer, on
// account or against its open deliveries, purchase returns, contract
// processing deliveries and outsourcing returns.
class Tfrm_payIn : public PayBill
{
    Q_OBJECT
public:
    Tfrm_payIn(QWidget *owner, int billId);
};
