#pragma once

#include "app/production/OutsourcingBills.h"

// "模具退货单单据选择": every line of the supplier's approved mould receipts,
// on "增加明细" of the mould return; a line added takes the quantity not yet
// returned as its (typed) quantity.
inline constexpr bill::SourceLines Tfrm_ModINttSelect = [] {
    bill::SourceLines s = outsourcing::returnableLines({
        .sourceType = btModIn,
        .caption = u"模具退货单单据选择",
        .select = TARVO_PROCESSING_RETURNABLE_LINES(7050, "MOD_IN"),
        .missingParam = u"请选择厂商！",
        .viewText = u"查看模具进货单",
        .viewClass = u"Tfrm_MODIN",
        .viewCaption = u"模具进货单",
    });
    s.copies = u"QUANTITY=LEFTQTY;PRICE=PRICE";
    return s;
}();
