#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "操作组资料": the operator groups (code, name, remark).
class Tfrm_OpGroup : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_OpGroup(QWidget *owner = nullptr, int id = 0);
};
