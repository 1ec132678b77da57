/*
 * Builds the finished-goods-in window from the productionbill helpers, with in-types (IOFLAG 1)
 * and a read-only returned column titled 退库数.
 */
#include "app/production/Tfrm_DepotProductINOUT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/ProductionStockBills.h"

namespace {

using namespace productionbill;

constexpr auto kLookups = lookups(u"仓库", u"入库类型:", kInTypes);
constexpr auto kList = listColumns(u"入库类型", u"入库人");
constexpr auto kFind = rangeFind(u"入库类型：", kInTypeNames, u"品名：");
// The packages and per-package titles here are counts (件/包数, 单位含量), not weights as in the
// production put-away.
constexpr auto kLines = bill::withGoods({packages(u"件/包数"), perPackage(u"单位含量"), kLoose, bill::kUnitColumn,
                                         kQuantity, kPrice, kAmount, kRemark, returned(u"退库数")});

// Unlike the put-away, this window sets no list order of its own. It turns the goods search entry
// off, so lines come only from "增加明细".
constexpr bill::Descriptor kProductIn = descriptor({
    .billType = btProductIn,
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"入库部门",
    .employeeLabel = u"入库人",
    .lineColumns = kLines,
    .find = kFind,
    // Lines come from "增加明细" alone.
    .lineMenu = {.findGoods = bill::LineMenu::FindGoods::None},
    .printHeaderFields = kProductPrintHeader,
});

} // namespace

TARVO_REGISTER_BILL(kProductIn)

Tfrm_DepotProductINOUT::Tfrm_DepotProductINOUT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kProductIn)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotProductINOUT)
