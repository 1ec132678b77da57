#include "app/masterdata/QuotationWindow.h"

#include "app/core/bases/FieldRules.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/AppContext.h"
#include "platform/db/DataSet.h"

bill::Outcome quotation::Rules::validate(BillDocument &document) const
{
    if (document.master().isNull(u"EFFECTDATE"))
        return bill::Outcome::refused(QStringLiteral("生效日期不能为空,请填写!"), QStringLiteral("EFFECTDATE"));
    return bill::Outcome::done();
}

QuotationWindow::QuotationWindow(QWidget *owner, const bill::Descriptor &descriptor)
    : Tfrm_MasterDetail2(owner, descriptor)
{
    termination = new OrderCompletion(*this, quotation::kTermination);
    // The line shows its goods' units per package; its price stays.
    lineRules().on(QStringLiteral("GOODSID"), [](db::DataSet &line) {
        const db::Value goods = line.value(u"GOODSID");
        line.setValue(u"PERNUM", goods.isNull() ? db::Value()
                                                : appContext().dataModule()->SelectValue(
                                                      QStringLiteral("select PERNUM from BAS_WAREINF where GOODSID=?"),
                                                      {goods}));
    });
}
