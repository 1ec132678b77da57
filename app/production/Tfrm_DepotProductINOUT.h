#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Finished goods in (bill type 76): finished goods come into a warehouse
// for an in/out type with IOFLAG 1. Lines come from "增加明细" alone: the
// goods search entry of the lines' menu is not offered.
class Tfrm_DepotProductINOUT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotProductINOUT(QWidget *owner, int billId);
};
