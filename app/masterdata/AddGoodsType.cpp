#include "app/masterdata/AddGoodsType.h"

#include "app/core/bases/DialogOpeners.h"
#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"

qint64 AddGoodsType()
{
    // The node dialog writes into a list of the goods types.
    db::DataSet types(appContext().dataModule()->dbDemo());
    types.setSelectSql(QStringLiteral("select * from BAS_WARETYPE"));
    types.setCachedUpdates(true);
    appContext().dataModule()->PrepareUpdateSQL(QStringLiteral("GDTYPEID"), QStringLiteral("BAS_WARETYPE"), types);
    return ShowTreeAddDialog(QStringLiteral("Tfrm_Areaaddtion"), nullptr, 1, QStringLiteral("货品类型"),
                             QStringLiteral("GDTYPEID"), QStringLiteral("BAS_WARETYPE"), &types);
}
