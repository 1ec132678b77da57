#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The stock in/out type dialog: name, code and "入库" or "出库" (a new type receives).
class Tfrm_IOtypeAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_IOtypeAddtion(QWidget *owner = nullptr, int id = 0);

    bool ValidateRecord() override;
    void DataAfterInsert(db::DataSet &dataSet) override;
};
