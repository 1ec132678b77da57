#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Production issue (bill type 7078): goods leave a warehouse for production
// for an in/out type with IOFLAG 0. "增加明细" takes lines from approved
// put-aways of the warehouse; Shift+F1 is the goods finder. Approving
// checks the stock of each goods against what the lines take together.
class Tfrm_DepotProduceINOUTT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotProduceINOUTT(QWidget *owner, int billId);
};
