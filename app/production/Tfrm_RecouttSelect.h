#pragma once

#include "app/production/ProcessingBills.h"

// "选择单据": every line of the customer's approved deliveries, on Shift+F1
// of the return; a line added takes the quantity not yet returned.
inline constexpr bill::SourceLines Tfrm_RecouttSelect = processingbill::returnableLines({
    .sourceType = btRecOut,
    .caption = u"选择单据",
    .select = TARVO_PROCESSING_RETURNABLE_LINES(7041, "REC_OUT"),
    .missingParam = u"请选择客户！",
    .viewText = u"查看接外加工送货单",
    .viewClass = u"Tfrm_RecOut",
    .viewCaption = u"产品接外加工送货单",
    .pickText = u"选择产品接外加工送货单……",
});
