/*
 * Builds the finished-goods-out window from out-types, with an employee titled 领料人 and lines
 * without a returned column. kShortOfStock is the approval's short-stock wording after the goods
 * code.
 */
#include "app/production/Tfrm_DepotProductINOUTT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/ProductionStockBills.h"

namespace {

using namespace productionbill;

constexpr auto kLookups = lookups(u"仓库", u"出库类型:", kOutTypes);
constexpr auto kList = listColumns(u"出库类型", u"领料人");
constexpr auto kFind = rangeFind(u"出库类型：", kOutTypeNames, u"品名：");
constexpr auto kLines = bill::withGoods({packages(u"件/包数"), perPackage(u"单位含量"), kLoose, bill::kUnitColumn,
                                         kQuantity, kPrice, kAmount, kRemark});

// The source sets only the view entry and no picker select, so lines come from the goods finder.
// "查看成品入库单" opens the finished-goods-in window.
constexpr bill::Descriptor kProductOut = descriptor({
    .billType = btProductOut,
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"领料部门",
    .employeeLabel = u"领料人",
    .lineColumns = kLines,
    .stockShortText = kShortOfStock,
    .find = kFind,
    .source = {.viewText = u"查看成品入库单", .viewClass = u"Tfrm_DepotProductINOUT", .viewCaption = u"成品入库单"},
    .printHeaderFields = kProductPrintHeader,
});

} // namespace

TARVO_REGISTER_BILL(kProductOut)

Tfrm_DepotProductINOUTT::Tfrm_DepotProductINOUTT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kProductOut)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotProductINOUTT)
