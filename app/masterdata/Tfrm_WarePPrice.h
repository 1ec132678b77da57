#pragma once

#include "app/masterdata/GoodsPriceList.h"

// The reference purchase price list: "参考进价" (PPRICE) of each goods, edited in the grid
// and written at "保存".
class Tfrm_WarePPrice : public GoodsPriceList
{
    Q_OBJECT
public:
    Tfrm_WarePPrice(QWidget *owner, int id);
};
