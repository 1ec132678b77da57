/*
 * Builds the production put-away window from one constant descriptor made of the productionbill
 * helpers. The constructor hands that descriptor to Tfrm_MasterDetail2 before loading the bill,
 * and the two macros register the bill and the window.
 */
#include "app/production/Tfrm_DepotProduceINOUT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/ProductionStockBills.h"

namespace {

using namespace productionbill;

constexpr auto kLookups = lookups(u"仓库", u"入库类型:", kInTypes);
constexpr auto kList = listColumns(u"入库类型", u"入库人");
constexpr auto kFind = rangeFind(u"入库类型：", kInTypeNames, u"品名：");
// The three quantity parts carry weight titles here. The trailing REFERQTY column is read-only
// and, because descriptor presets it among the line zero fields, it is written 0.
constexpr auto kLines = bill::withGoods({packages(u"重量"), perPackage(u"重量含数"), kLoose, bill::kUnitColumn,
                                         kQuantity, kPrice, kAmount, kRemark, returned(u"退库数")});

constexpr bill::Descriptor kProduceIn = descriptor({
    .billType = btProduceIn,
    .listOrder = u" order by billdate Desc,billcode desc",
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"入库部门",
    .employeeLabel = u"入库人",
    .lineColumns = kLines,
    .goodsTextsOnly = true,
    .find = kFind,
    .printHeaderFields = kProductPrintHeader,
});

} // namespace

TARVO_REGISTER_BILL(kProduceIn)

Tfrm_DepotProduceINOUT::Tfrm_DepotProduceINOUT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kProduceIn)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotProduceINOUT)
