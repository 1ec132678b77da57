/*
 * Builds the production issue window from out-types (IOFLAG 0) for its lookup and find. Its lines
 * have no returned column, and it takes its source lines from the put-away picker.
 */
#include "app/production/Tfrm_DepotProduceINOUTT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/Tfrm_DepotProduceTselect.h"

namespace {

using namespace productionbill;

constexpr auto kLookups = lookups(u"仓库", u"出库类型:", kOutTypes);
constexpr auto kList = listColumns(u"出库类型", u"退库人");
constexpr auto kFind = rangeFind(u"出库类型：", kOutTypeNames, u"品名：");
constexpr auto kLines = bill::withGoods({packages(u"件/包数"), perPackage(u"单位含量"), kLoose, bill::kUnitColumn,
                                         kQuantity, kPrice, kAmount, kRemark});

// stockShortText is the wording put after "料号[" and the goods code when approval finds stock
// short. The source makes "增加明细" open Tfrm_DepotProduceTselect on the bill's warehouse.
constexpr bill::Descriptor kProduceOut = descriptor({
    .billType = btProduceOut,
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"退库部门",
    .employeeLabel = u"退库人",
    .lineColumns = kLines,
    .stockShortText = kStockShort,
    .find = kFind,
    .source = Tfrm_DepotProduceTselect,
    .printHeaderFields = kProductPrintHeader,
});

} // namespace

TARVO_REGISTER_BILL(kProduceOut)

Tfrm_DepotProduceINOUTT::Tfrm_DepotProduceINOUTT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kProduceOut)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotProduceINOUTT)
