#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Mould receipt (bill type 7050, MOD_IN kind 1): moulds bought from a
// supplier received into a warehouse, from the goods finder; its approved
// lines are what the mould returns pick.
class Tfrm_MODIN : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_MODIN(QWidget *owner, int billId);
};
