/*
 * Builds the material requisition window. It is the only window here that uses beginningFind, so
 * the goods code and the bill number match at their start rather than as ranges.
 */
#include "app/production/Tfrm_DepotWareINOUT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/ProductionStockBills.h"

namespace {

using namespace productionbill;

constexpr auto kLookups = lookups(u"领料仓库:", u"出库类型:", kOutTypes);
constexpr auto kList = listColumns(u"出库类型", u"领料人");
constexpr auto kFind = beginningFind(u"出库类型：", kOutTypeNames, u"货物：");
// The weight unit column leads the goods columns. REFERQTY, titled 退料数量, shows how much returns
// have taken back, and the print header names the employee 领料人.
constexpr auto kLines = bill::withGoods({bill::kWeightUnitColumn, packages(u"重量"), perPackage(u"重量含数"), kLoose,
                                         bill::kUnitColumn, kQuantity, kPrice, kAmount, kRemark,
                                         returned(u"退料数量")});

constexpr bill::Descriptor kWareOut = descriptor({
    .billType = btWareOut,
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"车间",
    .employeeLabel = u"领料人",
    .lineColumns = kLines,
    .stockShortText = kShortOfStock,
    .find = kFind,
    .printHeaderFields = kWarePrintHeader,
});

} // namespace

TARVO_REGISTER_BILL(kWareOut)

Tfrm_DepotWareINOUT::Tfrm_DepotWareINOUT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kWareOut)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotWareINOUT)
