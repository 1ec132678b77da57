/*
 * Makes dialogs of registered classes by name, runs add/edit dialogs on data sets and opens a few
 * viewing windows (a record card, a full-size picture, a grid's column chooser). makeDialog asks
 * WindowClassRegistry for a widget under the main widget and keeps it only when it is a
 * Tfrm_baseabcAddtion, owned by a unique_ptr so it is freed when the opener returns or throws.
 * RunAddDialog does the fixed sequence on any such dialog: open the data set, bind edits and
 * hooks, set the caption, start an insert or edit, optionally bind afterwards, then exec modally
 * and hand back the dialog's Tag.
 */
#include "app/core/bases/DialogOpeners.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "app/core/kit/AppContext.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/grid/TFrmSetColumn.h"
#include "app/core/kit/WindowHost.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"

namespace {

// The caption of the window that owns the data set.
QString ownerCaption(const db::DataSet *ds)
{
    // Walks up the parent chain from the data set's parent to the first widget; a null data set,
    // or one with no widget above it, gives an empty caption.
    for (QObject *o = ds ? ds->parent() : nullptr; o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->windowTitle();
    return {};
}

std::unique_ptr<Tfrm_baseabcAddtion> makeDialog(const QString &dialogClass)
{
    QWidget *w = WindowClassRegistry::instance().create(dialogClass, appContext().mainWidget(), 0);
    auto *dialog = qobject_cast<Tfrm_baseabcAddtion *>(w);
    // A widget of another class is deleted here, so callers get null and return 0 or do nothing.
    if (!dialog)
        delete w;
    return std::unique_ptr<Tfrm_baseabcAddtion>(dialog);
}

} // namespace

qint64 RunAddDialog(Tfrm_baseabcAddtion &dialog, int mode, const QString &caption, db::DataSet *dataSet, bool bindAfterMode)
{
    db::DataSet *ds = dataSet ? dataSet : dialog.qryMaster();
    dialog.openDataSet(ds);
    // With bindAfterMode the edits bind only after the insert or edit below, so they see the new
    // or editing record.
    if (!bindAfterMode)
        dialog.bindDataSet(ds);
    dialog.bindHooks(ds);
    if (!caption.isEmpty()) {
        dialog.setWindowTitle(caption + QStringLiteral("--编辑"));
        // The two buttons left move up into the places of the first two.
        dialog.btnPrior->hide();
        dialog.btnNext->hide();
        dialog.btnSaveNew->hide();
    } else {
        dialog.setWindowTitle(ownerCaption(ds) + QStringLiteral("--编辑"));
    }
    // Each mode needs the data set's matching SQL: mode 1 without an insert statement, or mode 2
    // on an empty set, just shows the current record.
    if (mode == 1 && !ds->insertSql().isEmpty())
        ds->insert();
    else if (mode == 2 && !ds->updateSql().isEmpty() && !ds->isEmpty())
        ds->edit();
    if (bindAfterMode)
        dialog.bindDataSet(ds);
    // Tag is read only when the dialog was accepted; a cancelled dialog gives 0, just like a
    // failed make.
    return dialog.exec() == QDialog::Accepted ? dialog.Tag : 0;
}

qint64 ShowAddDialog(const QString &dialogClass, int mode, const QString &caption, db::DataSet *dataSet)
{
    const auto dialog = makeDialog(dialogClass);
    if (!dialog)
        return 0;
    return RunAddDialog(*dialog, mode, caption, dataSet);
}

qint64 ShowTreeAddDialog(const QString &dialogClass, Tfrm_baseabcAddtion *given, int mode, const QString &caption,
                         const QString &keyFieldName, const QString &tableName, db::DataSet *dataSet)
{
    // A given dialog is adopted by the unique_ptr, so it is freed here exactly as a newly made
    // one.
    const std::unique_ptr<Tfrm_baseabcAddtion> dialog = given ? std::unique_ptr<Tfrm_baseabcAddtion>(given)
                                                              : makeDialog(dialogClass);
    if (!dialog)
        return 0;
    dialog->KeyFieldName = keyFieldName;
    dialog->TableName = tableName;
    return RunAddDialog(*dialog, mode, caption, dataSet, true);
}

qint64 AddToLookupList(ui::LookupComboBox *box, db::DataSet *list, const QString &dialogClass, const QString &caption)
{
    box->hidePopup();
    const qint64 key = ShowAddDialog(dialogClass, 1, caption);
    if (key == 0)
        return 0;
    // Closing and opening the list reads it again so the saved row is there before the box reloads
    // its items.
    list->close();
    list->open();
    box->reload();
    return key;
}

void ShowTraderCard(const QString &dialogClass, const db::Value &key, const QString &caption, const QString &keyFieldName)
{
    const auto dialog = makeDialog(dialogClass);
    if (!dialog)
        return;
    dialog->setWindowTitle(caption);
    db::DataSet *ds = dialog->qryMaster();
    dialog->openDataSet(ds);
    // Panel2 is hidden before the hooks and the binding are set up.
    dialog->Panel2()->hide();
    // The record is located before the hooks and the edits are bound, so they start on the
    // requested key.
    ds->locate(keyFieldName, key);
    dialog->bindHooks(ds);
    dialog->bindDataSet(ds);
    dialog->exec();
}

void ShowImageFullSize(const QLabel *picture)
{
    QDialog window;
    window.setObjectName(QStringLiteral("frm_showImage"));
    window.setWindowTitle(QStringLiteral("图像显示"));
    auto *image = new QLabel(&window);
    // A null control gives a null pixmap: the window then opens empty and is not given a fixed
    // size.
    const QPixmap pixmap = picture ? picture->pixmap() : QPixmap();
    image->setPixmap(pixmap);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image);
    // The window always fits the picture.
    if (!pixmap.isNull())
        window.setFixedSize(pixmap.size());
    window.exec();
}

void ShowColumnSettings(const QString &windowCaption, grid::DataGrid *grid)
{
    const QString caption = windowCaption + QStringLiteral("列设置");
    WindowHost *main = appContext().windowHost();
    TFrmSetColumn *chooser = nullptr;
    if (main) {
        // With a window host the chooser opens as an MDI child of the host widget; without one it
        // becomes a top-level window shown at once.
        chooser = qobject_cast<TFrmSetColumn *>(
            main->OpenMDIChild(QStringLiteral("TFrmSetColumn"), main->hostWidget(), 0, caption));
    } else {
        chooser = new TFrmSetColumn(nullptr, 0);
        chooser->setWindowTitle(caption);
        chooser->show();
    }
    // A failed open, or a child that is not a TFrmSetColumn, leaves nothing to set up.
    if (!chooser)
        return;
    chooser->setGrid(grid, windowCaption);
    chooser->autoSave()->setChecked(grid && GridLayoutExists(*grid));
}
