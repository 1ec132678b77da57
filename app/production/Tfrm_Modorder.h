#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Customer mould order (bill type 7048): a customer's order for the making
// of moulds, each line due with its mould and its sample board.
class Tfrm_Modorder : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_Modorder(QWidget *owner, int billId);
};
