#pragma once

#include "app/production/OutsourcingBills.h"

// " 外发出货单单据选择": the open lines of the supplier's approved dispatches,
// on Shift+F1 of the receipt back; the three boxes give the line's quantity.
inline constexpr bill::SourceLines Tfrm_SenInSelect = outsourcing::openLines({
    .sourceType = btSenOut,
    .caption = u" 外发出货单单据选择",
    .select = TARVO_PROCESSING_OPEN_LINES(7043, "SEN_OUT"),
    .missingParam = u"请选择厂商！",
    .boxes = outsourcing::kWeightBoxes,
    .viewText = u"查看外发出货单",
    .viewClass = u"Tfrm_SenOut",
    .viewCaption = u"外发出货单",
    .pickText = u"选择外发出货单……",
});
