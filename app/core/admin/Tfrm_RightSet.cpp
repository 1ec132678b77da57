/*
 * Builds the rights window: a holder tree (groups, then operators) and a module tree on the left,
 * and the selected holder's BAS_RIGHT rows in the base list's grid on the right. Selecting a
 * holder runs ININRIGHT and reopens the list with the holder's kind and id as parameters;
 * selecting a module node filters the rows to that node's children. The grid stays read-only until
 * act_EditExecute. act_SaveExecute and the bulk commands post and commit through the data module,
 * and setEditing keeps the grid, its check columns and the save action in step.
 */
#include "app/core/admin/Tfrm_RightSet.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_RightSet)

namespace {

// The application's data module; every database call in this file goes through it.
Tfrm_Base0003 &dm()
{
    return *appContext().dataModule();
}

QString flagColumn(int f)
{
    // Maps a flag index 0..FlagCount-1 to its BAS_RIGHT column name, so the select, the update and
    // the bulk commands name the flags the same way.
    return QString::fromLatin1(ModuleRights::column(ModuleRights::Flag(f)));
}

// The holder's rows on the visible modules, each flag read as 0 when NULL.
QString rightsSelect()
{
    // Each flag becomes "coalesce(a.X,0) as X, " with a trailing comma, so the list joins straight
    // onto b.PARENTID. MODID is read twice, as b.MODID as MODID2 and as a.MODID. Rows are ordered
    // by parent, then module, and only modules with ISUSE=1 and ISVISIBLE=1 appear.
    QString flags;
    for (int f = 0; f < ModuleRights::FlagCount; ++f)
        flags += QStringLiteral("coalesce(a.%1,0) as %1, ").arg(flagColumn(f));
    return QStringLiteral("select b.NAME, b.MODID as MODID2, a.RIGHTID, a.MODID, a.OPERID, ") + flags
           + QStringLiteral("b.PARENTID from BAS_RIGHT a join BAS_MODNAME b on a.MODID=b.MODID "
                            "where b.ISUSE=1 and b.ISVISIBLE=1 and a.RIGHTID=:RIGHTID and a.OPERID=:OPERID "
                            "order by b.PARENTID, b.MODID");
}

QString rightsUpdate()
{
    // Each flag column X adds "X=:X" to the set list, joined by commas. The row is found by the
    // OLD_ values of RIGHTID, OPERID and MODID, so an edited row is written back to the key it was
    // read with.
    QStringList sets;
    for (int f = 0; f < ModuleRights::FlagCount; ++f)
        sets << QStringLiteral("%1=:%1").arg(flagColumn(f));
    return QStringLiteral("update BAS_RIGHT set ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" where RIGHTID=:OLD_RIGHTID and OPERID=:OLD_OPERID and MODID=:OLD_MODID");
}

// The grid's columns: the module name, then one check box per flag headed by its title.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"NAME", u"模块名称", grid::ColumnKind::Text, grid::FooterType::None, 160},
    {u"ACT_ADD", u"增加", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_EDIT", u"编辑", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_FIND", u"查找", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_SAVE", u"保存", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_DELETE", u"删除", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_CHECK", u"审核", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_UNCHECK", u"反审核", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_PRINT", u"打印", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_PRINTSET", u"打印设定", grid::ColumnKind::Check, grid::FooterType::None, 60},
    {u"ACT_EXPORT", u"导出", grid::ColumnKind::Check, grid::FooterType::None, 50},
    {u"ACT_SET", u"列设置", grid::ColumnKind::Check, grid::FooterType::None, 50},
};

// The first three entries are null; the constructor sets the select and update statements on
// viewFDB itself.
constexpr Tfrm_Baseabc::Descriptor kList{nullptr, nullptr, nullptr, u"MODID", u"6003", kColumns, nullptr};

// Item data of the tree nodes: what the node stands for and its id.
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
// Holds the RightsHolder as an int. holderNode matches top nodes by it, so the 操作组 top node and
// all its children carry Group.
constexpr int HolderKindRole = Qt::UserRole + 2;
// HolderTop is a holder tree's top node with id 0, HolderNode a group or an operator, and
// ModuleNode any node of the module tree; holderSelected acts only on HolderNode.
enum NodeKind { HolderTop, HolderNode, ModuleNode };

QTreeWidgetItem *node(const QString &text, NodeKind kind, int id, int image, RightsHolder holder = RightsHolder::Operator)
{
    // Kind, id and holder kind are stored in column 0. Module nodes keep the default Operator
    // holder kind, which the module lookups do not read.
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KindRole, kind);
    item->setData(0, IdRole, id);
    item->setData(0, HolderKindRole, int(holder));
    item->setData(0, Qt::UserRole + 3, image); // the image index of the original trees
    return item;
}

// Rows (id, text) of a statement with bound values, read in trSpeedRead.
QList<QPair<int, QString>> idTextRows(const QString &sql, const QList<db::Value> &values = {})
{
    // ReadRows calls the lambda once per result row and reads column 0 as the int id and column 1
    // as the text, so each statement must select them in that order.
    QList<QPair<int, QString>> rows;
    Tfrm_Base0003::ReadRows(dm().trSpeedRead(), sql, values,
                            [&](db::Statement &row) { rows.append({row.value(0).toInt(), row.value(1).toString()}); });
    return rows;
}

} // namespace

Tfrm_RightSet::Tfrm_RightSet(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("权限设置"));
    // The list reads through rightsSelect and writes through rightsUpdate. Because NAME is
    // read-only, only the flag columns can be edited.
    viewFDB->setSelectSql(rightsSelect());
    viewFDB->setUpdateSql(rightsUpdate());
    viewFDB->setFieldReadOnly(QStringLiteral("NAME"), true);

    tvOperator = new QTreeWidget(this);
    tvOperator->setObjectName(QStringLiteral("tvOperator"));
    tvModule = new QTreeWidget(this);
    tvModule->setObjectName(QStringLiteral("tvModule"));
    for (QTreeWidget *t : {tvOperator, tvModule})
        t->setHeaderHidden(true);
    lblHolder = new QLabel(this);
    lblHolder->setTextFormat(Qt::PlainText);

    auto *left = new QSplitter(Qt::Vertical, this);
    left->addWidget(tvOperator);
    left->addWidget(tvModule);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(lblHolder);
    auto *split = new QSplitter(Qt::Horizontal, this);
    // The splitter takes the grid's slot in the base layout, and the grid then moves into the
    // right pane below the holder label.
    layout()->replaceWidget(DBGridEh1, split);
    rightLayout->addWidget(DBGridEh1);
    split->addWidget(left);
    split->addWidget(right);
    // Only the right pane grows when the window widens.
    split->setStretchFactor(1, 1);

    // The pop-up menu: edit, save and the four bulk commands.
    auto make = [this](const char16_t *caption, bool granted, bool shownRows) {
        auto *a = new QAction(QString::fromUtf16(caption), this);
        onCommand(a, &QAction::triggered, [this, granted, shownRows] { setAllFlags(granted, shownRows); });
        return a;
    };
    act_grantCurrent = make(u"当前功能全部授权", true, false);
    act_revokeCurrent = make(u"当前功能全部取消授权", false, false);
    act_grantAll = make(u"全部授权", true, true);
    act_revokeAll = make(u"全部取消授权", false, true);
    // The menu is rebuilt from scratch, holding only edit and save, the four bulk commands, and
    // set and close.
    PopupMenu1->clear();
    PopupMenu1->addActions({act_Edit, act_Save});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({act_grantCurrent, act_revokeCurrent, act_grantAll, act_revokeAll});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({act_Set, act_close});
    // act_SaveExecute is declared in this class without override, so the action is connected to it
    // here.
    onCommand(act_Save, &QAction::triggered, [this] { act_SaveExecute(); });

    // Selecting a holder reads and writes the database, so it runs through CommandBoundary::run.
    // Selecting a module only sets a filter and is connected directly.
    connect(tvOperator, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        CommandBoundary::run([&] { holderSelected(current); });
    });
    connect(tvModule, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) { moduleSelected(current); });

    // setEditing(false) follows InitWindow, so the window opens with a read-only grid and act_Save
    // disabled; the two trees are filled last.
    InitWindow();
    setEditing(false);
    buildHolderTree();
    buildModuleTree();
}

Tfrm_RightSet::~Tfrm_RightSet() = default;

void Tfrm_RightSet::buildHolderTree()
{
    // Groups come first, then operators, each ordered by id. The two top nodes both have id 0 and
    // differ only in holder kind. Names may repeat, and the id in IdRole tells nodes apart.
    tvOperator->clear();
    auto *groups = node(QStringLiteral("操作组"), HolderTop, 0, 1, RightsHolder::Group);
    for (const auto &[id, name] : idTextRows(QStringLiteral("select ID, GROUPNAME from BAS_OPGROUP order by ID")))
        groups->addChild(node(name, HolderNode, id, 1, RightsHolder::Group));
    auto *operators = node(QStringLiteral("操作员"), HolderTop, 0, 0, RightsHolder::Operator);
    for (const auto &[id, name] : idTextRows(QStringLiteral("select OPID, OPNAME from BAS_OPTER order by OPID")))
        operators->addChild(node(name, HolderNode, id, 0, RightsHolder::Operator));
    tvOperator->addTopLevelItems({groups, operators});
    tvOperator->expandAll();
}

void Tfrm_RightSet::buildModuleTree()
{
    tvModule->clear();
    // Only modules whose ISUSE is not 1 or is NULL are read; with no root the tree stays empty.
    const auto roots = idTextRows(QStringLiteral(
        "select MODID, NAME from BAS_MODNAME where (ISUSE<>1 or ISUSE is null) and PARENTID is null"));
    if (roots.isEmpty())
        return;
    // Only the first root; its grouping nodes below it to any depth.
    std::function<void(QTreeWidgetItem *, int)> addChildren = [&](QTreeWidgetItem *parent, int parentId) {
        // This runs one query per node, and each child's subtree is filled before its next
        // sibling. addChildren is a std::function so the lambda can call itself.
        for (const auto &[id, name] : idTextRows(QStringLiteral("select MODID, NAME from BAS_MODNAME where "
                                                                "(ISUSE<>1 or ISUSE is null) and PARENTID=?"),
                                                 {parentId})) {
            auto *child = node(name, ModuleNode, id, 2);
            parent->addChild(child);
            addChildren(child, id);
        }
    };
    // The root is a ModuleNode with its own MODID, so selecting it filters to its direct children
    // like any other node.
    auto *root = node(roots.first().second, ModuleNode, roots.first().first, 2);
    addChildren(root, roots.first().first);
    tvModule->addTopLevelItem(root);
    tvModule->expandAll();
}

QTreeWidgetItem *Tfrm_RightSet::holderNode(RightsHolder kind, int id) const
{
    // Only one level below each top node of the matching kind is searched, so a group and an
    // operator with the same id stay apart; for example, (Group, 3) never looks under 操作员.
    for (int t = 0; t < tvOperator->topLevelItemCount(); ++t) {
        QTreeWidgetItem *top = tvOperator->topLevelItem(t);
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
    // Walks every node of the module tree in order and returns the first one whose id matches.
    for (QTreeWidgetItemIterator it(tvModule); *it; ++it) {
        if ((*it)->data(0, IdRole).toInt() == moduleId)
            return *it;
    }
    return nullptr;
}

void Tfrm_RightSet::holderSelected(QTreeWidgetItem *item)
{
    // A null current item is ignored, and the holder stays as it was.
    if (!item)
        return;
    // A top node clears the holder, so edit and the bulk commands ask for one again; the list
    // keeps the rows it last showed.
    if (item->data(0, KindRole).toInt() != HolderNode) {
        m_holder.reset();
        lblHolder->clear();
        return;
    }
    const auto kind = RightsHolder(item->data(0, HolderKindRole).toInt());
    const int id = item->data(0, IdRole).toInt();
    // Every module gets a row for the holder before the grid lists them.
    dm().RunSQL(QStringLiteral("execute procedure ININRIGHT ?, ?"), {int(kind), id});
    // The grid drops to read-only before the list is closed, given the holder's kind and id as
    // RIGHTID and OPERID, and opened again.
    setEditing(false);
    viewFDB->close();
    viewFDB->setParam(QStringLiteral("RIGHTID"), int(kind));
    viewFDB->setParam(QStringLiteral("OPERID"), id);
    viewFDB->open();
    // The holder and the label change only once the list has opened with the new parameters.
    m_holder = Holder{kind, id};
    lblHolder->setText((kind == RightsHolder::Operator ? QStringLiteral("操作员:") : QStringLiteral("操作组:"))
                       + item->text(0).trimmed());
}

void Tfrm_RightSet::moduleSelected(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Keeps rows whose PARENTID is the node's id, so only the node's direct children show; for
    // example, node 12 gives the filter PARENTID=12.
    viewFDB->setFilter(QStringLiteral("PARENTID=%1").arg(item->data(0, IdRole).toInt()));
    viewFDB->setFiltered(true);
}

bool Tfrm_RightSet::requireHolder()
{
    if (m_holder)
        return true;
    // Callers return without acting when this returns false.
    AppMessageBox(QStringLiteral("请选择要授权的操作组或操作用户"));
    return false;
}

void Tfrm_RightSet::setEditing(bool on)
{
    DBGridEh1->setReadOnly(!on);
    // The flag columns too: a check box cell toggles on a click whatever the
    // grid's edit triggers are.
    for (int c = 0; c < DBGridEh1->columnCount(); ++c) {
        grid::GridColumn column = DBGridEh1->column(c);
        // Only columns whose read-only state differs are rewritten, so a second call with the same
        // value changes no column.
        if (column.kind == grid::ColumnKind::Check && column.readOnly == on) {
            column.readOnly = !on;
            DBGridEh1->setColumn(c, column);
        }
    }
    // Saving stays with the rights on this window.
    act_Save->setEnabled(on && act_Save->isVisible());
    // Repaints so the check boxes show their new state at once.
    DBGridEh1->viewport()->update();
}

void Tfrm_RightSet::act_EditExecute()
{
    if (!requireHolder())
        return;
    // Editing is switched on even with no rows; edit() is called only when there is a current row.
    setEditing(true);
    if (!viewFDB->isEmpty())
        viewFDB->edit();
}

void Tfrm_RightSet::act_SaveExecute()
{
    // Without a holder the list holds nothing of anyone's, so saving does nothing.
    if (!m_holder)
        return;
    // A refused post leaves the grid editable with the changes.
    if (dm().PostAndCommit(*viewFDB) == RecordResult::Done)
        setEditing(false);
}

void Tfrm_RightSet::CheckRights()
{
    // Each bulk action is listed under both the Edit and the Save flag, next to the standard
    // targets.
    RightsTargets targets = StandardRightsTargets(this, btnReportManage);
    for (QAction *a : {act_grantCurrent, act_revokeCurrent, act_grantAll, act_revokeAll}) {
        targets.actions[ModuleRights::Edit] << a;
        targets.actions[ModuleRights::Save] << a;
    }
    ::CheckRights(this, Tfrm_Baseabc::ModuleCode, targets);
}

bool Tfrm_RightSet::saveEdit()
{
    // This reports success only when the list is neither editing a row nor holding unposted
    // updates, so a refused post counts as not saved.
    act_SaveExecute();
    return !viewFDB->isEditing() && !viewFDB->hasPendingUpdates();
}

void Tfrm_RightSet::dropEdit()
{
    // The base class drops the edit first, and then the grid goes read-only.
    Tfrm_Baseabc::dropEdit();
    setEditing(false);
}

// A change of operator always leaves the grid read-only.
void Tfrm_RightSet::operatorChanged() { setEditing(false); }

void Tfrm_RightSet::setAllFlags(bool granted, bool shownRows)
{
    // Nothing happens without a holder or with an empty list.
    if (!requireHolder() || viewFDB->isEmpty())
        return;
    // Each row is put in edit, all FlagCount flags are set to 1 or 0, and the row is posted before
    // the cursor moves on.
    auto setRow = [&] {
        viewFDB->edit();
        for (int f = 0; f < ModuleRights::FlagCount; ++f)
            viewFDB->setValue(flagColumn(f), granted ? 1 : 0);
        viewFDB->post();
    };
    try {
        // With shownRows the cursor walks every row the filter leaves and ends at eof; otherwise
        // only the current row changes.
        if (shownRows) {
            for (viewFDB->first(); !viewFDB->eof(); viewFDB->next())
                setRow();
        } else {
            setRow();
        }
    } catch (const db::DbError &) {
        viewFDB->cancelUpdates();
        throw;
    }
    // Posts and commits right away, so a bulk command needs no 保存 afterwards and works even while
    // the grid is read-only.
    dm().PostAndCommit(*viewFDB);
    DBGridEh1->viewport()->update();
}
