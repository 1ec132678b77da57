#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Material requisition (bill type 25): production takes materials out of a
// warehouse for an in/out type with IOFLAG 0. Approving checks the stock
// of each goods against what the lines take together, and posts it out.
class Tfrm_DepotWareINOUT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotWareINOUT(QWidget *owner, int billId);
};
