#include "app/core/admin/Tfrm_RightSet.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

#include "app/core/AppContext.h"
#include "app/core/EditRoutines.h"
#include "app/core/TLogInfo.h"
#include "app/core/Tfrm_Base0003.h"
#include "app/core/WindowClassRegistry.h"
#include "app/core/bases/CheckRights.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

TARVO_REGISTER_WINDOW(Tfrm_RightSet)

namespace {

Tfrm_Base0003 &dm()
{
    return *appContext().dataModule();
}

// Item data of the tree nodes: what the node stands for and its id.
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
constexpr int HolderKindRole = Qt::UserRole + 2;
enum NodeKind { HolderTop, HolderNode, ModuleNode };

QTreeWidgetItem *node(const QString &text, NodeKind kind, int id, int kindOfHolder = 0)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KindRole, kind);
    item->setData(0, IdRole, id);
    item->setData(0, HolderKindRole, kindOfHolder);
    return item;
}

// Rows (id, text) of a statement with bound values, read in trSpeedRead.
QList<QPair<int, QString>> idTextRows(const QString &sql, const QList<db::Value> &values = {})
{
    QList<QPair<int, QString>> rows;
    db::Transaction &tr = dm().trSpeedRead();
    tr.start();
    try {
        db::Statement st(tr, sql);
        for (int i = 0; i < values.size(); ++i)
            st.bind(i, values[i]);
        st.execute();
        while (st.fetch())
            rows.append({st.value(0).toInt(), st.value(1).toString()});
        tr.rollback();
    } catch (const db::DbError &) {
        if (tr.isActive())
            tr.rollback();
        throw;
    }
    return rows;
}

} // namespace

Tfrm_RightSet::Tfrm_RightSet(QWidget *owner, int)
    : QWidget(owner), m_holders(new QTreeWidget(this)), m_modules(new QTreeWidget(this)), m_label(new QLabel(this)),
      m_grid(new QTableView(this)), m_model(new RightsGridModel(this)), m_popup(new QMenu(this)),
      m_caption(QStringLiteral("权限设置"))
{
    setObjectName(QStringLiteral("frm_RightSet"));
    setWindowTitle(m_caption);

    m_holders->setHeaderHidden(true);
    m_modules->setHeaderHidden(true);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    const struct
    {
        const char16_t *caption;
        QKeySequence key;
        std::function<void()> run;
    } commands[] = {
        {u"编辑", QKeySequence(Qt::CTRL | Qt::Key_E), [this] { edit(); }},
        {u"保存", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); }},
        {u"关闭", QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] {
             if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
                 sub->close();
             else
                 close();
         }},
        {u"当前功能全部授权", {}, [this] { grantAll(true, false); }},
        {u"当前功能全部取消授权", {}, [this] { grantAll(false, false); }},
        {u"全部授权", {}, [this] { grantAll(true, true); }},
        {u"全部取消授权", {}, [this] { grantAll(false, true); }},
    };
    auto *bar = new QHBoxLayout;
    for (const auto &c : commands) {
        auto *a = new QAction(QString::fromUtf16(c.caption), this);
        a->setShortcut(c.key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, c.run);
        m_actions << a;
        if (m_actions.size() <= 3) {
            addAction(a);
            auto *button = new QPushButton(a->text(), this);
            connect(button, &QPushButton::clicked, a, &QAction::trigger);
            connect(a, &QAction::changed, button, [a, button] {
                button->setVisible(a->isVisible());
                button->setEnabled(a->isEnabled());
            });
            bar->addWidget(button);
        } else {
            m_popup->addAction(a);
        }
    }
    bar->addStretch();

    auto *left = new QSplitter(Qt::Vertical, this);
    left->addWidget(m_holders);
    left->addWidget(m_modules);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_label);
    rightLayout->addWidget(m_grid);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addLayout(bar);

    connect(m_holders, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { holderSelected(current); });
    connect(m_modules, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { moduleSelected(current); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { edit(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });

    dm().WriteOpLog(m_caption, QStringLiteral("进入") + m_caption);
    RightsTargets targets;
    targets.actions[ModuleRights::Edit] = {action(QStringLiteral("编辑"))};
    targets.actions[ModuleRights::Save] = {action(QStringLiteral("保存"))};
    CheckRights(QString::number(ModuleCode), targets);
    buildHolderTree();
    buildModuleTree();
}

Tfrm_RightSet::~Tfrm_RightSet() = default;

void Tfrm_RightSet::buildHolderTree()
{
    m_holders->clear();
    auto *groups = node(QStringLiteral("操作组"), HolderTop, 0, int(RightsHolder::Group));
    for (const auto &[id, name] : idTextRows(QStringLiteral("select ID, GROUPNAME from BAS_OPGROUP order by ID")))
        groups->addChild(node(name, HolderNode, id, int(RightsHolder::Group)));
    auto *operators = node(QStringLiteral("操作员"), HolderTop, 0, int(RightsHolder::Operator));
    for (const auto &[id, name] : idTextRows(QStringLiteral("select OPID, OPNAME from BAS_OPTER order by OPID")))
        operators->addChild(node(name, HolderNode, id, int(RightsHolder::Operator)));
    m_holders->addTopLevelItems({groups, operators});
    m_holders->expandAll();
}

void Tfrm_RightSet::buildModuleTree()
{
    m_modules->clear();
    const auto roots = idTextRows(QStringLiteral(
        "select MODID, NAME from BAS_MODNAME where (ISUSE<>1 or ISUSE is null) and PARENTID is null"));
    if (roots.isEmpty())
        return;
    // Only the first root; its grouping nodes below it to any depth.
    std::function<void(QTreeWidgetItem *, int)> addChildren = [&](QTreeWidgetItem *parent, int parentId) {
        for (const auto &[id, name] : idTextRows(QStringLiteral("select MODID, NAME from BAS_MODNAME where "
                                                                "(ISUSE<>1 or ISUSE is null) and PARENTID=?"),
                                                 {parentId})) {
            auto *child = node(name, ModuleNode, id);
            parent->addChild(child);
            addChildren(child, id);
        }
    };
    auto *root = node(roots.first().second, ModuleNode, roots.first().first);
    addChildren(root, roots.first().first);
    m_modules->addTopLevelItem(root);
    m_modules->expandAll();
}

QTreeWidgetItem *Tfrm_RightSet::holderNode(RightsHolder kind, int id) const
{
    for (int t = 0; t < m_holders->topLevelItemCount(); ++t) {
        QTreeWidgetItem *top = m_holders->topLevelItem(t);
        if (top->data(0, HolderKindRole).toInt() != int(kind))
            continue;
        for (int c = 0; c < top->childCount(); ++c) {
            if (top->child(c)->data(0, IdRole).toInt() == id)
                return top->child(c);
        }
    }
    return nullptr;
}

QTreeWidgetItem *Tfrm_RightSet::moduleNode(int moduleId) const
{
    for (QTreeWidgetItemIterator it(m_modules); *it; ++it) {
        if ((*it)->data(0, IdRole).toInt() == moduleId)
            return *it;
    }
    return nullptr;
}

QAction *Tfrm_RightSet::action(const QString &caption) const
{
    for (QAction *a : m_actions) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

void Tfrm_RightSet::holderSelected(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (item->data(0, KindRole).toInt() != HolderNode) {
        m_holder.reset();
        m_label->clear();
        return;
    }
    const auto kind = RightsHolder(item->data(0, HolderKindRole).toInt());
    const int id = item->data(0, IdRole).toInt();
    try {
        // Every module gets a row for the holder before the grid lists them.
        dm().RunSQL(QStringLiteral("execute procedure ININRIGHT ?, ?"), {int(kind), id});
        m_model->setEditable(false);
        m_model->load(dm(), kind, id);
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
        return;
    }
    m_holder = Holder{kind, id};
    m_label->setText((kind == RightsHolder::Operator ? QStringLiteral("操作员:") : QStringLiteral("操作组:"))
                     + item->text(0).trimmed());
}

void Tfrm_RightSet::moduleSelected(QTreeWidgetItem *item)
{
    if (item)
        m_model->setParentFilter(item->data(0, IdRole).toInt());
}

bool Tfrm_RightSet::requireHolder()
{
    if (m_holder)
        return true;
    AppMessageBox(QStringLiteral("请选择要授权的操作组或操作用户"));
    return false;
}

int Tfrm_RightSet::currentRow() const
{
    const int row = m_grid->currentIndex().row();
    return row >= 0 && row < m_model->rowCount() ? row : -1;
}

void Tfrm_RightSet::logCurrent(const QString &operation)
{
    const int row = currentRow();
    if (row >= 0)
        dm().WriteOpLog(windowTitle(), operation, QString::number(m_model->moduleId(row)));
}

void Tfrm_RightSet::edit()
{
    if (!requireHolder())
        return;
    m_model->setEditable(true);
    logCurrent(QStringLiteral("编辑"));
    m_grid->viewport()->update();
}

void Tfrm_RightSet::save()
{
    if (!m_holder)
        return;
    try {
        m_model->save(dm());
    } catch (const db::DbError &e) {
        // The grid stays editable with the changes.
        Tfrm_Base0003::ShowDbError(e);
        return;
    }
    logCurrent(QStringLiteral("保存"));
    m_model->setEditable(false);
    m_grid->viewport()->update();
}

void Tfrm_RightSet::grantAll(bool granted, bool shownRows)
{
    if (!requireHolder())
        return;
    if (shownRows) {
        m_model->setAllFlagsShown(granted);
    } else {
        const int row = currentRow();
        if (row < 0)
            return;
        m_model->setAllFlags(row, granted);
    }
    try {
        m_model->save(dm());
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
        // The refused change is dropped, as a refused post cancels it.
        try {
            m_model->load(dm(), m_holder->kind, m_holder->id);
        } catch (const db::DbError &) {
        }
        return;
    }
    m_grid->viewport()->update();
}

void Tfrm_RightSet::closeEvent(QCloseEvent *event)
{
    dm().WriteOpLog(windowTitle(), QStringLiteral("关闭") + windowTitle());
    QWidget::closeEvent(event);
}
