/*
 * Runs a list window: a read-only, multi-select grid over the cached-update data set viewFDB, with
 * a bottom bar of edit, export and print buttons and the print template list. The descriptor
 * supplies the select, key fields, update table, columns and dialog class. InitWindow then names
 * the window, logs the entry, sets up the grid, loads the templates and checks rights, in that
 * order. Adds and edits go through the descriptor's dialog and deletes through the generated
 * delete statement, while data-set hooks log 编辑, 取消, 保存 and 删除 with the LogKeyField value. Closing
 * logs once, may save the grid layout, and closes the data set, rolling back any active
 * transaction.
 */
#include "app/core/bases/Tfrm_Baseabc.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/bases/ReopenLookups.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/OpenerHooks.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/printing/GridPrintRows.h"
#include "app/core/printing/PrintWithTemplate.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/EnterMovesOn.h"

namespace {

// Descriptor strings are optional: a null pointer gives a null QString, which later tests such as
// isEmpty and logEdit's isNull treat as absent.
QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

// A sum's number format: the column's own, else the login's decimals of the
// column's kind; empty for a footer that is no sum.
QString footerFormat(const Tfrm_Baseabc::Column &c)
{
    // Only Sum and Average footers get a number format; a Count or text footer gets an empty one
    // here.
    if (c.footer != grid::FooterType::Sum && c.footer != grid::FooterType::Average)
        return {};
    if (c.format)
        return text(c.format);
    // A currency flag outranks the column's kind, so a currency column of kind Quantity still
    // takes the login's Amount decimals.
    switch (c.currency ? grid::ColumnKind::Money : c.kind) {
    case grid::ColumnKind::Quantity: return DecimalFormat(LoginDecimals(NumberKind::Quantity));
    case grid::ColumnKind::Price: return DecimalFormat(LoginDecimals(NumberKind::Price));
    case grid::ColumnKind::Money: return DecimalFormat(LoginDecimals(NumberKind::Amount));
    default: return {};
    }
}

} // namespace

Tfrm_Baseabc::Tfrm_Baseabc(QWidget *owner, const Descriptor &descriptor)
    : QWidget(owner), m_descriptor(descriptor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    LogKeyField = text(descriptor.logKeyField);
    ModuleCode = text(descriptor.moduleCode);
    // Key fields are ';'-separated and empty pieces are dropped, so "BillCode;;Line" gives
    // ["BillCode", "Line"].
    if (descriptor.keyFields)
        m_keyFields = text(descriptor.keyFields).split(u';', Qt::SkipEmptyParts);
    viewFDB = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    viewFDB->setObjectName(QStringLiteral("viewFDB"));
    // Cached updates keep edits in the data set until PostAndCommit in saveEdit writes them, which
    // is what HasUnsavedChanges and DropChanges work on.
    viewFDB->setCachedUpdates(true);
    if (descriptor.selectSql)
        viewFDB->setSelectSql(text(descriptor.selectSql));
    m_model = new db::DataSetModel(viewFDB, this);
    DBGridEh1 = new grid::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setMultiSelect(true);
    buildActions();
    buildLayout();
    ui::EnterMovesOn::install(this);

    // "取消" names the record being cancelled; once cancelled the data set
    // stands on another row (after a cancelled insert), so its key is kept
    // from the start of the edit. A new record has none yet.
    viewFDB->setBeforeEdit([this](db::DataSet &) {
        // The key is read before the edit starts, while the cursor is still on the edited row, so
        // afterCancel can name it even after the cursor has moved.
        m_editKey = logKey();
        logEdit(QStringLiteral("编辑"), m_editKey);
        return true;
    });
    viewFDB->setBeforeInsert([this](db::DataSet &) {
        // QString::clear leaves a null string, so cancelling a new row logs nothing, because
        // logEdit skips null keys.
        m_editKey.clear();
        return true;
    });
    // std::exchange hands over the kept key and resets it in one step, so a second cancel without
    // a new edit logs nothing.
    viewFDB->setAfterCancel([this](db::DataSet &) { logEdit(QStringLiteral("取消"), std::exchange(m_editKey, {})); });
    viewFDB->setAfterPost([this](db::DataSet &) { logEdit(QStringLiteral("保存"), logKey()); });
    viewFDB->setBeforeDelete([this](db::DataSet &) {
        // The delete is logged before it happens, while logKey can still read the doomed row's
        // key.
        logEdit(QStringLiteral("删除"), logKey());
        return true;
    });
    // Every row saved through the list (a dialog's 保存新增 as well as its
    // 保存退出) shows at once as the list's select reads it, in its place in
    // the list's order; a list that showed nothing then shows all rows.
    SavedRows::followRows(this, *viewFDB, m_keyFields, [this] {
        // Once setEmptyList has been called, a list still showing its empty select switches to the
        // all-rows select after a save. Any other select gives an empty string, so the current
        // statement stays in use.
        return viewFDB->selectSql() == m_emptySelect ? m_allSelect : QString();
    });
    onCommand(DBGridEh1, &QAbstractItemView::doubleClicked, [this] { act_EditExecute(); });
    connect(DBGridEh1, &grid::DataGrid::databaseError, this, [](const db::DbError &e) { DbErrorPresenter::show(e); });
}

// The data set is a child of this widget and is deleted by the QWidget part,
// after every window class's members are gone: its closing signals must not
// reach this window's slots any more (the grids still hear the reset).
Tfrm_Baseabc::~Tfrm_Baseabc()
{
    // Without this, the data set's signals sent while the QWidget base deletes it would reach
    // handlers of an object whose derived parts are already destroyed.
    viewFDB->disconnect(this);
}

void Tfrm_Baseabc::buildActions()
{
    auto make = [this](const QString &caption, const QKeySequence &key, const char *name) {
        // Each action is made with its caption, shortcut and object name. The object name lets
        // rights checks and menus find it.
        return MakeWindowAction(this, caption, key, name);
    };
    act_add = make(QStringLiteral("新增"), QKeySequence(Qt::CTRL | Qt::Key_N), "act_add");
    act_Edit = make(QStringLiteral("编辑"), QKeySequence(Qt::CTRL | Qt::Key_E), "act_Edit");
    act_Cancel = make(QStringLiteral("取消"), QKeySequence(Qt::CTRL | Qt::Key_Z), "act_Cancel");
    act_Save = make(QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S), "act_Save");
    act_find = make(QStringLiteral("查找"), QKeySequence(Qt::CTRL | Qt::Key_F), "act_find");
    act_prior = make(QStringLiteral("上一条"), QKeySequence(Qt::Key_F3), "act_prior");
    act_check = make(QStringLiteral("核准"), QKeySequence(Qt::CTRL | Qt::Key_A), "act_check");
    act_unCheck = make(QStringLiteral("反核准"), QKeySequence(Qt::CTRL | Qt::Key_U), "act_unCheck");
    act_print = make(QStringLiteral("打印"), QKeySequence(Qt::CTRL | Qt::Key_P), "act_print");
    act_export = make(QStringLiteral("Excel"), QKeySequence(Qt::CTRL | Qt::Key_O), "act_export");
    act_next = make(QStringLiteral("下一条"), QKeySequence(Qt::Key_F4), "act_next");
    act_help = make(QStringLiteral("帮助"), QKeySequence(Qt::Key_F1), "act_help");
    act_close = make(QStringLiteral("关闭"), QKeySequence(Qt::SHIFT | Qt::Key_F4), "act_close");
    act_first = make(QStringLiteral("第一條"), QKeySequence(Qt::Key_F2), "act_first");
    act_last = make(QStringLiteral("最後一條"), QKeySequence(Qt::Key_F5), "act_last");
    act_delete = make(QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_D), "act_delete");
    act_Set = make(QStringLiteral("列设置"), QKeySequence(Qt::Key_F6), "act_Set");
    actExportWord = make(QStringLiteral("导出Word文件"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W), "actExportWord");
    actExportTxt = make(QStringLiteral("导出文本文件"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), "actExportTxt");
    actExportExcel = make(QStringLiteral("导出excel文件"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), "actExportExcel");
    actExporthtm = make(QStringLiteral("导出网页"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), "actExporthtm");
    act_priew = make(QStringLiteral("打印预览"), QKeySequence(Qt::Key_F12), "act_priew");
    act_ref = make(QStringLiteral("刷新"), QKeySequence(Qt::Key_F9), "act_ref");
    EditCopy1 = make(QStringLiteral("复制"), QKeySequence(Qt::CTRL | Qt::Key_C), "EditCopy1");
    EditPaste1 = make(QStringLiteral("粘贴"), QKeySequence(Qt::CTRL | Qt::Key_V), "EditPaste1");
    // Cancel and Save start disabled, because no edit is in progress when the window opens.
    act_Cancel->setEnabled(false);
    act_Save->setEnabled(false);

    auto bind = [this](QAction *a, void (Tfrm_Baseabc::*handler)()) {
        // Calling through a member pointer still dispatches virtually, so a window class that
        // overrides act_addExecute and the other handlers gets its own version. onCommand routes
        // any thrown error to the command boundary.
        onCommand(a, &QAction::triggered, [this, handler] { (this->*handler)(); });
    };
    bind(act_add, &Tfrm_Baseabc::act_addExecute);
    bind(act_Edit, &Tfrm_Baseabc::act_EditExecute);
    bind(act_delete, &Tfrm_Baseabc::act_deleteExecute);
    bind(act_find, &Tfrm_Baseabc::act_findExecute);
    bind(act_ref, &Tfrm_Baseabc::act_refExecute);
    bind(act_Set, &Tfrm_Baseabc::act_SetExecute);
    bind(actExportWord, &Tfrm_Baseabc::actExportWordExecute);
    bind(actExportTxt, &Tfrm_Baseabc::actExportTxtExecute);
    bind(actExportExcel, &Tfrm_Baseabc::actExportExcelExecute);
    bind(actExporthtm, &Tfrm_Baseabc::actExporthtmExecute);
    bind(EditCopy1, &Tfrm_Baseabc::EditCopy1Execute);
    bind(EditPaste1, &Tfrm_Baseabc::EditPaste1Execute);
    // Mode 1 previews and mode 2 prints. Both go through PrintList with the chosen template.
    onCommand(act_priew, &QAction::triggered, [this] { PrintList(1); });
    onCommand(act_print, &QAction::triggered, [this] { PrintList(2); });
    // Close uses a plain connect rather than onCommand; CloseChildWindow closes the window, and
    // WA_DeleteOnClose then deletes it.
    connect(act_close, &QAction::triggered, this, [this] { CloseChildWindow(this); });

    auto menuItem = [this](QAction *action, const QString &caption) { return MenuItemFor(action, caption, this); };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addActions({act_add, act_Edit, act_delete, act_print, act_priew});
    // menuItem gives the pop-up its own captions ("查找……", "列设置……") while the action keeps its tool
    // caption.
    PopupMenu1->addAction(menuItem(act_find, QStringLiteral("查找……")));
    exportMenu = new QMenu(QStringLiteral("导出"), this);
    exportMenu->addActions({actExportExcel, actExportWord, actExporthtm, actExportTxt});
    PopupMenu1->addMenu(exportMenu);
    PopupMenu1->addAction(menuItem(act_Set, QStringLiteral("列设置……")));
    PopupMenu1->addAction(act_ref);
    printMenu = new QMenu(this);
    // printMenu reuses the preview and print actions, so their enabled state matches in both
    // menus.
    printMenu->addActions({act_priew, act_print});
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(pos)); });
}

void Tfrm_Baseabc::buildLayout()
{
    GroupBox1 = new QGroupBox(this);
    SpeedButton1 = new QPushButton(QStringLiteral("编辑&E ▼"), GroupBox1);
    SpeedButton3 = new QPushButton(QStringLiteral("导出 &O ▼"), GroupBox1);
    SpeedButton4 = new QPushButton(QStringLiteral("打印 &P ▼"), GroupBox1);
    dbRptName = new QComboBox(GroupBox1);
    dbRptName->setObjectName(QStringLiteral("dbRptName"));
    dbRptName->setMinimumWidth(160);
    btnReportManage = new QPushButton(QStringLiteral("报表管理"), GroupBox1);
    auto *bar = new QHBoxLayout(GroupBox1);
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton3);
    bar->addStretch();
    bar->addWidget(dbRptName);
    bar->addWidget(btnReportManage);
    bar->addWidget(SpeedButton4);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A stretch factor of 1 gives the grid all spare height; the button bar keeps its natural
    // height below it.
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(GroupBox1);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { PopupUnder(PopupMenu1, SpeedButton1); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { PopupUnder(exportMenu, SpeedButton3); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { PopupUnder(printMenu, SpeedButton4); });
    // The template manager button goes through onCommand like the actions, so its errors also end
    // at the command boundary.
    onCommand(btnReportManage, &QPushButton::clicked, [this] { dbRptNameFooterEditButtonClick(); });
}

void Tfrm_Baseabc::openList()
{
    // Commands call this first, so a list that is already open is not read again.
    if (!viewFDB->isActive())
        viewFDB->open();
}

void Tfrm_Baseabc::InitWindow()
{
    QString name = QString::fromLatin1(metaObject()->className());
    // The object name is the class name without its leading 'T', so "Tfrm_Stock" becomes
    // "frm_Stock". Templates and print output are keyed by this name, so it must be set before
    // loadTemplates.
    if (name.startsWith(u'T'))
        name.remove(0, 1);
    setObjectName(name);
    // The entry is logged before the rights check, so a refused opening still leaves its 进入 row.
    appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("进入") + windowTitle());
    setUpGrid();
    loadTemplates();
    try {
        CheckRights();
    } catch (...) {
        // After the rethrow the caller does not keep the window; m_closed makes any later
        // closeEvent skip the 关闭 log and the layout save.
        m_closed = true; // nothing to log or store: the window never opened
        throw;
    }
}

void Tfrm_Baseabc::setUpGrid(bool open)
{
    // Update statements are generated only when both the table and the key fields are given.
    // Without them deleteSql stays empty and act_deleteExecute does nothing.
    if (m_descriptor.updateTable && m_descriptor.keyFields)
        viewFDB->generateStatements(text(m_descriptor.updateTable), m_keyFields);
    if (open)
        openList();
    QList<grid::GridColumn> columns;
    for (const Column &c : m_descriptor.columns) {
        grid::GridColumn g;
        g.fieldName = text(c.field);
        const int f = viewFDB->fieldIndex(g.fieldName);
        // The title falls back to the field's display label, or to the bare field name when the
        // data set has no such field.
        g.title = c.title ? text(c.title) : (f >= 0 ? viewFDB->field(f).displayLabel : g.fieldName);
        g.kind = c.kind;
        g.footerType = c.footer;
        // Explicit footer text wins; otherwise footerFormat supplies the sum format, empty for
        // other footers.
        g.footerValue = c.footerText ? text(c.footerText) : footerFormat(c);
        // A width of zero or less means unset and becomes 80.
        g.width = c.width > 0 ? c.width : 80;
        g.displayFormat = text(c.format);
        g.isCurrency = c.currency;
        g.visible = c.visible;
        if (c.currency)
            g.kind = grid::ColumnKind::Money;
        columns << g;
    }
    DBGridEh1->setSourceModel(m_model);
    // With no descriptor columns the grid is given no column list here.
    if (!columns.isEmpty())
        DBGridEh1->setColumns(columns);
    // The footer row shows only when at least one column has a footer.
    DBGridEh1->setFooterVisible(std::any_of(columns.begin(), columns.end(),
                                            [](const grid::GridColumn &c) { return c.footerType != grid::FooterType::None; }));
    // The saved layout is applied after the columns are set, so the operator's widths and order
    // override the descriptor's.
    RestoreGridLayout(*DBGridEh1);
    // Opens sorted on the first column, newest codes first.
    if (open && DBGridEh1->columnCount() > 0)
        DBGridEh1->sortByField(DBGridEh1->column(0).fieldName, Qt::DescendingOrder);
}

void Tfrm_Baseabc::loadTemplates()
{
    dbRptName->clear();
    if (ModuleCode.isEmpty())
        return;
    dbRptName->addItems(TemplateNames(objectName(), ModuleCode));
    if (dbRptName->count() > 0)
        dbRptName->setCurrentIndex(0);
}

// The template manager button is passed among the targets, so the rights check covers it along
// with the standard actions.
void Tfrm_Baseabc::CheckRights() { ::CheckRights(this, ModuleCode, StandardRightsTargets(this, btnReportManage)); }

bool Tfrm_Baseabc::hasUnsavedEdit() const { return HasUnsavedChanges(*viewFDB); }

bool Tfrm_Baseabc::saveEdit()
{
    // True when nothing is pending or the post and commit report Done; any other result leaves the
    // edit in place and returns false.
    return !HasUnsavedChanges(*viewFDB) || appContext().dataModule()->PostAndCommit(*viewFDB) == RecordResult::Done;
}

void Tfrm_Baseabc::dropEdit() { DropChanges(*viewFDB); }

void Tfrm_Baseabc::PrintList(int mode)
{
    PrintOptions options;
    // Export from inside the print flow is offered only when Excel export is enabled, which ties
    // it to that action's rights.
    options.canExport = actExportExcel->isEnabled();
    options.caption = windowTitle();
    options.parent = this;
    // What the grid shows, as it shows it.
    GridPrintRows rows(*DBGridEh1);
    // The printed columns come from the grid's current columns and rows, so hidden columns and the
    // grid's order carry over.
    options.columns = rows.columns();
    PrintWithTemplate(objectName(), ModuleCode, mode, QStringLiteral("数据字段"), rows, dbRptName->currentText(), options);
}

void Tfrm_Baseabc::act_addExecute()
{
    openList();
    // Mode 1 opens the dialog to add a row; without a dialog class the command only opens the
    // list.
    if (m_descriptor.dialogClass)
        editInDialog(text(m_descriptor.dialogClass), 1);
}

void Tfrm_Baseabc::act_EditExecute()
{
    openList();
    // Mode 2 edits the current row and is skipped on an empty list.
    if (m_descriptor.dialogClass && !viewFDB->isEmpty())
        editInDialog(text(m_descriptor.dialogClass), 2);
}

void Tfrm_Baseabc::editInDialog(const QString &dialogClass, int mode)
{
    ShowAddDialog(dialogClass, mode, {}, viewFDB);
}

void Tfrm_Baseabc::setEmptyList(const QString &emptySelect, const QString &allSelect)
{
    m_emptySelect = emptySelect;
    m_allSelect = allSelect;
}

void Tfrm_Baseabc::act_deleteExecute()
{
    openList();
    // Needs both a generated delete statement and a current row. DeleteWithConfirm asks before
    // anything is removed.
    if (!viewFDB->deleteSql().isEmpty() && !viewFDB->isEmpty())
        DeleteWithConfirm(*viewFDB);
}

void Tfrm_Baseabc::act_findExecute() { ShowFilterDialog(viewFDB, DBGridEh1); }

void Tfrm_Baseabc::reopenList(const QString &select, const QList<std::pair<QString, db::Value>> &values)
{
    // The filter is lifted first so the new statement's rows are not hidden by a filter set for
    // the old one.
    viewFDB->setFiltered(false);
    viewFDB->close();
    viewFDB->setSelectSql(select);
    for (const auto &[name, value] : values)
        viewFDB->setParam(name, value);
    viewFDB->open();
}

void Tfrm_Baseabc::act_refExecute()
{
    viewFDB->setFiltered(false);
    // Names added from a dialog since (an area, a unit) show after a refresh;
    // the list names its lookups only while it is open.
    ReopenLookups(*viewFDB);
    viewFDB->close();
    viewFDB->open();
    // fetchAll reads every row at once, so footers and scrolling cover the whole list rather than
    // the first fetched rows.
    viewFDB->fetchAll();
}

void Tfrm_Baseabc::act_SetExecute() { ShowColumnSettings(windowTitle(), DBGridEh1); }

void Tfrm_Baseabc::exportGrid(QAction *action, bool (*save)(grid::DataGrid *, const QString &))
{
    // The export is logged with the action's caption before saving, and the save's result is not
    // checked.
    appContext().dataModule()->WriteOpLog(windowTitle(), action->text());
    save(DBGridEh1, windowTitle());
}

void Tfrm_Baseabc::actExportWordExecute() { exportGrid(actExportWord, &SaveGridAsWord); }
void Tfrm_Baseabc::actExportTxtExecute() { exportGrid(actExportTxt, &SaveGridAsText); }
void Tfrm_Baseabc::actExportExcelExecute() { exportGrid(actExportExcel, &SaveGridAsExcel); }
void Tfrm_Baseabc::actExporthtmExecute() { exportGrid(actExporthtm, &SaveGridAsHtml); }

void Tfrm_Baseabc::dbRptNameFooterEditButtonClick()
{
    PrintList(5);
    // After the mode-5 call the template list is read again, so its names follow any change made
    // there.
    loadTemplates();
    TryFocus(dbRptName);
}

void Tfrm_Baseabc::EditCopy1Execute()
{
    // Copy acts only while the grid has focus; elsewhere the shortcut does nothing.
    if (focusWidget() == DBGridEh1)
        DBGridEh1->copySelection();
}

void Tfrm_Baseabc::EditPaste1Execute()
{
    if (focusWidget() == DBGridEh1)
        DBGridEh1->paste();
}

QString Tfrm_Baseabc::logKey() const
{
    // No key field, a field missing from the data set, or an empty list all give a null key, which
    // logEdit does not log.
    if (LogKeyField.isEmpty() || viewFDB->fieldIndex(LogKeyField) < 0 || viewFDB->isEmpty())
        return {};
    const db::Value key = viewFDB->value(LogKeyField);
    return key.isNull() ? QString() : key.toString();
}

void Tfrm_Baseabc::logEdit(const QString &operation, const QString &key)
{
    // Only a null key is skipped; an empty but non-null key is still logged.
    if (!key.isNull())
        appContext().dataModule()->WriteOpLog(windowTitle(), operation, key);
}

void Tfrm_Baseabc::closeEvent(QCloseEvent *event)
{
    // m_closed makes the closing work run once, even if close is requested again or InitWindow
    // failed.
    if (!m_closed) {
        m_closed = true;
        appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("关闭") + windowTitle());
        if (m_descriptor.saveLayoutOnClose)
            SaveGridLayout(*DBGridEh1);
        try {
            viewFDB->close();
            // Rolling back drops any work left uncommitted in the data set's transaction when the
            // window closes.
            if (viewFDB->transaction().isActive())
                viewFDB->transaction().rollback();
        } catch (const db::DbError &) {
        }
    }
    QWidget::closeEvent(event);
}
