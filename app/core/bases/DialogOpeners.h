#pragma once

#include <QString>

namespace db {
class DataSet;
class Value;
} // namespace db
namespace grid {
class DataGrid;
}
namespace ui {
class LookupComboBox;
}
class QLabel;
class Tfrm_baseabcAddtion;

// Opens an add/edit dialog of a registered class (Tfrm_baseabcAddtion) on
// the data set (none: the dialog's own qryMaster), modally, and frees it.
// mode 1 inserts a record when the data set can insert, 2 edits the current
// one when it can edit, anything else neither. With a caption the dialog is
// captioned caption + "--编辑" and shows only "保存退出&S" and "取消退出&C";
// without one it takes the caption of the window owning the data set. The
// result is the saved record's key (the dialog's Tag) when the dialog ended
// with OK, else 0. Errors pass on; the dialog is freed in any case.
qint64 ShowAddDialog(const QString &dialogClass, int mode, const QString &caption = {}, db::DataSet *dataSet = nullptr);
// The same for a tree node's dialog: `dialog` (or a new one of the class when
// null) gets KeyFieldName and TableName, and its edits are bound after the
// insert or edit. The dialog is freed at the end either way.
qint64 ShowTreeAddDialog(const QString &dialogClass, Tfrm_baseabcAddtion *dialog, int mode, const QString &caption,
                         const QString &keyFieldName, const QString &tableName, db::DataSet *dataSet = nullptr);

// The "新增" of a lookup box over a list (a data set): closes the box's
// drop-down, runs ShowAddDialog with the class in mode 1 and the caption,
// and when a row was saved reads the list again and shows it in the box.
// The saved key, else 0.
qint64 AddToLookupList(ui::LookupComboBox *box, db::DataSet *list, const QString &dialogClass, const QString &caption);

// Runs an add/edit dialog that the caller made (the steps of ShowAddDialog
// after making it); the caller frees it.
qint64 RunAddDialog(Tfrm_baseabcAddtion &dialog, int mode, const QString &caption, db::DataSet *dataSet,
                    bool bindAfterMode = false);

// Shows the record whose key field equals the key in a dialog of the class
// (a Tfrm_baseabcAddtion) on its own qryMaster, for viewing: the button panel
// is hidden, so nothing can be saved from it. Captioned `caption`; freed
// when closed.
void ShowTraderCard(const QString &dialogClass, const db::Value &key, const QString &caption, const QString &keyFieldName);

// Shows the control's picture in the modal window "图像显示", sized to the
// picture.
void ShowImageFullSize(const QLabel *picture);

// Opens the column chooser of the grid as a child window captioned
// windowCaption + "列设置" (an open one of that caption comes forward), with
// "自动存盘" ticked when a layout of the grid is stored.
void ShowColumnSettings(const QString &windowCaption, grid::DataGrid *grid);
