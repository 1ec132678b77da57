#pragma once

#include "app/trade/TradeCashBill.h"

// Sales delivery (bill type 14): goods delivered to a customer leave stock
// and the customer owes the total less the cash received now. Lines come
// from the goods finder or from open lines of approved sales orders.
// Approval checks the stock (CompanyKind "2") and, for operators other than
// administrators, the reference prices (CompanyKind "1"); under PriceTrack
// "2" it records the lines' prices in the approval's transaction.
class Tfrm_SaleCH : public TradeCashBill
{
    Q_OBJECT
public:
    Tfrm_SaleCH(QWidget *owner, int billId);
};
