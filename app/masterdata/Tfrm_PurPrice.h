#pragma once

#include "app/masterdata/QuotationWindow.h"

// Purchase quotation (bill type 7038): the prices a supplier quoted from an
// effective date on.
class Tfrm_PurPrice : public QuotationWindow
{
    Q_OBJECT
public:
    Tfrm_PurPrice(QWidget *owner, int billId);
};
