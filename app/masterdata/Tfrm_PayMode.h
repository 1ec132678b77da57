#pragma once

#include "app/masterdata/SystemRowsList.h"

// "结算方式": the payment modes; the system's own (UPFLAG 1) cannot be deleted.
class Tfrm_PayMode : public SystemRowsList
{
    Q_OBJECT
public:
    explicit Tfrm_PayMode(QWidget *owner = nullptr, int id = 0);

    void act_refExecute() override;

    db::DataSet *qryAccounts; // the accounts the "默认账户" column names
};
