/*
 * Declares the department list window, built on Tfrm_Baseabc.
 */
#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "部门资料": the departments.
class Tfrm_departMent : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_departMent(QWidget *owner = nullptr, int id = 0);
};
