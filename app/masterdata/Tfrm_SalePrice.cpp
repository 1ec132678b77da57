/*
 * Sets up the sales quotation window from one constant descriptor: a customer lookup, a
 * customer-name list column, a customer find field, a default and the printed header fields. The
 * descriptor is registered, and the constructor passes it to QuotationWindow and then calls
 * InitWindow with the bill id.
 */
#include "app/masterdata/Tfrm_SalePrice.h"

#include "app/core/kit/WindowClassRegistry.h"

namespace {

constexpr bill::Lookup kTrader[] = {bill::traderLookup(u"客   户:", bill::kCustomerList, u"客户资料", u"1")};
constexpr auto kList = quotation::listColumns(u"客户名称");
// The find field offers the names of companies with a traderid above zero that are not closed and
// are flagged as clients, in code order.
constexpr auto kFind = quotation::findFields(
    u"客户", u"select name from bas_company where traderid>0 and closed=0 and isclient=1 order by code");

constexpr bill::Descriptor kSalePrice = quotation::descriptor({
    .billType = btSalePrice,
    .lookups = kTrader,
    .listColumns = kList,
    .defaults = {bill::kInUseCustomer},
    .find = kFind,
    .printHeaderFields = u"单号;日期;客户;客户代码;地址;电话;部门;业务员;制单人;审核人;单据备注;生效日期",
});

} // namespace

TARVO_REGISTER_BILL(kSalePrice)

Tfrm_SalePrice::Tfrm_SalePrice(QWidget *owner, int billId) : QuotationWindow(owner, kSalePrice)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_SalePrice)
