#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Return of contract processing (bill type 7042, REC_OUT kind 2): processed
// goods the customer sends back, credited less the cash paid back now.
// Lines come from the customer's approved deliveries (Shift+F1) or the
// goods finder; the database counts what is returned into the delivery
// lines.
class Tfrm_RecOutT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_RecOutT(QWidget *owner, int billId);
};
