/*
 * Defines and registers the receipt back of outsourced processing through supplierCash(), with its
 * warehouse label, cash field and Tfrm_SenInSelect source; the constructor only calls
 * InitWindow(billId).
 */
#include "app/production/Tfrm_SenIn.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/Tfrm_SenInSelect.h"

namespace {

using namespace outsourcing;

constexpr auto kLookups = supplierLookups(u"入货仓库:");
// The weight-based line columns come from the contract-processing helpers.
constexpr auto kLines = processingbill::deliveryLines(u"重量", u"重量含数", u"余数", u"退回数量");

constexpr bill::Descriptor kSenIn = supplierCash({
    .billType = btSenIn,
    .lookups = kLookups,
    .lineColumns = kLines,
    .cash = {u"PAYAMT", u"本次现付不能小于等于0！", u"isIntSenIn"},
    .source = Tfrm_SenInSelect,
});

} // namespace

TARVO_REGISTER_BILL(kSenIn)

Tfrm_SenIn::Tfrm_SenIn(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kSenIn)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_SenIn)
