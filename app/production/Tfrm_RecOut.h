#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Delivery of contract processing (bill type 7041, REC_OUT kind 1): the
// processed goods go back to the customer, who owes the total less the cash
// received now. Lines come from the open lines of the customer's approved
// receipts (Shift+F1) or the goods finder; where the warehouse counts, an
// approval checks its stock.
class Tfrm_RecOut : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_RecOut(QWidget *owner, int billId);
};
