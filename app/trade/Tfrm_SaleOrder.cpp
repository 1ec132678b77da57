/*
 * Sets up the sales order window: a descriptor, a rule that stops a completed order from being
 * unapproved, and a multi-customer print action. The constructor first creates the
 * order-completion helper. It then adds "多客户打印" to the print menu and turns on multi-row selection
 * in the list grid so that several orders can be marked. Only after that does it call InitWindow.
 * The action passes the marked orders to printMarkedBills with the SALORDERREPORT report and this
 * window's bill type.
 */
#include "app/trade/Tfrm_SaleOrder.h"

#include <QAction>
#include <QMenu>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/MarkedBillsPrint.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/TradeBills.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

namespace {

// A completed order cannot be unapproved (the bill was re-read before; the
// database refuses it as well).
class SaleOrderRules final : public bill::Rules
{
public:
    // CLOSED is read as an integer, so a null or any value other than 1 lets the unapproval go on.
    // Only 1 refuses it, with the message telling the user to un-complete the order first.
    bill::Outcome beforeUnapprove(BillDocument &doc) const override
    {
        if (doc.master().value(u"CLOSED").toInt() != 1)
            return bill::Outcome::done();
        return bill::Outcome::refused(
            QStringLiteral("本订单已经完成，不能对此订单正行反核准，如需反核准，请先反完成此订单。"));
    }
};
constexpr SaleOrderRules kRules{};

constexpr bill::Lookup kLookups[] = {
    bill::traderLookup(u"客   户:", bill::kCustomerList, u"客户资料", u"2"),
    bill::unshownPayModeLookup(),
};
constexpr auto kEdits = tradebill::orderEdits(u"客户订单号:");
constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, bill::Decimals::None, grid::FooterType::Count},
    {u"TRADERID", u"客户名称", 120},
    {u"BILLDATE", u"下单日期", 80},
    {u"CHECKORID", u"核准", 70},
    {u"OPID", u"制单", 70},
    {u"PAYMETHODID", u"付款方式", 70},
    {u"DEPARTMENTID", u"部门", 80},
    {u"EMPID", u"业务员", 70},
    {u"CONTRACTNO", u"客户订单号", 90},
    {u"BILLTO", u"送货地址", 120},
    {u"AMOUNT", u"订单总额", 90, bill::Decimals::Amount, grid::FooterType::Sum},
    {u"CLOSED", u"完成", 40},
    {u"REMARK", u"备注", 150},
};
constexpr auto kFind = tradebill::orderFindFields(u"客户", tradebill::kCustomerNames, u"出货日期", u"料号");

// The price floor is checked when saving, and with fewer arguments than the delivery's
// approval-time floor. The extra line column shows the reference price beside each line, so the
// value it is compared against is visible.
constexpr bill::Descriptor kSaleOrder{
    .billType = btSaleOrder,
    .masterColumns = u"a.*",
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = tradebill::kSaleOrderLines,
    .lineFields = tradebill::kOrderLineFields,
    .edits = kEdits,
    .defaults = {bill::kInUseCustomer, bill::kInUsePayMode},
    .lineZeroFields = u"REFERQTY",
    .lineFromMaster = nullptr,
    .defaultPriceKind = 2,
    .find = kFind,
    // "增加明细" is the goods finder.
    .lineMenu = {.findGoods = bill::LineMenu::FindGoods::None},
    .printHeaderFields = u"单号;日期;客户;客户代码;地址;电话;部门;业务员;制单人;审核人;单据备注;送货地址;联系人;联系电话;"
                         u"客户订单号;合计金额",
    // Every operator, administrators too, orders at the goods' reference
    // sale price or above; nothing is saved otherwise.
    .priceFloor = {bill::PriceFloor::When::Save, u"不能下单。"},
    .lineExtraColumns = tradebill::kReferencePriceColumn,
    .rules = &kRules,
};

} // namespace

TARVO_REGISTER_BILL(kSaleOrder)

Tfrm_SaleOrder::Tfrm_SaleOrder(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kSaleOrder)
{
    // This is created before InitWindow so that it is already attached when the bill loads.
    completion = new OrderCompletion(*this);
    act_dynamicPrint = MakeWindowAction(this, QStringLiteral("多客户打印"), {}, "act_dynamicPrint");
    printMenu->addAction(act_dynamicPrint);
    onCommand(act_dynamicPrint, &QAction::triggered, [this] { act_dynamicPrintExecute(); });
    // Multi-select must be on for the print action, because printMarkedBills works from the orders
    // marked in this list.
    DBGridEh2->setMultiSelect(true);
    InitWindow(billId);
}

// The orders chosen in the list, previewed together grouped by customer,
// bill number and line.
void Tfrm_SaleOrder::act_dynamicPrintExecute() { printMarkedBills(*this, QStringLiteral("SALORDERREPORT"), BillType); }

TARVO_REGISTER_WINDOW(Tfrm_SaleOrder)
