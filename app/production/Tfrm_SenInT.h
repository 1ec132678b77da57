#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Return to the processor (bill type 7046, SEN_IN kind 2): received goods
// sent back, from the lines of the supplier's approved receipts back
// (Shift+F1) or the goods finder; where the warehouse counts, an approval
// checks its stock.
class Tfrm_SenInT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_SenInT(QWidget *owner, int billId);
};
