/*
 * Shared helpers for editing windows: reading the text of many kinds of edit for required-field
 * checks, focus and Enter navigation, filling trees from selects, showing BLOB pictures, and
 * record routines on db::DataSet that ask the operator before they delete, cancel or save. Trees
 * filled from the top level register once with SavedRows, marked by the tree's "followsSavedRows"
 * property, so a save of a table the select reads refills the tree and restores its current node.
 * The record routines use AppMessageBox for their questions and DbErrorPresenter for database
 * errors, and RereadRows re-queries a list, then places it on a saved key or back on its old row.
 */
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/RecordChanges.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

#include "app/core/bases/ReopenLookups.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/bases/TreeNodeModel.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/EnterMovesOn.h"

namespace {

// Widget types are tried in order; a DateBox is checked before the generic spin box so that a null
// date reads as empty text. Anything else falls back to its "text" property, and a null widget
// gives empty.
QString editText(const QWidget *edit)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(edit))
        return e->text();
    if (const auto *e = qobject_cast<const QComboBox *>(edit))
        return e->currentText();
    if (const auto *e = qobject_cast<const QTextEdit *>(edit))
        return e->toPlainText();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(edit))
        return e->toPlainText();
    if (const auto *e = qobject_cast<const ui::DateBox *>(edit))
        return e->isNull() ? QString() : e->text();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(edit))
        return e->text();
    return edit ? edit->property("text").toString() : QString();
}

} // namespace

QString TextBeforeBar(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // "A01 | 五金" gives "A01"; "五金" with no bar gives an empty string, not the whole text.
    return bar < 0 ? QString() : text.left(bar).trimmed();
}

int CheckRequiredEdits(const QStringList &labels, const QList<QWidget *> &edits)
{
    // A length mismatch returns -1 before any edit is checked or focused.
    if (labels.size() != edits.size())
        return -1;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        // Stops at the first empty edit, so only one message is shown per call.
        if (!CheckRequiredEdit(edits[i], labels[i] + QStringLiteral("不能为空")))
            return 0;
    }
    return 1;
}

bool CheckRequiredEdit(QWidget *edit, const QString &message)
{
    // Only truly empty text fails: "  " counts as filled.
    if (!editText(edit).isEmpty())
        return true;
    TryFocus(edit);
    AppMessageBox(message, {}, ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
    return false;
}

void TryFocus(QWidget *control)
{
    // A disabled, hidden or unfocusable control is left alone, but the caller's message is still
    // shown.
    if (control && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

void PopupUnder(QMenu *menu, QWidget *control)
{
    // The bottom-left corner of the control, mapped to screen coordinates, is where the menu
    // opens.
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

bool EnterToNext(QWidget *form, const QKeyEvent *key)
{
    // Other keys return false so the form handles them as usual.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter is swallowed even when the focus is outside the form; it only moves when the focused
    // widget lies inside the form.
    if (QWidget *focus = form->focusWidget(); focus && form->isAncestorOf(focus))
        ui::EnterMovesOn::moveFrom(focus);
    return true;
}

namespace {

// Makes a tree filled from a select follow the saves of the tables it
// reads: `fill` fills it again and the node that was current is current
// again (found by its key, a node without one by its text), quietly, so
// that the window's list stays as it is.
void followSaves(QTreeWidget *tree, const QString &select, std::function<void()> fill)
{
    // The property guard keeps repeated fills from registering the same tree again, which would
    // refill it once per registration.
    if (tree->property("followsSavedRows").toBool())
        return;
    tree->setProperty("followsSavedRows", true);
    SavedRows::followTable(tree, select, [tree, fill = std::move(fill)] {
        const QTreeWidgetItem *current = tree->currentItem();
        const bool hadCurrent = current;
        // The current node is remembered by its UserRole key and its text before the refill
        // destroys the items.
        const QVariant key = current ? current->data(0, Qt::UserRole) : QVariant();
        const QString text = current ? current->text(0) : QString();
        // Signals are blocked through the refill and reselection so the window does not react to
        // the tree briefly losing its current item.
        const QSignalBlocker quiet(tree);
        fill();
        if (!hadCurrent)
            return;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QVariant itemKey = (*it)->data(0, Qt::UserRole);
            // A keyed node matches only by key; a node without a key (such as a root label)
            // matches another keyless node of the same text.
            if (key.isValid() ? itemKey == key : (!itemKey.isValid() && (*it)->text(0) == text)) {
                tree->setCurrentItem(*it);
                return;
            }
        }
    });
}

} // namespace

void LoadTreeItems(QTreeWidget *tree, QTreeWidgetItem *under, const QString &select)
{
    // Only a fill from the top level registers a refill that clears the whole tree; fills under a
    // given item rely on their caller for that.
    if (!under)
        followSaves(tree, select, [tree, select] {
            tree->clear();
            LoadTreeItems(tree, nullptr, select);
        });
    QList<TreeNodeModel::Node> nodes;
    try {
        Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(), select, {}, [&](db::Statement &st) {
            // Columns are read as 0 key, 1 name, 2 code, 3 parent key; a NULL parent makes a
            // top-level node, and the text is built code|name.
            nodes.append({st.value(0).toInt(), st.isNull(3) ? std::nullopt : std::optional<int>(st.value(3).toInt()),
                          st.value(2).toString() + QLatin1Char('|') + st.value(1).toString()});
        });
    } catch (const db::DbError &) {
        // On a database error the items already present are expanded and the error goes on to the
        // caller.
        tree->expandAll();
        throw;
    }
    TreeNodeModel model;
    model.setNodes(nodes);
    // A std::function is needed so the lambda can call itself for each level below the node.
    const std::function<void(QTreeWidgetItem *, const QModelIndex &)> addChildren = [&](QTreeWidgetItem *parent,
                                                                                       const QModelIndex &node) {
        for (int r = 0; r < model.rowCount(node); ++r) {
            const QModelIndex child = model.index(r, 0, node);
            // With a null parent the items go to the tree's top level.
            auto *item = parent ? new QTreeWidgetItem(parent, {child.data().toString()})
                                : new QTreeWidgetItem(tree, {child.data().toString()});
            item->setData(0, Qt::UserRole, child.data(TreeNodeModel::IdRole));
            addChildren(item, child);
        }
    };
    addChildren(under, {});
    tree->expandAll();
}

void LoadWareTypeTree(QTreeWidget *tree)
{
    const QString select = QStringLiteral("SELECT GDTYPEID, NAME, CODE, PARENTID FROM BAS_WARETYPE ORDER BY CODE");
    // The refill is this function itself, so the root "所有类型" is recreated too; LoadTreeItems gets
    // a non-null item and registers nothing of its own.
    followSaves(tree, select, [tree] { LoadWareTypeTree(tree); });
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {QStringLiteral("所有类型")});
    LoadTreeItems(tree, root, select);
}

bool LoadPictureField(QLabel *image, const db::Value &field)
{
    // Cleared first, so a NULL or unreadable field leaves the label empty.
    image->clear();
    if (field.isNull())
        return true;
    const QByteArray bytes = field.toByteArray();
    QPixmap picture;
    // JPEG is tried first, then BMP; bytes in any other format give false.
    if (!picture.loadFromData(bytes, "JPEG") && !picture.loadFromData(bytes, "BMP"))
        return false;
    image->setPixmap(picture);
    return true;
}

void DropChanges(db::DataSet &dataSet)
{
    if (!dataSet.isActive())
        return;
    // An open edit is cancelled first, then any cached changes not yet applied are thrown away.
    dataSet.cancel();
    if (dataSet.cachedUpdates())
        dataSet.cancelUpdates();
}

bool HasUnsavedChanges(const db::DataSet &dataSet)
{
    // An edit counts only when something in it changed; cached changes count even with no edit
    // open.
    return dataSet.isActive() && ((dataSet.isEditing() && dataSet.isEditChanged()) || dataSet.hasPendingUpdates());
}

RecordResult DeleteWithConfirm(db::DataSet &dataSet)
{
    if (AppMessageBox(QStringLiteral("您确认要删除此条记录？"), QStringLiteral("删除确认"), ui::DialogService::YesNo,
                      ui::DialogService::Icon::Question)
        != ui::DialogService::Yes)
        return RecordResult::NotDone;
    db::Transaction &tr = dataSet.transaction();
    RecordResult result = RecordResult::Done;
    try {
        // The delete and, with cached updates, its apply run together in one tr.run call.
        tr.run([&] {
            dataSet.deleteRecord();
            if (dataSet.cachedUpdates())
                dataSet.applyUpdates();
        });
    } catch (const db::DbError &e) {
        // After a refused delete the cached deletion is cancelled so the row comes back before the
        // error is shown.
        if (dataSet.cachedUpdates())
            dataSet.cancelUpdates();
        DbErrorPresenter::show(e);
        result = RecordResult::NotDone;
    }
    // Whatever the outcome, an active set gets its transaction started and is reopened so it shows
    // what the database holds.
    if (dataSet.isActive()) {
        tr.start();
        dataSet.reopen();
    }
    return result;
}

RecordResult CancelWithConfirm(db::DataSet &dataSet)
{
    if (AppMessageBox(QStringLiteral("您确认要取消这次操作?"), QStringLiteral("取消提示"), ui::DialogService::YesNo)
        != ui::DialogService::Yes)
        return RecordResult::Declined;
    try {
        DropChanges(dataSet);
    } catch (const std::exception &) {
        return RecordResult::NotDone;
    }
    return RecordResult::Done;
}

RecordResult AskSaveRecord(db::DataSet &dataSet)
{
    // Only an open edit can hold unsaved values: a cached change that was
    // posted stays pending for the caller's own save. An edit that changed
    // nothing is ended without a question, unless its record is a cached
    // change still unsaved (a save the database refused put it back in edit).
    if (!dataSet.isEditing())
        return RecordResult::NotDone;
    // A cached record whose update status is anything but Unmodified still awaits saving even when
    // the current edit changed nothing.
    const bool pending = dataSet.cachedUpdates() && dataSet.updateStatus() != db::DataSet::UpdateStatus::Unmodified;
    if (!dataSet.isEditChanged() && !pending) {
        dataSet.cancel();
        return RecordResult::NotDone;
    }
    if (AskSaveQuestion())
        return RecordResult::Save;
    // A "No" answer drops both the edit and any cached changes.
    DropChanges(dataSet);
    return RecordResult::Dropped;
}

bool AskSaveQuestion()
{
    return AppMessageBox(QStringLiteral("该记录没有保存，是否保存？"), QStringLiteral("保存提示"), ui::DialogService::YesNo,
                         ui::DialogService::Icon::Question)
           == ui::DialogService::Yes;
}

QList<db::Value> RecordValues(const db::DataSet &dataSet)
{
    QList<db::Value> values;
    // Only fields of kind Data are taken, in field order, so lookup and computed fields are left
    // out.
    for (int f = 0; f < dataSet.fieldCount(); ++f)
        if (dataSet.field(f).kind == db::Field::Kind::Data)
            values << dataSet.value(dataSet.field(f).name);
    return values;
}

bool RereadRows(db::DataSet &dataSet, const QStringList &keyFields, const QList<QList<db::Value>> &keys,
                const QString &select)
{
    // Editing or pending changes would be lost by the re-query, so the list is left untouched.
    if (!dataSet.isActive() || dataSet.isEditing() || dataSet.hasPendingUpdates())
        return false;
    ReopenLookups(dataSet);
    // The row number and the current key values are taken before the re-query, as the fallbacks
    // below.
    const int row = dataSet.recNo();
    QList<db::Value> current;
    if (!dataSet.isEmpty())
        for (const QString &field : keyFields)
            current << dataSet.value(field);
    dataSet.requery([&] {
        if (!select.isEmpty())
            dataSet.setSelectSql(select);
    });
    for (const QList<db::Value> &key : keys)
        if (key.size() == keyFields.size() && !keyFields.isEmpty() && dataSet.locate(keyFields, key))
            return true;
    // Standing again on the old record by its key still returns false, since no requested key was
    // found.
    if (!current.isEmpty() && dataSet.locate(keyFields, current))
        return false;
    // Last resort by position, clamped to the last row: row 7 in a set of 5 rows becomes
    // setRecNo(4).
    if (row > 0 && !dataSet.isEmpty())
        dataSet.setRecNo(qMin(row, dataSet.rowCount() - 1));
    return false;
}

std::optional<QByteArray> ChooseFileBytes(int mode)
{
    const QString filter = mode == 1 ? QStringLiteral("JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpg|"
                                                      "BMP Image File(*.bmp)|*.bmp")
                                     : QString();
    // An empty file name means the operator cancelled.
    const QString file = ui::dialogs().openFileName(DialogParent(), QString(), filter);
    if (file.isEmpty())
        return std::nullopt;
    QFile in(file);
    // A file that cannot be opened is reported with its error text, and nothing is returned.
    if (!in.open(QIODevice::ReadOnly)) {
        AppMessageBox(in.errorString(), {}, ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
        return std::nullopt;
    }
    return in.readAll();
}

RecordResult LoadBlobFromFile(db::DataSet &dataSet, const QString &fieldName, int mode)
{
    const std::optional<QByteArray> bytes = ChooseFileBytes(mode);
    if (!bytes)
        return RecordResult::NotDone;
    // The data module's result on saving the bytes into the field is passed back unchanged.
    return appContext().dataModule()->SaveBlobField(dataSet, fieldName, db::Value(*bytes));
}
