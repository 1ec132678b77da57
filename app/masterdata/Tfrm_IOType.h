#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"
#include "platform/db/Value.h"

// "出入库类型": the stock in/out types.
class Tfrm_IOType : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_IOType(QWidget *owner = nullptr, int id = 0);

    // The text of IOFLAG: "入库" for 1, "出库" for 0, nothing otherwise.
    static QString viewFDBIOFLAGGetText(const db::Value &ioFlag);
};
