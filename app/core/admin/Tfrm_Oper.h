#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "操作员资料": the operators of the account set. The list shows the two
// ranges as their texts and never a password: the price password column only
// tells whether one is set. The administrator cannot be deleted.
class Tfrm_Oper : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_Oper(QWidget *owner = nullptr, int id = 0);

    void act_deleteExecute() override;
};
