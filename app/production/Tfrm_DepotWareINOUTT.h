#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Material return (bill type 35): left-over materials come back into a
// warehouse for an in/out type with IOFLAG 1. Lines come from the goods
// finder or, on Shift+F1, from the open lines of approved requisitions,
// whose returned quantity the database raises when the return is approved.
class Tfrm_DepotWareINOUTT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotWareINOUTT(QWidget *owner, int billId);
};
