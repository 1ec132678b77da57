/*
 * Shows one hierarchical table as a tree: T1 holds the rows on the write transaction with cached
 * updates, TreeNodeModel builds nodes from it and the view displays them. SetupTree must follow
 * construction to give the select, key and table; it checks rights, closing the window on refusal,
 * then opens T1, binds the model and follows saved rows. Moving the selection moves T1, add and
 * edit open a node dialog on T1, and each model reset puts back the open nodes and the selection.
 */
#include "app/core/kit/OpenerHooks.h"
#include "app/masterdata/Tfrm_AreaInfo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

#include "app/core/kit/AppError.h"
#include "app/core/bases/CheckRights.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/bases/TreeNodeModel.h"
#include "app/core/bases/TreeTable.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

// Every child is created with this window as parent and so is deleted with it.
Tfrm_AreaInfo::Tfrm_AreaInfo(QWidget *owner, int)
    : QWidget(owner), T1(new db::DataSet(appContext().dataModule()->dbDemo(), this)),
      cxDBTreeList1(new QTreeView(this)), treeModel(new TreeNodeModel(this)), PM001(new QMenu(this)),
      btnEdit(new QPushButton(QStringLiteral("编辑 &E ▼"), this)), btnClose(new QPushButton(QStringLiteral("关闭&Quit"), this))
{
    setObjectName(QStringLiteral("frm_AreaInfo"));
    setFixedSize(474, 365);
    T1->setObjectName(QStringLiteral("T1"));
    T1->setTransaction(&appContext().dataModule()->trWrite());
    T1->setCachedUpdates(true);
    buildActions();
    buildLayout();
}

// The children (data set, model, view) are deleted after this window's own
// members: their signals must no longer reach the handlers that use them.
Tfrm_AreaInfo::~Tfrm_AreaInfo()
{
    // Only connections ending in this window are cut; other receivers of the model and selection
    // signals keep theirs.
    disconnect(treeModel, nullptr, this, nullptr);
    disconnect(cxDBTreeList1->selectionModel(), nullptr, this, nullptr);
}

void Tfrm_AreaInfo::buildActions()
{
    // Makes each action on this window with its object name and optional shortcut.
    const auto action = [this](const QString &text, const char *name, const QKeySequence &key = {}) {
        return MakeWindowAction(this, text, key, name);
    };
    act_add = action(QStringLiteral("增加同级"), "act_add", QKeySequence(Qt::CTRL | Qt::Key_N));
    addSub = action(QStringLiteral("增加"), "addSub");
    act_Edit = action(QStringLiteral("编辑"), "act_Edit", QKeySequence(Qt::CTRL | Qt::Key_E));
    act_Delete = action(QStringLiteral("删除"), "act_Delete", QKeySequence(Qt::Key_Delete));
    act_ref = action(QStringLiteral("刷新"), "act_ref", QKeySequence(Qt::Key_F5));
    act_showAll = action(QStringLiteral("展开全部"), "act_showAll");
    act_show1Level = action(QStringLiteral("全部收缩"), "act_show1Level");
    act_Cancel = action(QStringLiteral("取消"), "act_Cancel", QKeySequence(Qt::CTRL | Qt::Key_Z));
    act_Cancel->setEnabled(false);
    act_help = action(QStringLiteral("帮助"), "act_help", QKeySequence(Qt::Key_F1));

    // "增加同级" runs by its shortcut only; it has no place in the menu.
    PM001->addActions({addSub, act_Edit, act_Delete});
    PM001->addSeparator();
    PM001->addActions({act_ref, act_showAll, act_show1Level});

    // Both add actions log the selected node, if any, and open the node dialog in mode 1; edit
    // uses mode 2.
    for (QAction *a : {act_add, addSub}) {
        CommandBoundary::connect(a, &QAction::triggered, this, [this, a] {
            logWithSelectedNode(a);
            showNodeDialog(1);
        });
    }
    CommandBoundary::connect(act_Edit, &QAction::triggered, this, [this] {
        logWithSelectedNode(act_Edit);
        showNodeDialog(2);
    });
    CommandBoundary::connect(act_Delete, &QAction::triggered, this, [this] { deleteNode(); });
    CommandBoundary::connect(act_ref, &QAction::triggered, this, [this] {
        log(act_ref, {});
        // Only repaints the view from the nodes it has; T1 is not read again.
        cxDBTreeList1->viewport()->update();
    });
    CommandBoundary::connect(act_showAll, &QAction::triggered, this, [this] {
        log(act_showAll, {});
        cxDBTreeList1->expandAll();
    });
    CommandBoundary::connect(act_show1Level, &QAction::triggered, this, [this] {
        log(act_show1Level, {});
        cxDBTreeList1->collapseAll();
    });
}

void Tfrm_AreaInfo::buildLayout()
{
    cxDBTreeList1->setObjectName(QStringLiteral("cxDBTreeList1"));
    cxDBTreeList1->setModel(treeModel);
    cxDBTreeList1->header()->hide();
    cxDBTreeList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxDBTreeList1->setDragEnabled(false);
    cxDBTreeList1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxDBTreeList1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxDBTreeList1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter turns Enter on the tree into the edit command; see eventFilter.
    cxDBTreeList1->installEventFilter(this);
    connect(cxDBTreeList1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The node under the mouse is selected before the menu opens.
        const QModelIndex node = cxDBTreeList1->indexAt(at);
        if (node.isValid())
            cxDBTreeList1->setCurrentIndex(node);
        PM001->exec(cxDBTreeList1->viewport()->mapToGlobal(at));
    });
    // A double click, like Enter, edits only while act_Edit is enabled.
    connect(cxDBTreeList1, &QAbstractItemView::doubleClicked, this, [this] {
        if (act_Edit->isEnabled())
            act_Edit->trigger();
    });
    // Selection changes move T1 through selectionMoved, run inside CommandBoundary.
    connect(cxDBTreeList1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { CommandBoundary::run([this] { selectionMoved(); }); });
    keepViewOverReset();

    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnEdit, &QPushButton::clicked, this, [this] { PopupUnder(PM001, btnEdit); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseChildWindow(this); });
    auto *bar = new QHBoxLayout;
    bar->addWidget(btnEdit);
    bar->addStretch();
    bar->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxDBTreeList1, 1);
    layout->addLayout(bar);
}

// The model is built again after every change of T1: the view keeps its
// open nodes and its selected node across that.
void Tfrm_AreaInfo::keepViewOverReset()
{
    connect(treeModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_expanded.clear();
        // Descends only into expanded nodes, so each id collected is an open node; a node without
        // an id is stored as 0.
        const std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
            for (int r = 0; r < treeModel->rowCount(parent); ++r) {
                const QModelIndex node = treeModel->index(r, 0, parent);
                if (cxDBTreeList1->isExpanded(node)) {
                    m_expanded << treeModel->idOf(node).value_or(0);
                    collect(node);
                }
            }
        };
        collect({});
        // The selected id is kept as a fallback for when T1 stands on no usable key.
        m_current = selectedId();
    });
    connect(treeModel, &QAbstractItemModel::modelReset, this, [this] {
        // Blocked so setting the current index below does not call selectionMoved and locate T1
        // again.
        const QSignalBlocker block(cxDBTreeList1->selectionModel());
        for (int id : std::as_const(m_expanded))
            cxDBTreeList1->setExpanded(treeModel->indexOf(id), true);
        // The row T1 stands on: the node just saved, or the one selected.
        std::optional<int> current = m_current;
        // T1's own row wins over the kept selection: after saving a new node with id 42, T1 stands
        // on 42, so node 42 is selected once the model is rebuilt.
        if (T1->isActive() && !T1->isEmpty() && !KeyFieldName.isEmpty() && !T1->value(KeyFieldName).isNull())
            current = T1->value(KeyFieldName).toInt();
        if (!current)
            return;
        const QModelIndex node = treeModel->indexOf(*current);
        // Every ancestor is opened so the node is visible before it is selected and scrolled to.
        for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
            cxDBTreeList1->setExpanded(p, true);
        cxDBTreeList1->setCurrentIndex(node);
        cxDBTreeList1->scrollTo(node);
    });
}

void Tfrm_AreaInfo::SetupTree(const TreeWindowConfig &config)
{
    // T1 is closed first so the new select takes effect when it is opened below.
    T1->close();
    T1->setSelectSql(QString::fromUtf16(config.selectSql));
    KeyFieldName = QString::fromUtf16(config.keyField);
    ModuleCode = QString::fromUtf16(config.moduleCode);
    m_updateTable = QString::fromUtf16(config.updateTable);
    m_updateKey = QString::fromUtf16(config.updateKey);
    m_listField = QString::fromUtf16(config.listField);
    // m_table may be null; deleteNode then skips the child check.
    m_table = TreeTable::byName(m_updateTable);
    // Rights are checked before T1 opens; on refusal nothing is read and the window closes.
    if (!checkTreeRights())
        return;
    CommandBoundary::run([&] {
        // The update statements are prepared from the key and table before T1 is opened and the
        // model is bound to it.
        appContext().dataModule()->PrepareUpdateSQL(m_updateKey, m_updateTable, *T1);
        if (!T1->isActive())
            T1->open();
        treeModel->setDataSet(T1, KeyFieldName, QString::fromUtf16(config.parentField), m_listField);
    });
    // A node saved here, or elsewhere (a goods type added from the goods
    // dialog), shows at once as the table now has it.
    SavedRows::followRows(this, *T1, {KeyFieldName});
    cxDBTreeList1->setFocus();
}

bool Tfrm_AreaInfo::checkTreeRights()
{
    RightsTargets targets;
    // The add right governs both add actions; edit and delete govern one action each.
    targets.actions[ModuleRights::Add] = {act_add, addSub};
    targets.actions[ModuleRights::Edit] = {act_Edit};
    targets.actions[ModuleRights::Delete] = {act_Delete};
    // A refusal is told here (the editor shows its message itself) and the
    // window closes.
    if (CommandBoundary::run([&] { CheckRights(this, ModuleCode, targets); }))
        return true;
    // Closed once the opener has placed the window.
    QTimer::singleShot(0, this, [this] { CloseChildWindow(this); });
    return false;
}

std::optional<int> Tfrm_AreaInfo::selectedId() const
{
    // Empty when the model gives no id for the current index.
    return treeModel->idOf(cxDBTreeList1->currentIndex());
}

void Tfrm_AreaInfo::selectionMoved()
{
    const std::optional<int> id = selectedId();
    // T1 moves only while browsing, so a row being inserted or edited stays current.
    if (id && T1->isActive() && T1->state() == db::DataSet::State::Browse)
        T1->locate(KeyFieldName, *id);
}

void Tfrm_AreaInfo::log(const QAction *action, const QString &code)
{
    // Each entry records the window title, the action's text and a node's code, which is empty for
    // refresh and expand.
    appContext().dataModule()->WriteOpLog(windowTitle(), action->text(), code);
}

void Tfrm_AreaInfo::logWithSelectedNode(const QAction *action)
{
    // Without a selected node nothing is logged.
    if (selectedId())
        log(action, cxDBTreeList1->currentIndex().data().toString());
}

void Tfrm_AreaInfo::showNodeDialog(int mode)
{
    // Adding needs only an open T1; editing (mode 2) also needs a selected node.
    if (!T1->isActive() || (mode == 2 && !selectedId()))
        return;
    // BAS_MODNAME, in any case, takes another dialog class; every other table takes
    // Tfrm_Areaaddtion.
    const bool modules = m_updateTable.toUpper() == QLatin1String("BAS_MODNAME");
    ShowTreeAddDialog(modules ? QStringLiteral("Tfrm_Areaaddtion2") : QStringLiteral("Tfrm_Areaaddtion"), nullptr, mode,
                      {}, m_updateKey, m_updateTable, T1);
}

void Tfrm_AreaInfo::deleteNode()
{
    const std::optional<int> id = selectedId();
    if (!id || !T1->isActive())
        return;
    // The database refuses too; the operator is told before being asked.
    if (m_table && m_table->hasChildren(*id)) {
        AppMessageBox(QStringLiteral("该记录已经被使用不能删除!"), QStringLiteral("操作提示"));
        return;
    }
    // Without m_table or without children, DeleteWithConfirm asks and then deletes T1's current
    // row.
    DeleteWithConfirm(*T1);
}

bool Tfrm_AreaInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxDBTreeList1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (act_Edit->isEnabled())
                act_Edit->trigger();
            // Enter is consumed even while edit is disabled, so the view never gets it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tfrm_AreaInfo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Inside an MDI subwindow, the frame returns to the top left each time the window is shown.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->move(0, 0);
}

TARVO_REGISTER_WINDOW(Tfrm_AreaInfo)
