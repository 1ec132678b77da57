#pragma once

#include "app/production/OutsourcingBills.h"

// "外发收货单单据选择": every line of the supplier's approved receipts back,
// on Shift+F1 of the return to the processor; a line added takes the
// quantity not yet returned.
inline constexpr bill::SourceLines Tfrm_SenINttSelect = outsourcing::returnableLines({
    .sourceType = btSenIn,
    .caption = u"外发收货单单据选择",
    .select = TARVO_PROCESSING_RETURNABLE_LINES(7045, "SEN_IN"),
    .missingParam = u"请选择厂商！",
    .viewText = u"查看外发收货单",
    .viewClass = u"Tfrm_SenIn",
    .viewCaption = u"外发收货单",
    .pickText = u"选择外发收货单……",
});
