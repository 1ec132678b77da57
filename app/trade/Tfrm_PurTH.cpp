/*
 * Sets up the purchase return window by filling one descriptor and handing it to TradeCashBill.
 * The descriptor ties btPurTH to supplier, issuing-warehouse and settlement lookups, the cash and
 * unsettled edits, the buy-return line columns and the Tfrm_purTHselect picker. The constructor
 * only opens the requested bill through InitWindow.
 */
#include "app/trade/Tfrm_PurTH.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/Tfrm_purTHselect.h"
#include "app/trade/TradeBills.h"

namespace {

constexpr bill::Lookup kLookups[] = {
    bill::traderLookup(u"供应厂商:", bill::kVendorList, u"厂商资料", u"0"),
    bill::warehouseLookup(u"出货仓库:"),
    bill::payModeLookup(u"结算方式:"),
};
constexpr auto kEdits = tradebill::cashEdits(u"本次现收:", u"未结金额:");
constexpr auto kList = tradebill::cashListColumns(u"厂商", u"出货仓库", u"本次现收", u"采购员");
constexpr auto kFind = tradebill::findFields(u"厂商", tradebill::kVendorNames, u"出货仓库", u"退货日期");

// Quantities are entered as packages. PAYAMT holds the cash of this bill, and the cash entry
// carries a refusal text for amounts of zero or less. Unlike the sales return, this descriptor
// asks for the warehouse check at approval.
constexpr bill::Descriptor kPurTH{
    .billType = btPurTH,
    .masterColumns = tradebill::kCashBillColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .employeeLabel = u"采购员",
    .lineColumns = tradebill::kBuyReturnLines,
    .quantity = bill::QuantityRule::Packages,
    .edits = kEdits,
    .defaults = {bill::kInUseVendor, bill::kInUsePayMode, bill::kInUseStore},
    .cash = {u"PAYAMT", u"本次现收不能小于等于0！", u"isIntPurTh"},
    .lineZeroFields = u"REFERQTY",
    .masterZeroFields = nullptr,
    .lineFromMaster = nullptr,
    .defaultPriceKind = 1,
    .stockShortText = u"]的库存不足不允许出库，不能进行核准操作！",
    .find = kFind,
    .source = Tfrm_purTHselect,
    .printHeaderFields = u"单号;日期;供应商;供应商代码;地址;电话;仓库;部门;采购员;制单人;审核人;单据备注;结算方式;"
                         u"付款期限;本次现收;已结算金额;合计金额",
    // Approval checks the warehouse and its stock as the delivery does.
    .storeOption = tradebill::kStoreOption,
    .storeNeeded = bill::Descriptor::StoreNeeded::AtApproval,
};

} // namespace

TARVO_REGISTER_BILL(kPurTH)

Tfrm_PurTH::Tfrm_PurTH(QWidget *owner, int billId) : TradeCashBill(owner, kPurTH)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_PurTH)
