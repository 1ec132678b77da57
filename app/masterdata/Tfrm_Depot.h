/*
 * Declares the warehouse list; its constructor ignores the id.
 */
#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "仓库资料": the warehouses.
class Tfrm_Depot : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_Depot(QWidget *owner = nullptr, int id = 0);
};
