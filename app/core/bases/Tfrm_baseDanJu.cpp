/*
 * Implements the shared document window on one master data set that has its own write transaction,
 * a list model and a read-only list grid. Each change of the master's state is mapped onto
 * EditState, and RefreshActionStates then enables the actions for browse, edit or insert.
 * InitWindow, called after a derived window has set its fields and selects, loads either one bill
 * or the list, then the print templates and the rights check. Closing asks mayClose once, writes
 * the close log, saves the list grid's layout and rolls the master's transaction back through
 * CloseData.
 */
#include "app/core/bases/Tfrm_baseDanJu.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/OpenerHooks.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/printing/PrintWithTemplate.h"
#include "app/core/printing/QueryDataSource.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/EnterMovesOn.h"

Tfrm_baseDanJu::Tfrm_baseDanJu(QWidget *owner) : QWidget(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(0, 0, 790, 480);
    Tfrm_Base0003 *dm = appContext().dataModule();
    // The window owns this transaction for its whole life; CloseData rolls it back if it is still
    // active.
    m_tsMaster = std::make_unique<db::Transaction>(dm->dbDemo(), db::TransactionOptions::write());
    qryMaster = new db::DataSet(dm->dbDemo(), this);
    qryMaster->setObjectName(QStringLiteral("qryMaster"));
    qryMaster->setTransaction(m_tsMaster.get());
    qryMaster->setCachedUpdates(true);
    qryMaster->setFetchChunk(2048);
    m_listModel = new db::DataSetModel(qryMaster, this);
    DBGridEh2 = new grid::DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setReadOnly(true);
    buildActions();
    buildLayout();
    ui::EnterMovesOn::install(this);

    // Browse, Edit and Insert each map to their edit state and re-enable the actions. Inactive
    // changes nothing, so closing the master (as FilterToBill does) keeps the last state.
    connect(qryMaster, &db::DataSet::stateChanged, this, [this](db::DataSet::State s) {
        switch (s) {
        case db::DataSet::State::Browse: SetEditState(esBrowse); break;
        case db::DataSet::State::Edit: SetEditState(esEdit); break;
        case db::DataSet::State::Insert: SetEditState(esInsert); break;
        case db::DataSet::State::Inactive: break;
        }
    });
    // The hook always returns true, so it never refuses an edit. logBill writes nothing when the
    // bill code is null (no LogKeyField, or no bill).
    qryMaster->setBeforeEdit([this](db::DataSet &) {
        logBill(QStringLiteral("编辑"), currentBillCode());
        return true;
    });
    // Runs after every post, a new bill's first post included.
    qryMaster->setAfterPost([this](db::DataSet &) { logBill(QStringLiteral("保存"), currentBillCode()); });
    connect(DBGridEh2, &grid::DataGrid::databaseError, this, [](const db::DbError &e) { DbErrorPresenter::show(e); });
}

Tfrm_baseDanJu::~Tfrm_baseDanJu() = default;

void Tfrm_baseDanJu::buildActions()
{
    // Each action is made under its object name; Cancel and Save start disabled because the window
    // opens in browse.
    auto make = [this](const char *name) { return MakeStandardAction(this, name); };
    act_find = make("act_find");
    act_prior = make("act_prior");
    act_next = make("act_next");
    act_first = make("act_first");
    act_last = make("act_last");
    act_add = make("act_add");
    act_Edit = make("act_Edit");
    act_Cancel = make("act_Cancel");
    act_Save = make("act_Save");
    act_delete = make("act_delete");
    act_check = make("act_check");
    act_unCheck = make("act_unCheck");
    act_print = make("act_print");
    act_priew = make("act_priew");
    act_Set = make("act_Set");
    actexportExcel = make("actexportExcel");
    actExportWord = make("actExportWord");
    actexporthtm = make("actexporthtm");
    actexportTxt = make("actexportTxt");
    act_close = make("act_close");
    act_help = make("act_help");
    act_Cancel->setEnabled(false);
    act_Save->setEnabled(false);

    // The handler is called through its member pointer, so a derived window's override runs;
    // onCommand routes the call through the command boundary.
    auto bind = [this](QAction *a, void (Tfrm_baseDanJu::*handler)()) {
        onCommand(a, &QAction::triggered, [this, handler] { (this->*handler)(); });
    };
    bind(act_find, &Tfrm_baseDanJu::act_findExecute);
    bind(act_add, &Tfrm_baseDanJu::act_addExecute);
    bind(act_Edit, &Tfrm_baseDanJu::act_EditExecute);
    bind(act_Cancel, &Tfrm_baseDanJu::act_CancelExecute);
    bind(act_Save, &Tfrm_baseDanJu::act_SaveExecute);
    bind(act_delete, &Tfrm_baseDanJu::act_deleteExecute);
    bind(act_check, &Tfrm_baseDanJu::act_checkExecute);
    bind(act_unCheck, &Tfrm_baseDanJu::act_unCheckExecute);
    bind(act_Set, &Tfrm_baseDanJu::act_SetExecute);
    bind(actexportExcel, &Tfrm_baseDanJu::actexportExcelExecute);
    bind(actExportWord, &Tfrm_baseDanJu::actExportWordExecute);
    bind(actexporthtm, &Tfrm_baseDanJu::actexporthtmExecute);
    bind(actexportTxt, &Tfrm_baseDanJu::actexportTxtExecute);
    // Mode 1 previews and mode 2 prints; PrintBill applies the approval check only to these two
    // modes.
    onCommand(act_priew, &QAction::triggered, [this] { PrintBill(1); });
    onCommand(act_print, &QAction::triggered, [this] { PrintBill(2); });
    // The bof and eof guards make prior and next do nothing at the ends of the list; first moves
    // only when recNo() is above 0, and last needs only an open list.
    onCommand(act_prior, &QAction::triggered, [this] {
        if (qryMaster->isActive() && !qryMaster->bof())
            qryMaster->prior();
    });
    onCommand(act_next, &QAction::triggered, [this] {
        if (qryMaster->isActive() && !qryMaster->eof())
            qryMaster->next();
    });
    onCommand(act_first, &QAction::triggered, [this] {
        if (qryMaster->isActive() && qryMaster->recNo() > 0)
            qryMaster->first();
    });
    onCommand(act_last, &QAction::triggered, [this] {
        if (qryMaster->isActive())
            qryMaster->last();
    });
    connect(act_close, &QAction::triggered, this, [this] { CloseChildWindow(this); });

    exportMenu = new QMenu(QStringLiteral("导出"), this);
    exportMenu->addActions({actexportExcel, actExportWord, actexporthtm, actexportTxt});
    printMenu = new QMenu(QStringLiteral("打印"), this);
    printMenu->addActions({act_priew, act_print});
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(act_add);
    PopupMenu1->addAction(MenuItemFor(act_Edit, QStringLiteral("修改"), this));
    PopupMenu1->addActions({act_Cancel, act_Save, act_delete, act_find});
    PopupMenu1->addAction(MenuItemFor(act_first, QStringLiteral("最前"), this));
    PopupMenu1->addAction(MenuItemFor(act_prior, QStringLiteral("向前"), this));
    PopupMenu1->addAction(MenuItemFor(act_next, QStringLiteral("向后"), this));
    PopupMenu1->addAction(MenuItemFor(act_last, QStringLiteral("最后"), this));
    PopupMenu1->addMenu(printMenu);
    QAction *exportItem = PopupMenu1->addMenu(exportMenu);
    // Ctrl+O opens the export submenu from the list's context menu.
    exportItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    PopupMenu1->addActions({act_check, act_unCheck, act_help});
    PopupMenu1->addAction(MenuItemFor(act_Set, QStringLiteral("列设置……"), this));
    PopupMenu1->addAction(act_close);
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is mapped from the grid's viewport to global coordinates, so the menu
    // opens under the cursor.
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGridEh2->viewport()->mapToGlobal(pos)); });
}

void Tfrm_baseDanJu::buildLayout()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addActions({act_find, act_prior, act_next, act_add, act_Edit, act_Cancel, act_Save, act_delete,
                          act_check, act_unCheck, act_Set});
    // Export and print become instant-popup buttons: a single click opens their menu.
    auto dropDown = [this](const QString &caption, QMenu *menu) {
        auto *b = new QToolButton(ToolBar1);
        b->setText(caption);
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        ToolBar1->addWidget(b);
    };
    dropDown(QStringLiteral("导出"), exportMenu);
    dropDown(QStringLiteral("打印"), printMenu);
    dbRptName = new QComboBox(ToolBar1);
    dbRptName->setObjectName(QStringLiteral("dbRptName"));
    dbRptName->setMinimumWidth(140);
    ToolBar1->addWidget(dbRptName);
    btnReportManage = new QPushButton(QStringLiteral("报表管理"), ToolBar1);
    ToolBar1->addWidget(btnReportManage);
    ToolBar1->addAction(act_close);
    // The report management button opens PrintBill in mode 5, which skips the bill checks.
    onCommand(btnReportManage, &QPushButton::clicked, [this] { dbRptNameFooterEditButtonClick(); });

    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    auto *listLayout = new QVBoxLayout(TabSheet1);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(DBGridEh2);
    // The edit page is left empty here; a derived window fills it.
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("单据浏览"));
    PageControl1->addTab(TabSheet2, QStringLiteral("单据编辑"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(PageControl1, 1);
}

void Tfrm_baseDanJu::InitWindow(int billId)
{
    // The object name is the class name without a leading 'T', for example "Tfrm_MasterDetail2"
    // becomes "frm_MasterDetail2"; templates and printing look it up by this name.
    QString name = QString::fromLatin1(metaObject()->className());
    if (name.startsWith(u'T'))
        name.remove(0, 1);
    setObjectName(name);
    appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("进入") + windowTitle());
    // Any throw here, a refused rights check included, sets m_closed before it is rethrown, so
    // closeEvent skips the close log, the layout save and CloseData for a window that never
    // opened.
    try {
        // A non-zero id shows that bill alone; otherwise the list opens with its select, unless it
        // is already open.
        if (billId != 0)
            FilterToBill(billId);
        else if (!qryMaster->isActive())
            qryMaster->open();
        DBGridEh2->setSourceModel(m_listModel);
        loadTemplates();
        CheckRights();
    } catch (...) {
        m_closed = true; // the window never opened: nothing to store
        throw;
    }
    // Reached only when every step above succeeded.
    RefreshActionStates();
}

void Tfrm_baseDanJu::setListSql(const QString &sql, const QString &oneBillSql)
{
    m_listSql = sql;
    m_oneBillSql = oneBillSql;
    // An open master keeps its current select; the new list select takes effect at the next
    // reloadList.
    if (!qryMaster->isActive())
        qryMaster->setSelectSql(sql);
}

void Tfrm_baseDanJu::reloadList()
{
    // Closing first replaces a one-bill filter with the list's own select.
    qryMaster->close();
    qryMaster->setSelectSql(m_listSql);
    qryMaster->open();
}

void Tfrm_baseDanJu::placeInList(int billId)
{
    // Id 0 means no bill and is ignored.
    if (billId == 0)
        return;
    if (!qryMaster->isActive())
        qryMaster->open();
    // When RereadRows reports false, the bill is shown alone through FilterToBill.
    if (!RereadRows(*qryMaster, {QStringLiteral("BILLID")}, {{billId}}))
        FilterToBill(billId);
}

void Tfrm_baseDanJu::FilterToBill(int billId)
{
    // Refused while a bill is being edited or inserted, because closing the master would drop its
    // changes.
    if (billId == 0 || EditState == esEdit || EditState == esInsert)
        return;
    qryMaster->close();
    // The bill's parts are forgotten before the master reopens, so its lines are read afresh along
    // with it.
    ForgetBillParts();
    // Read by its key, not looked for among the bills listed: a drill-down
    // may name a bill older than the list's first page. Read afresh also
    // when the window shows that bill already: another window may have
    // changed what the database computes for it (returned quantities,
    // settled amounts).
    qryMaster->setSelectSql(m_oneBillSql);
    // Bound by name to the ":BILLID" of the one-bill select.
    qryMaster->setParam(QStringLiteral("BILLID"), billId);
    qryMaster->open();
}

void Tfrm_baseDanJu::loadTemplates()
{
    dbRptName->clear();
    dbRptName->addItems(TemplateNames(objectName(), BillType));
    // With no templates the combo has no current item, and PrintBill then passes an empty template
    // name.
    if (dbRptName->count() > 0)
        dbRptName->setCurrentIndex(0);
}

void Tfrm_baseDanJu::CheckRights() { ::CheckRights(this, BillType, StandardRightsTargets(this, btnReportManage)); }

// An edit that changed nothing does not count as unsaved, so closing is not held up by it.
bool Tfrm_baseDanJu::hasUnsavedEdit() const { return qryMaster->isEditing() && HasUnsavedChanges(*qryMaster); }

bool Tfrm_baseDanJu::saveEdit()
{
    // Save returns nothing, so success is judged by whether the master has left editing. The base
    // save is empty, so without an override this returns false while editing.
    CommandBoundary::run([this] { act_SaveExecute(); });
    return !qryMaster->isEditing();
}

void Tfrm_baseDanJu::dropEdit()
{
    if (qryMaster->isEditing())
        DropChanges(*qryMaster);
}

void Tfrm_baseDanJu::operatorChanged() { RefreshActionStates(); }

void Tfrm_baseDanJu::SetEditState(qint16 state)
{
    EditState = state;
    RefreshActionStates();
}

void Tfrm_baseDanJu::RefreshActionStates()
{
    // Any other value leaves every action as it is.
    if (EditState != esBrowse && EditState != esEdit && EditState != esInsert)
        return;
    const bool browse = EditState == esBrowse;
    // An action is touched only while visible unless evenHidden is set, so an action a derived
    // window has hidden keeps its enabled state.
    auto set = [](QAction *a, bool on, bool evenHidden = false) {
        if (evenHidden || a->isVisible())
            a->setEnabled(on);
    };
    for (QAction *a : {act_find, act_add, act_Edit, act_delete, act_check, act_unCheck})
        set(a, browse);
    set(act_Save, !browse);
    set(act_Cancel, !browse);
    set(act_print, browse, !browse);
    set(act_close, browse, true);
    // Navigation copies act_find's enabling, even when act_find is hidden and so kept its earlier
    // state.
    for (QAction *a : {act_first, act_prior, act_next, act_last})
        set(a, act_find->isEnabled(), true);
    set(act_Set, EditState != esInsert);
    // Another bill cannot be chosen while one is being edited.
    DBGridEh2->setEnabled(browse);
}

// The base validation accepts every bill.
bool Tfrm_baseDanJu::ValidateBill() { return true; }

void Tfrm_baseDanJu::CloseData()
{
    // Closes the master before rolling back, so anything not committed is dropped. A database
    // error here is swallowed so the window still closes.
    try {
        qryMaster->close();
        if (m_tsMaster->isActive())
            m_tsMaster->rollback();
    } catch (const db::DbError &) {
    }
}

bool Tfrm_baseDanJu::hasBill() const { return qryMaster->isActive() && !qryMaster->isEmpty(); }

QString Tfrm_baseDanJu::currentBillCode() const
{
    // Empty when there is no LogKeyField, no bill, or the field is missing from the master; these
    // results are null, so logBill skips them.
    if (LogKeyField.isEmpty() || !hasBill() || qryMaster->fieldIndex(LogKeyField) < 0)
        return {};
    const db::Value v = qryMaster->value(LogKeyField);
    return v.isNull() ? QString() : v.toString();
}

void Tfrm_baseDanJu::logBill(const QString &operation, const QString &billCode)
{
    if (!billCode.isNull())
        appContext().dataModule()->WriteOpLog(windowTitle(), operation, billCode);
}

void Tfrm_baseDanJu::logAction(const QAction *action)
{
    appContext().dataModule()->WriteOpLog(windowTitle(), action->text());
}

void Tfrm_baseDanJu::PrintBill(int mode)
{
    // Only preview (1) and print (2) need a bill. With PrintAfterCheck "1", a bill whose billstate
    // is 0 is refused. Other modes, such as 5, go on and bind id 0 when there is no bill.
    if (mode == 1 || mode == 2) {
        if (!hasBill())
            return;
        if (appContext().logInfo().PrintAfterCheck == QLatin1String("1") && qryMaster->value(u"billstate").toInt() == 0) {
            AppMessageBox(QStringLiteral("该单据没有核准不能打印，请核准该单据！"));
            return;
        }
    }
    const int billId = hasBill() ? qryMaster->value(u"BillID").toInt() : 0;
    // The print data is read in its own read transaction, copied into an in-memory source, and
    // committed before the print dialog opens.
    db::Transaction tr(appContext().dataModule()->dbDemo(), db::TransactionOptions::read());
    db::Statement st(tr, ReportSql);
    st.bind(0, billId);
    st.execute();
    const report::MemoryDataSource rows = QueryDataSource(st);
    tr.commit();
    PrintOptions options;
    // Export from the print dialog follows the Excel export action's enabling.
    options.canExport = actexportExcel->isEnabled();
    options.caption = windowTitle();
    options.headerFields = ReportHeaderFields;
    options.hiddenFields = ReportHiddenFields;
    options.parent = this;
    PrintWithTemplate(objectName(), BillType, mode, QStringLiteral("数据字段"), rows, dbRptName->currentText(), options);
}

void Tfrm_baseDanJu::dbRptNameFooterEditButtonClick()
{
    PrintBill(5);
    // Templates added or renamed in the management dialog appear at once; the focus goes back to
    // the combo.
    loadTemplates();
    TryFocus(dbRptName);
}

// The base window has nothing to find; a derived window supplies the search.
void Tfrm_baseDanJu::act_findExecute() {}

void Tfrm_baseDanJu::act_addExecute()
{
    // Shows the edit page before appending; the append puts the master into Insert, and the state
    // hook then switches the actions to esInsert.
    PageControl1->setCurrentWidget(TabSheet2);
    if (!qryMaster->isActive())
        qryMaster->open();
    qryMaster->append();
}

void Tfrm_baseDanJu::act_EditExecute()
{
    // Does nothing without a bill; the beforeEdit hook logs the edit.
    if (hasBill())
        qryMaster->edit();
}

// Cancel and save do nothing here; a derived window supplies them.
void Tfrm_baseDanJu::act_CancelExecute() {}
void Tfrm_baseDanJu::act_SaveExecute() {}

void Tfrm_baseDanJu::act_deleteExecute()
{
    if (!qryMaster->isActive())
        qryMaster->open();
    // Nothing is deleted when the list is empty or the master has no delete SQL.
    if (qryMaster->isEmpty() || qryMaster->deleteSql().isEmpty())
        return;
    // The code is read before the row is deleted and is logged only when DeleteWithConfirm returns
    // Done.
    const QString code = currentBillCode();
    if (DeleteWithConfirm(*qryMaster) == RecordResult::Done)
        logBill(QStringLiteral("删除"), code);
}

// Here approving and unapproving only write the log.
void Tfrm_baseDanJu::act_checkExecute() { logAction(act_check); }
void Tfrm_baseDanJu::act_unCheckExecute() { logAction(act_unCheck); }

grid::DataGrid *Tfrm_baseDanJu::shownGrid() const
{
    grid::DataGrid *lines = editGrid();
    // The edit grid is used only while the edit page is shown and the derived window has one. With
    // the base editGrid (null), the list grid is used even on the edit page.
    return PageControl1->currentWidget() == TabSheet2 && lines ? lines : DBGridEh2;
}

void Tfrm_baseDanJu::act_SetExecute()
{
    ShowColumnSettings(windowTitle(), shownGrid());
    logAction(act_Set);
}

void Tfrm_baseDanJu::exportGrid(QAction *action, bool (*save)(grid::DataGrid *, const QString &))
{
    // Logs the export before saving the grid; the save's result is not used.
    logAction(action);
    save(shownGrid(), windowTitle());
}

void Tfrm_baseDanJu::actexportExcelExecute() { exportGrid(actexportExcel, &SaveGridAsExcel); }
void Tfrm_baseDanJu::actExportWordExecute() { exportGrid(actExportWord, &SaveGridAsWord); }
void Tfrm_baseDanJu::actexporthtmExecute() { exportGrid(actexporthtm, &SaveGridAsHtml); }
void Tfrm_baseDanJu::actexportTxtExecute() { exportGrid(actexportTxt, &SaveGridAsText); }

void Tfrm_baseDanJu::closeEvent(QCloseEvent *event)
{
    // Before the window is marked closed, mayClose can refuse and keep it open. Once m_closed is
    // set (by a first close or a failed InitWindow), later close events go straight through.
    if (!m_closed && !mayClose()) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        // Set first so that the log, the layout save and CloseData run only once.
        m_closed = true;
        appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("关闭") + windowTitle());
        SaveGridLayout(*DBGridEh2);
        CloseData();
    }
    QWidget::closeEvent(event);
}
