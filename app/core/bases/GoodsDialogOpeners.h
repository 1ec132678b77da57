#pragma once

#include <QString>

namespace db {
class DataSet;
}

// The two ways other windows open the goods dialog (a Tfrm_baseabcAddtion
// registered by its class name, "Tfrm_WareInfoaddtion").

// Creates or edits a goods row, as ShowAddDialog does (mode 1 inserts, 2
// edits the current row; with a caption only "保存退出&S" and "取消退出&C"
// are offered). A given data set that is closed is first opened empty on
// the goods table; none: the dialog's own. The key of the saved goods when
// the dialog ended with OK, else 0.
qint64 ShowGoodsDialog(const QString &dialogClass, int mode, const QString &caption = {}, db::DataSet *dataSet = nullptr);

// Shows the goods of that key for viewing, captioned `caption`, without the
// button panel. Closing after a change offers to save it, but only to an
// operator who may edit goods (the edit right of module 3001); for anyone
// else every field is read-only.
void ViewGoods(const QString &dialogClass, qint64 goodsId, const QString &caption, const QString &keyFieldName);
