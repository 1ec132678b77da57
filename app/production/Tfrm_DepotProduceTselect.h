#pragma once

#include "app/production/ProductionStockBills.h"

// "生产入仓单选择": the open lines of the approved put-aways of the
// issue's warehouse, on "增加明细" of the production issue.
inline constexpr bill::SourceLines Tfrm_DepotProduceTselect = productionbill::sourceLines({
    .sourceType = btProduceIn,
    .caption = u"生产入仓单选择",
    .select = TARVO_PRODUCTION_SOURCE_SELECT(7077, "DEPOT_PRODUCEINOUT"),
    .viewText = u"查看生产入仓单",
    .viewClass = u"Tfrm_DepotProduceINOUT",
    .viewCaption = u"生产入仓单",
});
