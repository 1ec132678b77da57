#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Receipt back of outsourced processing (bill type 7045, SEN_IN kind 1):
// the processed goods come back from the processor, who is owed the total
// less the cash paid now. Lines come from the open lines of the supplier's
// approved dispatches (Shift+F1) or the goods finder.
class Tfrm_SenIn : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_SenIn(QWidget *owner, int billId);
};
