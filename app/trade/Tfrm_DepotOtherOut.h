#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Other issue (bill type 23): goods leave a warehouse for a reason given
// by an in/out type with IOFLAG 0. Approving checks and posts the stock out.
class Tfrm_DepotOtherOut : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotOtherOut(QWidget *owner, int billId);
};
