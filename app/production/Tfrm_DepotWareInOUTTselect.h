#pragma once

#include "app/production/ProductionStockBills.h"

// "生产领料单选择": the open lines of the approved requisitions of the
// return's warehouse, on Shift+F1 of the return.
inline constexpr bill::SourceLines Tfrm_DepotWareInOUTTselect = productionbill::sourceLines({
    .sourceType = btWareOut,
    .caption = u"生产领料单选择",
    .select = TARVO_PRODUCTION_SOURCE_SELECT(25, "DEPOT_WAREINOUT"),
    .viewText = u"查看生产领料单",
    .viewClass = u"Tfrm_DepotWareINOUT",
    .viewCaption = u"生产领料单",
    .pickText = u"从领料单中选取……",
});
