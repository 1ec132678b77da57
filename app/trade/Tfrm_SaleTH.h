#pragma once

#include "app/trade/TradeCashBill.h"

// Sales return (bill type 15, SAL_SELL kind 2): goods a customer brings back
// enter stock and the customer is owed the total less the cash refunded
// now. Lines come from the customer's approved deliveries or the goods
// finder; the database counts what is returned into the delivery lines.
class Tfrm_SaleTH : public TradeCashBill
{
    Q_OBJECT
public:
    Tfrm_SaleTH(QWidget *owner, int billId);
};
