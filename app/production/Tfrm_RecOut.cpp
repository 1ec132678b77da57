/*
 * Defines and registers the delivery of contract processing through cash(). It has customer
 * lookups that default to a customer in use, a PAYAMT cash field refused when zero or below, and a
 * stock-shortage message for approval. Tfrm_RecOutselect is its Shift+F1 line source, and the
 * constructor only calls InitWindow(billId).
 */
#include "app/production/Tfrm_RecOut.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/Tfrm_RecOutselect.h"

namespace {

using namespace processingbill;

constexpr auto kLookups = cashLookups(u"客    户:", bill::kCustomerList, u"客户资料", u"1", u"出货仓库:");
constexpr auto kEdits = cashEdits(u"本次现收:");
constexpr auto kList = cashList(u"客户", u"本次现收");
// The fourth label heads the returned-quantity column, which the return bills count into.
constexpr auto kLines = deliveryLines(u"件/包数", u"单位含量", u"余数", u"退货数量");
constexpr auto kFind = cashFind(u"客户:", tradebill::kCustomerNames);

constexpr bill::Descriptor kRecOut = cash({
    .billType = btRecOut,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = kLines,
    .edits = kEdits,
    .defaults = {bill::kInUseCustomer},
    .cash = {u"PAYAMT", u"本次现收不能小于等于0！", u"isIntRecOut"},
    .stockShortText = u"]的库存不足不允许出库，不能进行核准操作！",
    .find = kFind,
    .source = Tfrm_RecOutselect,
    .printHeaderFields = u"单据类型;单号;日期;客户;客户代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;结算方式;"
                         u"付款期限;本次现收;已结算金额;合计金额",
    .storeOption = u"recNotDepot",
});

} // namespace

TARVO_REGISTER_BILL(kRecOut)

Tfrm_RecOut::Tfrm_RecOut(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kRecOut)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_RecOut)
