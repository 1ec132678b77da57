#include "app/masterdata/AddGoodsType.h"

#include "app/core/bases/DialogOpeners.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"

qint64 AddTreeNode(const QString &caption, const QString &keyField, const QString &table)
{
    // The node dialog writes into a list of the tree's rows; the table is
    // one of the program's fixed names.
    db::DataSet nodes(appContext().dataModule()->dbDemo());
    nodes.setSelectSql(QStringLiteral("select * from ") + table);
    nodes.setCachedUpdates(true);
    appContext().dataModule()->PrepareUpdateSQL(keyField, table, nodes);
    return ShowTreeAddDialog(QStringLiteral("Tfrm_Areaaddtion"), nullptr, 1, caption, keyField, table, &nodes);
}

qint64 AddGoodsType()
{
    return AddTreeNode(QStringLiteral("货品类型"), QStringLiteral("GDTYPEID"), QStringLiteral("BAS_WARETYPE"));
}
