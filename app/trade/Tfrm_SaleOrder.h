#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

class OrderCompletion;

// Sales order (bill type 12): what a customer ordered. It moves no stock;
// its approved lines not completed are what deliveries pick. A price below
// the goods' reference sale price cannot be ordered; a completed order
// cannot be unapproved. "多客户打印" previews several orders at once.
class Tfrm_SaleOrder : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_SaleOrder(QWidget *owner, int billId);

    OrderCompletion *completion;
    QAction *act_dynamicPrint; // "多客户打印"

    void act_dynamicPrintExecute();
};
