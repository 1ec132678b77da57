#pragma once

#include "app/production/MouldOrderWindow.h"

// Mould purchase order (bill type 7049): moulds ordered from a mould maker,
// each line due with its mould.
class Tfrm_ModPur : public MouldOrderWindow
{
    Q_OBJECT
public:
    Tfrm_ModPur(QWidget *owner, int billId);
};
