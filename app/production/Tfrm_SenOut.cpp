#include "app/production/Tfrm_SenOut.h"

#include "app/core/bases/OrderCompletion.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/OutsourcingBills.h"

namespace {

using namespace processingbill;

// "查找" offers every trader, as the receipt of contract processing does.
constexpr auto kLookups = receiptLookups(u"厂商:", bill::kVendorList, u"厂商资料", u"2", u"仓库:");
constexpr auto kList = receiptList(u"厂商名称");
// The remark offers the lines of "cust.ini" beside the program.
constexpr auto kLines = [] {
    auto all = receiptLines(u"重量", u"重量含数", u"余数", u"返回日期");
    for (bill::LineColumn &c : all)
        if (std::u16string_view(c.field) == u"REMARK") {
            c.kind = grid::ColumnKind::PickList;
            c.pickListFile = u"cust.ini";
        }
    return all;
}();
// No supplier box.
constexpr auto kFind = receiptFind<false>();

// Listed by number, newest first.
constexpr bill::Descriptor kSenOut = receipt({
    .billType = btSenOut,
    .listOrder = bill::kListOrder,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = kLines,
    .edits = kReceiptEdits,
    .stockShortText = u"]的库存不足不允许出库，不能进行核准操作！",
    .find = kFind,
    .printHeaderFields = u"单号;日期;厂商;厂商代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;合计金额",
    .storeOption = u"SenNotDepot",
});

} // namespace

TARVO_REGISTER_BILL(kSenOut)

Tfrm_SenOut::Tfrm_SenOut(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kSenOut)
{
    completion = new OrderCompletion(*this, processingbill::kCompletion);
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_SenOut)
