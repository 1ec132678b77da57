/*
 * Defines and registers the return to the processor through supplierCash(), with return-style
 * weight lines, a stock-shortage message for approval and Tfrm_SenINttSelect as its Shift+F1
 * source; the constructor only calls InitWindow(billId).
 */
#include "app/production/Tfrm_SenInT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/Tfrm_SenINttSelect.h"

namespace {

using namespace outsourcing;

constexpr auto kLookups = supplierLookups(u"退货仓库:");
constexpr auto kLines = processingbill::returnLines(u"重量", u"重量含数", u"余数");

constexpr bill::Descriptor kSenInT = supplierCash({
    .billType = btSenInT,
    .lookups = kLookups,
    .lineColumns = kLines,
    .cash = {u"PAYAMT", u"本次现付不能小于等于0！", u"isIntSenInt"},
    .stockShortText = u"]的库存不足不允许出库，不能进行核准操作！",
    .source = Tfrm_SenINttSelect,
});

} // namespace

TARVO_REGISTER_BILL(kSenInT)

Tfrm_SenInT::Tfrm_SenInT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kSenInT)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_SenInT)
