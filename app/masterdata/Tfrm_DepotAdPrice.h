#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Stock cost adjustment (bill type 31): new unit costs for goods held in one
// warehouse, under an adjustment document number. It moves no goods;
// approving makes each line's price the goods' cost there, unapproving takes
// it back (the database does both).
class Tfrm_DepotAdPrice : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotAdPrice(QWidget *owner, int billId);
};
