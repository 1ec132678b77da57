/*
 * Lists the operator groups of BAS_OPGROUP in the base grid and, in a second grid to its right,
 * the BAS_OPERGROUP rows of the selected group. Each move of the group cursor closes the member
 * query, sets its :ID parameter to that group's ID and reopens it. Member rows get their operator
 * name through a lookup from OPERID to OPID in qryOperators, which is opened the first time
 * members are shown. Add opens the member dialog on qryMembers, and delete removes the current
 * member after a confirmation.
 */
#include "app/core/admin/Tfrm_operGroup.h"

#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_operGroup)

namespace {

// One column only: the group name, 160 wide.
constexpr Tfrm_Baseabc::Column kColumns[] = {{u"GROUPNAME", u"组名", grid::ColumnKind::Text, grid::FooterType::None, 160}};

constexpr Tfrm_Baseabc::Descriptor kList{u"select * from BAS_OPGROUP", nullptr, nullptr, u"GROP", u"6006", kColumns,
                                         nullptr};

} // namespace

Tfrm_operGroup::Tfrm_operGroup(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("组用户资料"));
    Tfrm_Base0003 &dm = *appContext().dataModule();
    qryOperators = new db::DataSet(dm.dbDemo(), this);
    qryOperators->setSelectSql(QStringLiteral("select OPID, OPNAME from BAS_OPTER"));
    qryMembers = new db::DataSet(dm.dbDemo(), this);
    qryMembers->setObjectName(QStringLiteral("qryMembers"));
    // Member changes are held with cached updates; the lookup then adds OPNAME to each row, taken
    // from the qryOperators row whose OPID equals the row's OPERID.
    qryMembers->setCachedUpdates(true);
    qryMembers->setSelectSql(QStringLiteral("select GROUPID, OPERID from BAS_OPERGROUP where GROUPID=:ID"));
    qryMembers->addLookupField(QStringLiteral("OPNAME"), QStringLiteral("OPERID"), qryOperators, QStringLiteral("OPID"),
                               QStringLiteral("OPNAME"));

    gridMembers = new grid::DataGrid(this);
    gridMembers->setObjectName(QStringLiteral("gridMembers"));
    // The member grid is read-only, so members change only through the add dialog and delete.
    gridMembers->setReadOnly(true);
    gridMembers->setSourceModel(new db::DataSetModel(qryMembers, this));
    connect(gridMembers, &grid::DataGrid::databaseError, this, [](const db::DbError &e) { DbErrorPresenter::show(e); });

    // Groups and members side by side above the base's button bar.
    auto *members = new QWidget(this);
    auto *membersLayout = new QVBoxLayout(members);
    membersLayout->setContentsMargins(0, 0, 0, 0);
    membersLayout->addWidget(new QLabel(QStringLiteral("组用户列表"), members));
    membersLayout->addWidget(gridMembers);
    auto *split = new QSplitter(Qt::Horizontal, this);
    // The splitter takes the group grid's place in the base layout, so the group grid stays in its
    // position above the button bar and then moves into the splitter's left pane.
    layout()->replaceWidget(DBGridEh1, split);
    split->addWidget(DBGridEh1);
    split->addWidget(members);
    // Stretch factor 1 on the members pane gives any extra width to it, not to the groups.
    split->setStretchFactor(1, 1);

    viewFDB->setAfterScroll([this](db::DataSet &) { CommandBoundary::run([this] { showMembers(); }); });
    // A member saved from the dialog shows at once with the operator's name
    // (also an operator added from the dialog).
    SavedRows::followRows(this, *qryMembers, {QStringLiteral("GROUPID"), QStringLiteral("OPERID")});
    InitWindow();
    grid::GridColumn name;
    name.fieldName = QStringLiteral("OPNAME");
    name.title = QStringLiteral("操作员");
    name.width = 160;
    gridMembers->setColumns({name});
    // Loads the members of the group that is current once InitWindow has run; later moves are
    // covered by the scroll hook.
    CommandBoundary::run([this] { showMembers(); });
}

void Tfrm_operGroup::showMembers()
{
    // With no open or non-empty group list, the group is a null value. The query then runs with
    // GROUPID=NULL, which matches no row, so the member grid shows empty.
    const db::Value group = viewFDB->isActive() && !viewFDB->isEmpty() ? viewFDB->value(u"ID") : db::Value();
    if (!qryOperators->isActive())
        qryOperators->open();
    qryMembers->close();
    qryMembers->setParam(QStringLiteral("ID"), group);
    qryMembers->open();
    // An empty insert statement means none has been generated yet, so the statements for
    // BAS_OPERGROUP, keyed by GROUPID and OPERID, are built only once, after the first open.
    if (qryMembers->insertSql().isEmpty())
        qryMembers->generateStatements(QStringLiteral("BAS_OPERGROUP"), {QStringLiteral("GROUPID"), QStringLiteral("OPERID")});
}

void Tfrm_operGroup::act_addExecute()
{
    // Without a current group there is nothing for a new member to join.
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return;
    ShowAddDialog(QStringLiteral("Tfrm_operGroupAddtion"), 1, {}, qryMembers);
}

void Tfrm_operGroup::act_deleteExecute()
{
    // Delete is offered only when the selected group has at least one member.
    if (qryMembers->isActive() && !qryMembers->isEmpty())
        DeleteWithConfirm(*qryMembers);
}
