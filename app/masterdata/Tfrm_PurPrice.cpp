/*
 * Declares the purchase price quotation as a bill descriptor assembled by quotation::descriptor.
 * The descriptor is registered as a bill, and the window class is registered as well. The
 * constructor only loads the bill it is given.
 */
#include "app/masterdata/Tfrm_PurPrice.h"

#include "app/core/kit/WindowClassRegistry.h"

namespace {

// The finder offers every trader: a customer may quote as a supplier.
constexpr bill::Lookup kTrader[] = {bill::traderLookup(u"厂   商:", bill::kVendorList, u"厂商资料", u"2")};
constexpr auto kList = quotation::listColumns(u"厂商名称");
// The find field offers vendors only (isVendor=1), while the trader lookup above offers every
// trader.
constexpr auto kFind = quotation::findFields(
    u"厂商", u"select name from bas_company where traderid>0 and closed=0 and isVendor=1 order by code");

constexpr bill::Descriptor kPurPrice = quotation::descriptor({
    .billType = btPurPrice,
    .lookups = kTrader,
    .listColumns = kList,
    .defaults = {bill::kInUseVendor},
    .find = kFind,
    .printHeaderFields = u"单号;日期;厂商;厂商代码;地址;电话;部门;采购员;制单人;审核人;单据备注;生效日期",
});

} // namespace

TARVO_REGISTER_BILL(kPurPrice)

Tfrm_PurPrice::Tfrm_PurPrice(QWidget *owner, int billId) : QuotationWindow(owner, kPurPrice)
{
    // The window loads the bill with the given id.
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_PurPrice)
