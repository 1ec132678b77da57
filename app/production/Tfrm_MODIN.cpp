/*
 * Builds the mould receipt window from the outsourcing helpers: supplier lookups with the
 * warehouse labelled 入货仓库, and the mould receipt line columns. It sets no source picker.
 */
#include "app/production/Tfrm_MODIN.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/OutsourcingBills.h"

namespace {

using namespace outsourcing;

constexpr auto kLookups = supplierLookups(u"入货仓库:");

constexpr bill::Descriptor kMODIN = mould({
    .billType = btModIn,
    .lookups = kLookups,
    .lineColumns = kMouldReceiptLines,
});

} // namespace

TARVO_REGISTER_BILL(kMODIN)

Tfrm_MODIN::Tfrm_MODIN(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kMODIN)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_MODIN)
