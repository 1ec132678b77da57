#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Mould purchase order (bill type 7049): moulds ordered from a mould maker,
// each line due with its mould.
class Tfrm_ModPur : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_ModPur(QWidget *owner, int billId);
};
