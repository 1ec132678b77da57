#pragma once

#include "app/production/MouldOrderWindow.h"

// Customer mould order (bill type 7048): a customer's order for the making
// of moulds, each line due with its mould and its sample board.
class Tfrm_Modorder : public MouldOrderWindow
{
    Q_OBJECT
public:
    Tfrm_Modorder(QWidget *owner, int billId);
};
