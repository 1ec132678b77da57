#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

class OrderCompletion;

// Dispatch of outsourced processing (bill type 7043, SEN_OUT): goods sent
// to a processor, from the goods finder; where the warehouse counts, an
// approval checks its stock. Its approved lines not completed are what the
// receipts back pick; a dispatch marked complete cannot be unapproved.
class Tfrm_SenOut : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_SenOut(QWidget *owner, int billId);

    OrderCompletion *completion;
};
