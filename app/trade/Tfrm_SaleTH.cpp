/*
 * Sets up the sales return window through one descriptor handed to TradeCashBill. The descriptor
 * gives customer, return-warehouse and settlement lookups, refund edits, package-counted
 * sales-return lines and the picker of the customer's approved deliveries. Only the store option
 * is set; no stage for a warehouse check is named.
 */
#include "app/trade/Tfrm_SaleTH.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/Tfrm_SalTHSelect.h"
#include "app/trade/TradeBills.h"

namespace {

constexpr bill::Lookup kLookups[] = {
    bill::traderLookup(u"购买客户:", bill::kCustomerList, u"客户资料", u"1"),
    bill::warehouseLookup(u"退回仓库:"),
    bill::payModeLookup(u"结算方式:"),
};
constexpr auto kEdits = tradebill::cashEdits(u"本次退款:", u"欠客户款:");
constexpr auto kList = tradebill::cashListColumns(u"客户", u"退回仓库", u"本次退款", u"业务员");
constexpr auto kFind = tradebill::findFields(u"客户", tradebill::kCustomerNames, u"退回仓库", u"日期");

// The refund goes into PAYAMT, as cash does in the other cash bills, and an amount of zero or less
// is refused with its own text.
constexpr bill::Descriptor kSaleTH{
    .billType = btSaleTH,
    .masterColumns = tradebill::kCashBillColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = tradebill::kSalReturnLines,
    .quantity = bill::QuantityRule::Packages,
    .lineFields = bill::kSalLineFields,
    .edits = kEdits,
    .defaults = {bill::kInUseCustomer, bill::kInUsePayMode, bill::kInUseStore},
    .cash = {u"PAYAMT", u"本次退款不能小于等于0！", u"isIntSalTH"},
    .lineZeroFields = u"REFERQTY",
    .masterZeroFields = nullptr,
    .lineFromMaster = nullptr,
    .defaultPriceKind = 2,
    .find = kFind,
    .source = Tfrm_SalTHSelect,
    .printHeaderFields = u"单号;日期;客户;客户代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;结算方式;付款期限;"
                         u"本次退款;已结算金额;合计金额",
    .storeOption = tradebill::kStoreOption,
};

} // namespace

TARVO_REGISTER_BILL(kSaleTH)

Tfrm_SaleTH::Tfrm_SaleTH(QWidget *owner, int billId) : TradeCashBill(owner, kSaleTH)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_SaleTH)
