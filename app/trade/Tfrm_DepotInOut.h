#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Transfer between warehouses (bill type 26): goods leave the sending
// warehouse (STOREID) and enter the receiving one (INSTOREID). Approving
// checks the stock of the sending warehouse; the database moves it.
class Tfrm_DepotInOut : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotInOut(QWidget *owner, int billId);
};
