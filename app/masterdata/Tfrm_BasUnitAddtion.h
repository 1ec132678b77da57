#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The unit dialog: the name and three flags.
class Tfrm_BasUnitAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_BasUnitAddtion(QWidget *owner = nullptr, int id = 0);

    // A new row is not stopped unless the operator ticked it.
    void DataBeforePost(db::DataSet &dataSet) override;
};
