#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"
#include "platform/db/Value.h"

// "出纳账户": the cash and bank accounts.
class Tfrm_account : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_account(QWidget *owner = nullptr, int id = 0);

    void act_refExecute() override;

    // The text of the account type ISCASH: "银行", "现金" or "其他" for 0, 1, 2.
    static QString viewFDBISCASHGetText(const db::Value &isCash);

    db::DataSet *qryBanks; // the banks the bank columns name
};
