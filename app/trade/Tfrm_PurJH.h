#pragma once

#include "app/trade/TradeCashBill.h"

// Goods received (bill type 4): goods bought from a supplier enter stock and
// the supplier is owed the total less the cash paid now. Quantities by
// weight. Lines come from the goods finder or from open lines of approved
// purchase plans or orders: of the supplier under CompanyKind "2", of all
// suppliers otherwise. A new bill is paid by mode 11 whenever some payment
// mode is in use.
class Tfrm_PurJH : public TradeCashBill
{
    Q_OBJECT
public:
    Tfrm_PurJH(QWidget *owner, int billId);

    void pickSource() override;
};
