#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Other receipt (bill type 22): goods enter a warehouse for a reason given
// by an in/out type with IOFLAG 1. Approving posts the stock in.
class Tfrm_DepotOtherIn : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotOtherIn(QWidget *owner, int billId);
};
