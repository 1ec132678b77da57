#pragma once

#include "app/masterdata/GoodsPriceList.h"

// The reference sale price list: "参考销价" (SPRICE) of each goods, edited in the grid
// and written at "保存".
class Tfrm_WareProcedure : public GoodsPriceList
{
    Q_OBJECT
public:
    Tfrm_WareProcedure(QWidget *owner, int id);
};
