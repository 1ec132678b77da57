/*
 * Sets up the sales delivery window from a descriptor and one rule class. The descriptor ties
 * btSaleCH to customer, warehouse and settlement lookups, package quantities, the sales-order
 * picker and a price floor checked at approval. TradeCashBill also receives the NotAllowSalPirce
 * option name and the prompt for a temporarily set price. SaleCHRules works inside the approval's
 * own transaction, so its procedure calls are kept or undone together with the approval.
 */
#include "app/trade/Tfrm_SaleCH.h"

#include "app/core/bases/BillDocument.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/Tfrm_SaleOrderselect.h"
#include "app/trade/TradeBills.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Transaction.h"

namespace {

// Under PriceTrack "2" each line's price is recorded with the approval, so a
// refused approval records nothing.
class SaleCHRules final : public bill::Rules
{
public:
    // Only the first item of the PriceTrack option is compared. For any value other than "2" the
    // method returns before it reads or fetches a line.
    void withinApproval(BillDocument &doc, db::Transaction &tr) const override
    {
        if (bill::firstOf(doc.option(QStringLiteral("PriceTrack"))) != QLatin1String("2"))
            return;
        db::DataSet &lines = doc.lines();
        db::DataSet &master = doc.master();
        // All lines are fetched first so that rowCount covers the whole bill and not only the rows
        // read so far; without this, later lines would get no price record.
        lines.fetchAll();
        auto at = [&lines](int row, const char16_t *field) { return lines.value(row, lines.fieldIndex(field)); };
        // GETSALREPORT is called once per line with the goods, customer, bill date, bill id, item
        // number, price and quantity. For example, a bill with three lines makes three calls on
        // tr, all inside the approval's transaction.
        for (int row = 0; row < lines.rowCount(); ++row)
            tr.execute(QStringLiteral("execute procedure GETSALREPORT ?, ?, ?, ?, ?, ?, ?"),
                       {at(row, u"GOODSID"), master.value(u"TRADERID"), master.value(u"BILLDATE"),
                        master.value(u"BILLID"), at(row, u"ITEMNO"), at(row, u"SALPRICE"), at(row, u"SALQTY")});
    }
};
constexpr SaleCHRules kRules{};

constexpr bill::Lookup kLookups[] = {
    bill::traderLookup(u"购买客户:", bill::kCustomerList, u"客户资料", u"2"),
    bill::warehouseLookup(u"出货仓库:"),
    bill::payModeLookup(u"结算方式:"),
};
constexpr auto kEdits = tradebill::cashEdits(u"本次现收:", u"客户欠款:");
constexpr auto kList = tradebill::cashListColumns(u"客户", u"出货仓库", u"本次现收", u"业务员");
constexpr auto kFind = tradebill::findFields(u"客户", tradebill::kCustomerNames, u"出货仓库", u"销售日期");

// Deliveries default to price kind 2, as sales orders do, while the purchase bills here use 1.
// Both REFERQTY on lines and REFERAMT on the master are listed as zero fields.
constexpr bill::Descriptor kSaleCH{
    .billType = btSaleCH,
    .masterColumns = tradebill::kCashBillColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = tradebill::kSalLines,
    .quantity = bill::QuantityRule::Packages,
    .lineFields = bill::kSalLineFields,
    .edits = kEdits,
    .defaults = {bill::kInUseCustomer, bill::kInUsePayMode, bill::kInUseStore},
    .cash = {u"PAYAMT", u"本次现收不能小于等于0！", u"isIntSalCh"},
    .lineZeroFields = u"REFERQTY",
    .masterZeroFields = u"REFERAMT",
    .defaultPriceKind = 2,
    .noPriceText = u"单价不能为空",
    .stockShortText = u"]的库存不足不允许出库，不能进行核准操作！",
    .find = kFind,
    .source = Tfrm_SaleOrderselect,
    .lineMenu = {.trader = true},
    .printHeaderFields = u"单号;日期;客户;客户代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;结算方式;付款期限;"
                         u"本次现收;已结算金额;合计金额",
    // Approval checks the warehouse and its stock where stock is kept by
    // warehouse, then the reference prices.
    .storeOption = tradebill::kStoreOption,
    .storeNeeded = bill::Descriptor::StoreNeeded::AtApproval,
    // Operators other than administrators sell at the reference price or
    // above where the firm is of kind "1".
    .priceFloor = {bill::PriceFloor::When::Approve, u"不能核准。", u"1", true},
    .rules = &kRules,
};

} // namespace

TARVO_REGISTER_BILL(kSaleCH)

Tfrm_SaleCH::Tfrm_SaleCH(QWidget *owner, int billId)
    : TradeCashBill(owner, kSaleCH, u"NotAllowSalPirce", u"请输入临时指定的出货单价           ")
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_SaleCH)
