/*
 * Defines and registers the return of contract processing, built like the delivery through cash()
 * with the same customer lookups, cash list and find. It differs in using returnLines and
 * Tfrm_RecouttSelect as its Shift+F1 source, and the constructor only calls InitWindow(billId).
 */
#include "app/production/Tfrm_RecOutT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/Tfrm_RecouttSelect.h"

namespace {

using namespace processingbill;

constexpr auto kLookups = cashLookups(u"客    户:", bill::kCustomerList, u"客户资料", u"1", u"入货仓库:");
constexpr auto kEdits = cashEdits(u"本次现收:");
constexpr auto kList = cashList(u"客户", u"本次现收");
constexpr auto kLines = returnLines(u"件/包数", u"单位含量", u"余数");
constexpr auto kFind = cashFind(u"客户:", tradebill::kCustomerNames);

// Unlike the delivery, this sets no stockShortText, so approval is given no stock-shortage message
// here.
constexpr bill::Descriptor kRecOutT = cash({
    .billType = btRecOutT,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = kLines,
    .edits = kEdits,
    .defaults = {bill::kInUseCustomer},
    .cash = {u"PAYAMT", u"本次现收不能小于等于0！", u"isIntRecOutt"},
    .find = kFind,
    .source = Tfrm_RecouttSelect,
    .printHeaderFields = u"单据类型;单号;日期;客户;客户代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;结算方式;"
                         u"付款期限;本次现收;已结算金额;合计金额",
    .storeOption = u"recNotDepot",
});

} // namespace

TARVO_REGISTER_BILL(kRecOutT)

Tfrm_RecOutT::Tfrm_RecOutT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kRecOutT)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_RecOutT)
