#pragma once

#include "app/production/ProcessingBills.h"

namespace processingbill {
inline constexpr auto kPackageBoxes = boxes(u"件/包数：", u"单位含数：", u"余数：");
}

// "选择来料加工收货单": the open lines of the customer's approved receipts,
// on Shift+F1 of the delivery; the three boxes give the line's quantity.
inline constexpr bill::SourceLines Tfrm_RecOutselect = processingbill::openLines({
    .sourceType = btRecIn,
    .caption = u"选择来料加工收货单",
    .select = TARVO_PROCESSING_OPEN_LINES(7039, "REC_IN"),
    .missingParam = u"请选择客户！",
    .boxes = processingbill::kPackageBoxes,
    .viewText = u"查看接外加工收货",
    .viewClass = u"Tfrm_RecIn",
    .viewCaption = u"产品接外加工收货单",
    .pickText = u"选择产品接外加工收货单……",
});
