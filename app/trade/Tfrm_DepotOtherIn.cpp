/*
 * Describes the "other receipt" bill through the descriptor kOtherIn, assembled from the shared
 * stockbill helpers with receipt labels. The descriptor is registered as a bill; the window passes
 * it to Tfrm_MasterDetail2 and then opens billId with InitWindow.
 */
#include "app/trade/Tfrm_DepotOtherIn.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/bases/StockBills.h"

namespace {

// The type lookup offers only in/out types with IOFLAG 1. The find box's type choice below uses
// the same filter, so the two lists match.
constexpr const char16_t *kTypes = u"select IOTYPEID, NAME, CODE from BAS_IOTYPE where IOFLAG=1 order by CODE";
constexpr auto kLookups =
    stockbill::lookups(u"入库仓库:", u"IOTYPEID", u"入库类型:", kTypes, u"Tfrm_IOtypeAddtion", u"出入库类型");
constexpr auto kList = stockbill::listColumns(u"入库仓库", u"IOTYPEID", u"入库类型", u"入货部门");
constexpr auto kFind = stockbill::findFields(u"入库仓库", u"入库类型", stockbill::kTypeClause,
                                             u"select name from bas_iotype where ioflag=1", false);

constexpr bill::Descriptor kOtherIn{
    .billType = btOtherIn,
    .masterColumns = stockbill::kOtherColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"入货部门",
    .employeeLabel = u"仓管",
    .lineColumns = stockbill::kLines,
    .quantity = bill::QuantityRule::Packages,
    .find = kFind,
    .printHeaderFields = u"单号;日期;仓库;入库类型;部门;经手人;制单人;审核人;单据备注;合计金额",
};

} // namespace

TARVO_REGISTER_BILL(kOtherIn)

Tfrm_DepotOtherIn::Tfrm_DepotOtherIn(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kOtherIn)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotOtherIn)
