/*
 * Settles an open edit and any pending cached updates of a data set before it moves on, asking the
 * operator whether to save.
 */
#include "app/masterdata/UnsavedRows.h"

#include "app/core/kit/AppMessages.h"
#include "platform/db/DataSet.h"

bool SettleUnsavedRows(db::DataSet &rows, const std::function<bool()> &save)
{
    if (!rows.isActive())
        return true;
    if (rows.isEditing()) {
        // A changed edit is posted into the cache so the question covers it; an unchanged edit is
        // dropped.
        if (rows.isEditChanged())
            rows.post();
        else
            rows.cancel();
    }
    if (!rows.hasPendingUpdates())
        return true;
    if (AppMessageBox(QStringLiteral("该记录没有保存，是否保存？"), QStringLiteral("保存提示"), ui::DialogService::YesNo,
                      ui::DialogService::Icon::Question)
        == ui::DialogService::Yes)
        return save();
    rows.cancelUpdates();
    return true;
}
