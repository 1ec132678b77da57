#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The cash or bank account dialog: the bank is chosen only for a bank account,
// and the account type must be chosen before anything is saved.
class Tfrm_accountAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_accountAddtion(QWidget *owner = nullptr, int id = 0);

    bool ValidateRecord() override;
    void DataBeforePost(db::DataSet &dataSet) override;
    void RefreshEditorStates() override;

    // A click in "账户类型": the bank lookup is for bank accounts only;
    // choosing cash or other empties the bank.
    void cxDbClick();

    QLineEdit *edtBankAccount; // the chosen bank's account number, shown only
};
