#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "货品单位": the units of measure.
class Tfrm_BasUnit : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_BasUnit(QWidget *owner = nullptr, int id = 0);
};
