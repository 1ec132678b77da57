/*
 * Describes the "other issue" bill to the shared master-detail machinery. Its lookups, list
 * columns, find fields, line rules and stock-shortage text go into one descriptor, which is
 * registered and handed to the Tfrm_MasterDetail2 base, so the window itself only loads the given
 * bill.
 */
#include "app/trade/Tfrm_DepotOtherOut.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/bases/StockBills.h"

namespace {

constexpr const char16_t *kTypes = u"select IOTYPEID, NAME, CODE from BAS_IOTYPE where IOFLAG=0 order by CODE";
constexpr auto kLookups =
    stockbill::lookups(u"出库仓库:", u"IOTYPEID", u"出库类型:", kTypes, u"Tfrm_IOtypeAddtion", u"出入库类型");
constexpr auto kList = stockbill::listColumns(u"出库仓库", u"IOTYPEID", u"出库类型", u"提货部门");
// The find filter's type names come from IOFLAG 0 rows only, the same types the lookup offers.
constexpr auto kFind = stockbill::findFields(u"出库仓库", u"出库类型", stockbill::kTypeClause,
                                             u"select name from bas_iotype where ioflag=0", true);

constexpr bill::Descriptor kOtherOut{
    .billType = btOtherOut,
    .masterColumns = stockbill::kOtherColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"提货部门",
    .employeeLabel = u"仓管",
    .lineColumns = stockbill::kLines,
    .quantity = bill::QuantityRule::Packages,
    .stockShortText = u"]的当前库存不足,不允许出库，不能进行核准操作！",
    .find = kFind,
    .printHeaderFields = u"单号;日期;仓库;出库类型;部门;经手人;制单人;审核人;单据备注;合计金额",
};

} // namespace

TARVO_REGISTER_BILL(kOtherOut)

Tfrm_DepotOtherOut::Tfrm_DepotOtherOut(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kOtherOut)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotOtherOut)
