#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "自定义选项": the option lists of sizes (规格), colours and goods names, one kind at a
// time, chosen in "更换选项类别".
class Tfrm_CustItem : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_CustItem(QWidget *owner = nullptr, int id = 0);

    void act_addExecute() override;
    void act_EditExecute() override;
    // Shows the kind chosen in dbcom; nothing when none is chosen.
    void dbcomChange();

    QComboBox *dbcom;
    QString Kind; // the kind shown, as decimal text
};
