#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Mould return (bill type 7051, MOD_IN kind 2): moulds sent back to the
// supplier, from the lines of his approved mould receipts ("增加明细") or
// the goods finder (Shift+F1); an approval checks the warehouse's stock.
class Tfrm_MODINT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_MODINT(QWidget *owner, int billId);
};
