#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Production put-away (bill type 7077): goods put away from production come
// into a warehouse for an in/out type with IOFLAG 1. A line's goods bring
// their texts alone: price and quantities stay empty until typed. The list
// shows the newest bill date first.
class Tfrm_DepotProduceINOUT : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotProduceINOUT(QWidget *owner, int billId);
};
