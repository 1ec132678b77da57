#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Finished goods out (bill type 77): finished goods leave a warehouse for
// an in/out type with IOFLAG 0. Approving checks the stock of each goods
// against what the lines take together. Its lines come from the goods
// finder and name no finished-goods-in bill, so "查看成品入库单" opens that
// window unfiltered.
class Tfrm_DepotProductINOUTT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotProductINOUTT(QWidget *owner, int billId);
};
