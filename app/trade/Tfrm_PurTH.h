#pragma once

#include "app/trade/TradeCashBill.h"

// Purchase return (bill type 5, PUR_BUY kind 2): goods sent back to a
// supplier leave stock and the supplier owes the total less the cash
// received now. Lines come from the supplier's approved goods received or
// the goods finder. Approval checks the stock as the delivery does.
class Tfrm_PurTH : public TradeCashBill
{
    Q_OBJECT
public:
    Tfrm_PurTH(QWidget *owner, int billId);
};
