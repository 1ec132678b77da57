/*
 * Builds the mould return window from the supplier lookups, a refund edit titled 本次退款 and the
 * return line columns. It has its own short-stock wording, and Tfrm_ModINttSelect picks the
 * receipt lines to return.
 */
#include "app/production/Tfrm_MODINT.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/Tfrm_ModINttSelect.h"

namespace {

using namespace outsourcing;

constexpr auto kLookups = supplierLookups(u"退货仓库:");
constexpr auto kEdits = mouldEdits(u"本次退款:");

constexpr bill::Descriptor kMODINT = mould({
    .billType = btModInT,
    .lookups = kLookups,
    .lineColumns = kMouldReturnLines,
    .edits = kEdits,
    .stockShortText = u"]的库存不足不允许出库，不能进行核准操作！",
    .source = Tfrm_ModINttSelect,
});

} // namespace

TARVO_REGISTER_BILL(kMODINT)

Tfrm_MODINT::Tfrm_MODINT(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kMODINT)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_MODINT)
