#pragma once

#include "app/masterdata/QuotationWindow.h"

// Sales quotation (bill type 7037): the prices quoted to one customer from
// an effective date on.
class Tfrm_SalePrice : public QuotationWindow
{
    Q_OBJECT
public:
    Tfrm_SalePrice(QWidget *owner, int billId);
};
