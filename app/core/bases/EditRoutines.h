#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/core/kit/AppMessages.h"
#include "app/core/kit/RecordResult.h"
#include "platform/ui/DialogService.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace db {
class DataSet;
class Value;
} // namespace db

// Small shared routines of the windows: tree texts, required edits, focus,
// and the record routines that ask the operator before they act. The
// message boxes and number formats are in AppMessages.h.

// The trimmed text before the first "|" ("A01 | 五金" gives "A01"); empty when
// there is no "|". Tree nodes hold code|name.
[[nodiscard]] QString TextBeforeBar(const QString &text);

// Checks the edits in order: at the first whose text is empty (blanks count
// as text) it focuses the edit, shows label + "不能为空" and returns 0, so
// the caller abandons its save with the edit left open. 1 when all are
// filled, -1 when the lists differ in length (nothing is checked).
int CheckRequiredEdits(const QStringList &labels, const QList<QWidget *> &edits);
// One required edit: when its text is empty it focuses the edit, shows the
// message and returns false.
bool CheckRequiredEdit(QWidget *edit, const QString &message);

// Focuses the control when it can take the focus.
void TryFocus(QWidget *control);

// Opens the menu at the lower left corner of the control.
void PopupUnder(QMenu *menu, QWidget *control);

// Enter moves on, for forms that see keys before their controls, by the
// rule of ui::EnterMovesOn: outside a grid to the next control in tab order;
// in a grid to the next column, and from the last column to the first column
// of the next row, or of a new row at the end when the grid's data can be
// edited. True when the key was Enter (the form then swallows it).
bool EnterToNext(QWidget *form, const QKeyEvent *key);

// Fills a tree under `under` (the top level when null) from a select of key,
// name, code and parent key: one item "code|name" per row below its parent's,
// in the select's order, the key as each item's Qt::UserRole data; all
// expanded. The select is the program's own text. A tree filled from the
// top level is filled again whenever rows of a table the select reads are
// saved (SavedRows), its current node kept.
void LoadTreeItems(QTreeWidget *tree, QTreeWidgetItem *under, const QString &select);

// Fills a goods-type tree: the root "所有类型" and below it every type of
// BAS_WARETYPE as "code|name" under its parent, by code, all expanded. The
// type's key is each item's Qt::UserRole data. It is filled again whenever
// goods types are saved (SavedRows), its current node kept.
void LoadWareTypeTree(QTreeWidget *tree);

// Shows a picture kept in a BLOB field (JPEG, else a bitmap); a NULL clears
// the control. False when the bytes are no picture.
bool LoadPictureField(QLabel *image, const db::Value &field);

// Record routines that ask first. Each starts the data set's transaction
// when idle; a database error rolls back and is shown (DbErrorPresenter).
//
// Asks "您确认要删除此条记录？", deletes and commits, then reads the data set
// again at the same position. Done when the row is gone; NotDone when the
// operator declined or the database refused.
RecordResult DeleteWithConfirm(db::DataSet &dataSet);
// Asks "您确认要取消这次操作?": Done cancelled, NotDone the cancel failed,
// Declined the operator said no.
RecordResult CancelWithConfirm(db::DataSet &dataSet);
// Asks "该记录没有保存，是否保存？" while a record is being edited or inserted
// with changes: Save the caller saves, Dropped the changes were dropped,
// NotDone nothing to ask (an edit that changed nothing is ended).
RecordResult AskSaveRecord(db::DataSet &dataSet);
// Reads a list again through its own select (or, when given, a new one),
// as a refresh of the list would show it: joined and computed columns and
// looked-up names filled in (the lookups' lists are read again first), a
// row the select no longer gives (gone, or outside its condition) gone, a
// new row where the select's order (and a sorted grid's) puts it. Then it
// stands on the first row with one of these keys (values of keyFields, in
// order), else on the row it stood on. True when it stands on one of the
// keys' rows. A list being edited, or with changes not yet saved, is left
// as it is (false). This is the one place a saved row takes its place in
// a list.
bool RereadRows(db::DataSet &dataSet, const QStringList &keyFields, const QList<QList<db::Value>> &keys,
                const QString &select = {});
// Lets the operator choose a file (mode 1: pictures) and saves its bytes
// into the field. NotDone when nothing was chosen or saved.
RecordResult LoadBlobFromFile(db::DataSet &dataSet, const QString &fieldName, int mode);
// The choice of LoadBlobFromFile alone: the chosen file's bytes; nothing when
// the choice was cancelled or the file could not be read (told).
std::optional<QByteArray> ChooseFileBytes(int mode);
