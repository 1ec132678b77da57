/*
 * Holds the warehouse check that approving outgoing trade bills runs, and the reading of
 * one-character options.
 */
#include "app/trade/TradeApproval.h"

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"

bool TradeApproval::checkStock(Tfrm_MasterDetail2 &bill, const QString &companyKind)
{
    if (companyKind != QLatin1String("2"))
        return true;
    const db::Value store = bill.qryMaster->value(u"STOREID");
    if (store.isNull() || store.toInt() == 0) {
        AppMessageBox(QStringLiteral("出货仓库:不能为空"));
        TryFocus(bill.lookupBox(u"STOREID"));
        return false;
    }
    // The qualified call runs the base's own check even when the bill overrides
    // CheckBeforeApprove.
    return bill.Tfrm_MasterDetail2::CheckBeforeApprove();
}

QString TradeApproval::option(const QString &name)
{
    // Only the first character after trimming counts, so " 12" reads as "1", and an empty option
    // reads as "0".
    const QString v = appContext().dataModule()->ReadOption(name).trimmed().left(1);
    return v.isEmpty() ? QStringLiteral("0") : v;
}
