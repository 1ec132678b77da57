/*
 * Declares the employee list; its constructor ignores the id.
 */
#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "员工资料": the employees.
class Tfrm_Employee : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_Employee(QWidget *owner = nullptr, int id = 0);
};
