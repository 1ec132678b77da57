/*
 * Two entry points to the goods dialog. ShowGoodsDialog readies a closed data set on bas_wareinf
 * and hands everything to ShowAddDialog. ViewGoods builds the registered dialog itself, loads the
 * one goods row of the key, and makes every field read-only for operators without the edit right
 * of module 3001.
 */
#include "app/core/bases/GoodsDialogOpeners.h"

#include <memory>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

namespace {

// The module whose rights govern editing goods.
const QString kGoodsModule = QStringLiteral("3001");

} // namespace

qint64 ShowGoodsDialog(const QString &dialogClass, int mode, const QString &caption, db::DataSet *dataSet)
{
    if (dataSet && !dataSet->isActive()) {
        // The condition 1<>1 gives the table's fields with no rows.
        dataSet->setSelectSql(QStringLiteral("select * from bas_wareinf where 1<>1"));
        // With no insert statement yet, PrepareUpdateSQL is given GOODSID as the key on
        // BAS_WAREINF; otherwise the set is just opened.
        if (dataSet->insertSql().isEmpty())
            appContext().dataModule()->PrepareUpdateSQL(QStringLiteral("GOODSID"), QStringLiteral("BAS_WAREINF"), *dataSet);
        else
            dataSet->open();
    }
    return ShowAddDialog(dialogClass, mode, caption, dataSet);
}

void ViewGoods(const QString &dialogClass, qint64 goodsId, const QString &caption, const QString &keyFieldName)
{
    QWidget *w = WindowClassRegistry::instance().create(dialogClass, appContext().mainWidget(), 0);
    // The dialog is owned here and deleted when this function returns.
    std::unique_ptr<Tfrm_baseabcAddtion> dialog(qobject_cast<Tfrm_baseabcAddtion *>(w));
    if (!dialog) {
        // A class that is not a Tfrm_baseabcAddtion, or no widget at all, ends the call after the
        // widget is deleted.
        delete w;
        return;
    }
    db::DataSet *ds = dialog->qryMaster();
    ds->close();
    ds->setSelectSql(QStringLiteral("select * from bas_wareinf where goodsid=:goodsid"));
    ds->setParam(QStringLiteral("GOODSID"), goodsId);
    dialog->openDataSet(ds);
    const std::optional<ModuleRights> rights = ModuleRights::read(kGoodsModule);
    // A missing rights record is treated like a missing edit right.
    if (!rights || !rights->has(ModuleRights::Edit)) {
        for (int f = 0; f < ds->fieldCount(); ++f)
            ds->setFieldReadOnly(ds->field(f).name, true);
    }
    dialog->setWindowTitle(caption);
    dialog->Panel2()->hide();
    ds->locate(keyFieldName, goodsId);
    dialog->bindHooks(ds);
    dialog->bindDataSet(ds);
    dialog->exec();
}
