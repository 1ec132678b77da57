/*
 * Describes the purchase receipt paid partly in cash to TradeCashBill: supplier, warehouse and
 * pay-mode lookups, cash edits and list columns, in-use defaults, the cash check on PAYAMT, and a
 * rule that gives new bills pay mode 11. Lines can be taken from source documents through
 * Tfrm_purOrderselect; pickSource decides by company kind whether they are filtered by supplier.
 */
#include "app/trade/Tfrm_PurJH.h"

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/Tfrm_purOrderselect.h"
#include "app/trade/TradeBills.h"
#include "platform/db/DataSet.h"

namespace {

// A new bill is paid by mode 11 whenever some payment mode is in use.
class PurJHRules final : public bill::Rules
{
public:
    void afterInsert(BillDocument &doc) const override
    {
        if (doc.defaultPayMode != 0)
            doc.master().setValue(u"PAYMETHODID", 11);
    }
};
constexpr PurJHRules kRules{};

// The supplier, warehouse and pay-mode lookups, in that order.
constexpr bill::Lookup kLookups[] = {
    bill::traderLookup(u"供应厂商:", bill::kVendorList, u"厂商资料", u"0"),
    bill::warehouseLookup(u"进货仓库:"),
    bill::payModeLookup(u"结算方式:"),
};
constexpr auto kEdits = tradebill::cashEdits(u"本次现付:", u"未结金额:");
constexpr auto kList = tradebill::cashListColumns(u"厂商", u"进货仓库", u"本次现付", u"采购员");
constexpr auto kFind = tradebill::findFields(u"厂商", tradebill::kVendorNames, u"出货仓库", u"日期");

constexpr bill::Descriptor kPurJH{
    .billType = btPurJH,
    .masterColumns = tradebill::kCashBillColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .employeeLabel = u"采购员",
    .lineColumns = tradebill::kBuyLines,
    .quantity = bill::QuantityRule::Packages,
    .edits = kEdits,
    .defaults = {bill::kInUseVendor, bill::kInUsePayMode, bill::kInUseStore},
    .cash = {u"PAYAMT", u"本次现付不能小于等于0！", u"isIntPurJh"},
    .lineZeroFields = u"REFERQTY",
    .masterZeroFields = nullptr,
    .lineFromMaster = nullptr,
    .defaultPriceKind = 1,
    .find = kFind,
    .source = Tfrm_purOrderselect,
    .printHeaderFields = u"单号;日期;供应商;供应商代码;地址;电话;仓库;部门;采购员;制单人;审核人;单据备注;结算方式;"
                         u"付款期限;本次现付;已结算金额;合计金额",
    .storeOption = tradebill::kStoreOption,
    .rules = &kRules,
};

} // namespace

TARVO_REGISTER_BILL(kPurJH)

Tfrm_PurJH::Tfrm_PurJH(QWidget *owner, int billId)
    : TradeCashBill(owner, kPurJH, u"NotAllowPurPirce", u"请输入临时指定的进货单价           ")
{
    InitWindow(billId);
}

// Purchase plans are the firm's own: their lines are offered whatever the
// supplier; orders only the supplier's.
void Tfrm_PurJH::pickSource()
{
    // A browsed bill is not being edited, so nothing is picked.
    if (qryMaster->state() == db::DataSet::State::Browse)
        return;
    // The detail set is opened so the picked lines have somewhere to go.
    if (!qryDetail->isActive())
        qryDetail->open();
    if (CompanyKind != QLatin1String("2"))
        return PickSourceLines({0, 0});
    const db::Value trader = qryMaster->value(u"TRADERID");
    // For company kind 2 a supplier must be chosen first; it filters both kinds of source.
    if (trader.isNull()) {
        AppMessageBox(QStringLiteral("请选择厂商！"));
        return;
    }
    PickSourceLines({trader, trader});
}

TARVO_REGISTER_WINDOW(Tfrm_PurJH)
