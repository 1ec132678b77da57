/*
 * Sets up the purchase plan or order window from a static descriptor and registers both the
 * descriptor and the window class. The constructor attaches an order-completion helper and then
 * calls InitWindow. InitWindow reads the CompanyKind option before the base loads anything, so the
 * helper's whole-order mode is set before the bill is read. After loading, the same option sets
 * the window title and shows or hides the supplier and the order-only header fields.
 */
#include "app/trade/Tfrm_PurOrder.h"

#include <QLabel>

#include "app/core/bases/BillHeaderRules.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/bases/TradeApproval.h"
#include "app/trade/TradeBills.h"

namespace {

constexpr bill::Lookup kLookups[] = {
    {u"TRADERID", u"厂   商:", bill::kVendorList, u"Tfrm_companyaddtion", u"厂商资料", false, u"DEPARTMENTID;EMPID",
     nullptr, u"2"},
    bill::unshownPayModeLookup(),
};
constexpr auto kEdits = tradebill::orderEdits(u"合同号:");
constexpr bill::ListColumn kList[] = {
    {u"TRADERID", u"厂商", 120},
    {u"billcode", u"单号", 110, bill::Decimals::None, grid::FooterType::Count},
    {u"BILLDATE", u"下单日期", 80},
    {u"OPID", u"制单", 70},
    {u"CHECKORID", u"核准", 70},
    {u"DEPARTMENTID", u"部门", 80},
    {u"EMPID", u"业务员", 70},
    {u"REMARK", u"备注", 150},
};
constexpr auto kFind = tradebill::orderFindFields(u"厂商", tradebill::kVendorNames, u"收货日期", u"货物料号");

constexpr bill::Descriptor kPurOrder{
    .billType = btPurOrder,
    .masterColumns = u"a.*",
    .lookups = kLookups,
    .listColumns = kList,
    .employeeLabel = u"采购员",
    .lineColumns = tradebill::kPurOrderLines,
    .lineFields = tradebill::kOrderLineFields,
    .edits = kEdits,
    .defaults = {bill::kInUseVendor, bill::kInUsePayMode},
    .lineZeroFields = u"REFERQTY",
    .lineFromMaster = nullptr,
    .defaultPriceKind = 1,
    .find = kFind,
    // "增加明细" is the goods finder.
    .lineMenu = {.findGoods = bill::LineMenu::FindGoods::None},
    .printHeaderFields = u"单号;日期;供应商;供应商代码;地址;电话;仓库;部门;采购员;制单人;审核人;单据备注;送货地址;联系人;"
                         u"联系电话;合同号;合计金额",
};

} // namespace

TARVO_REGISTER_BILL(kPurOrder)

Tfrm_PurOrder::Tfrm_PurOrder(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kPurOrder)
{
    // The helper must exist before InitWindow runs, because InitWindow writes its
    // wholeOrderEntries straight away.
    completion = new OrderCompletion(*this);
    InitWindow(billId);
}

void Tfrm_PurOrder::InitWindow(int billId)
{
    // This is read before the base InitWindow so that wholeOrderEntries is already in place when
    // the bill loads. Any value other than "2" counts as a plan; for example, "1" gives the title
    // "采购计划单" and hides the supplier.
    CompanyKind = TradeApproval::option(QStringLiteral("CompanyKind"));
    const bool order = CompanyKind == QLatin1String("2");
    completion->wholeOrderEntries = order;
    Tfrm_MasterDetail2::InitWindow(billId);
    Label6->setText(order ? QStringLiteral("采购订购单") : QStringLiteral("采购计划单"));
    // For a plan, the same flag hides the supplier lookup and the CONTRACTNO, BILLTO and CLOSED
    // header fields.
    showLookup(u"TRADERID", order);
    for (const char *f : {"CONTRACTNO", "BILLTO", "CLOSED"})
        header().show(QString::fromLatin1(f), order);
}

TARVO_REGISTER_WINDOW(Tfrm_PurOrder)
