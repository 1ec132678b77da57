#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

class OrderCompletion;

// Receipt of contract processing (bill type 7039, REC_IN): the goods a
// customer hands over to be worked on, from the goods finder. Its approved
// lines not completed are what deliveries pick; a receipt marked complete
// cannot be unapproved. "多客户打印" previews several receipts at once.
class Tfrm_RecIn : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_RecIn(QWidget *owner, int billId);

    OrderCompletion *completion;
    QAction *act_dynamic; // "多客户打印"

    void act_dynamicExecute();
};
