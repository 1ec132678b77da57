#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "员工类别": the employee types.
class Tfrm_EmpType : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_EmpType(QWidget *owner = nullptr, int id = 0);
};
