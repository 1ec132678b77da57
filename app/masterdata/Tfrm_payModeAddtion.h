#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The payment mode dialog. The name and code of a system mode (UPFLAG 1) are
// locked; its account and flags can change.
class Tfrm_payModeAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_payModeAddtion(QWidget *owner = nullptr, int id = 0);

    void DataBeforePost(db::DataSet &dataSet) override;
    void RefreshEditorStates() override;
};
