/*
 * Defines and registers the receipt of contract processing: a bill descriptor built from the
 * processingbill helpers, with customer lookups and a goods-finder search, and the window class.
 * The constructor hangs an OrderCompletion on the window, adds a multi-customer print action to
 * the print menu and lets the list grid mark several rows. It calls InitWindow(billId) last, once
 * all of these are in place.
 */
#include "app/production/Tfrm_RecIn.h"

#include <QAction>
#include <QMenu>

#include "app/core/bases/MarkedBillsPrint.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/ProcessingBills.h"
#include "platform/grid/DataGrid.h"

namespace {

using namespace processingbill;

// The customers' drop-down: number, then name.
constexpr auto kLookups = [] {
    // The lambda copies what receiptLookups builds, so one entry can be changed while kLookups
    // stays constexpr.
    auto all = receiptLookups(u"客户:", bill::kCustomerList, u"客户资料", u"2", u"仓库:");
    // Only the first lookup's drop-down columns change; every other entry keeps what
    // receiptLookups built.
    all[0].dropDown = u"CODE=编号;NAME=名称";
    return all;
}();
constexpr auto kList = receiptList(u"客户名称");
constexpr auto kLines = receiptLines(u"重量", u"重量含数", u"余数", u"出货日期");
constexpr auto kFind = receiptFind(u"客户:");

constexpr bill::Descriptor kRecIn = receipt({
    .billType = btRecIn,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = kLines,
    .edits = kReceiptEdits,
    .find = kFind,
    .printHeaderFields = u"单号;日期;客户;客户代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;合计金额",
    .storeOption = u"RecNotDepot",
});

} // namespace

TARVO_REGISTER_BILL(kRecIn)

Tfrm_RecIn::Tfrm_RecIn(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kRecIn)
{
    completion = new OrderCompletion(*this, processingbill::kCompletion);
    act_dynamic = MakeWindowAction(this, QStringLiteral("多客户打印"), {}, "act_dynamic");
    printMenu->addAction(act_dynamic);
    onCommand(act_dynamic, &QAction::triggered, [this] { act_dynamicExecute(); });
    // Marking several rows is how more than one receipt reaches act_dynamicExecute.
    DBGridEh2->setMultiSelect(true);
    InitWindow(billId);
}

// The receipts marked in the list, previewed together by customer, bill
// number and line.
void Tfrm_RecIn::act_dynamicExecute() { printMarkedBills(*this, QStringLiteral("RECINREPORT"), BillType); }

TARVO_REGISTER_WINDOW(Tfrm_RecIn)
