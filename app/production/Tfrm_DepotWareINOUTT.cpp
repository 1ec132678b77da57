/*
 * Builds the material return window from in-types, with the warehouse labelled 退入仓库, weight-unit
 * lines without a returned column, and the requisition picker as its source.
 */
#include "app/production/Tfrm_DepotWareINOUTT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/Tfrm_DepotWareInOUTTselect.h"

namespace {

using namespace productionbill;

constexpr auto kLookups = lookups(u"退入仓库:", u"入库类型:", kInTypes);
constexpr auto kList = listColumns(u"入库类型", u"退料人");
constexpr auto kFind = rangeFind(u"入库类型：", kInTypeNames, u"品名：");
constexpr auto kLines = bill::withGoods({bill::kWeightUnitColumn, packages(u"重量"), perPackage(u"重量含数"), kLoose,
                                         bill::kUnitColumn, kQuantity, kPrice, kAmount, kRemark});

// The source is Tfrm_DepotWareInOUTTselect, whose pickText offers it as "从领料单中选取……". A picked line
// takes the requisition's open quantity as MODQTY, so its packages stay 0.
constexpr bill::Descriptor kWareBack = descriptor({
    .billType = btWareBack,
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"退料部门",
    .employeeLabel = u"退料人",
    .lineColumns = kLines,
    .find = kFind,
    .source = Tfrm_DepotWareInOUTTselect,
    .printHeaderFields = kWarePrintHeader,
});

} // namespace

TARVO_REGISTER_BILL(kWareBack)

Tfrm_DepotWareINOUTT::Tfrm_DepotWareINOUTT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kWareBack)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotWareINOUTT)
