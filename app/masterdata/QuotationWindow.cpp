/*
 * Holds the quotation's header check and its window, which adds the termination commands to the
 * master-detail base.
 */
#include "app/masterdata/QuotationWindow.h"

#include "platform/db/DataSet.h"

bill::Outcome quotation::Rules::validate(BillDocument &document) const
{
    // A missing effective date refuses, naming EFFECTDATE as the field.
    if (document.master().isNull(u"EFFECTDATE"))
        return bill::Outcome::refused(QStringLiteral("生效日期不能为空,请填写!"), QStringLiteral("EFFECTDATE"));
    return bill::Outcome::done();
}

QuotationWindow::QuotationWindow(QWidget *owner, const bill::Descriptor &descriptor)
    : Tfrm_MasterDetail2(owner, descriptor)
{
    termination = new OrderCompletion(*this, quotation::kTermination);
}
