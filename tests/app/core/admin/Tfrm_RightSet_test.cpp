/*
 * Tests the rights-setting window. Its holder tree lists groups under one top node and operators
 * under another; the current holder decides which BAS_RIGHT rows are read and written. Edit, Save
 * and the grant and revoke commands write flags for that holder, and the module tree limits the
 * bulk commands to the modules under the selected node. Opening the window runs the same rights
 * check as other modules and logs the attempt.
 */
#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include "AdminFixture.h"
#include "app/core/admin/Tfrm_RightSet.h"
#include "app/core/kit/AppError.h"
#include "app/core/bases/CheckRights.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

using Button = ui::DialogService::Button;

namespace {

const QString NoHolder = QStringLiteral("请选择要授权的操作组或操作用户");
constexpr int SystemNode = 19; // the grouping node of the administration modules

} // namespace

class RightSetTest : public admintest::AdminFixture
{
protected:
    // The flags of a holder's row on a module, as "1"/"0" characters in flag
    // order; empty when there is no row.
    QString flags(int rightId, int holder, int modId)
    {
        QString sql = QStringLiteral("select ");
        // Each flag is wrapped in coalesce, so a NULL flag reads as 0. With no row the query gives
        // NULL, which is returned as an empty string.
        for (int f = 0; f < ModuleRights::FlagCount; ++f)
            sql += (f ? QStringLiteral("||") : QString()) + QStringLiteral("coalesce(")
                   + QString::fromLatin1(ModuleRights::column(ModuleRights::Flag(f))) + QStringLiteral(",0)");
        sql += QStringLiteral(" from BAS_RIGHT where RIGHTID=? and OPERID=? and MODID=?");
        const db::Value v = queryAccountSet(sql, {rightId, holder, modId});
        return v.isNull() ? QString() : v.toString();
    }
    void select(Tfrm_RightSet &w, RightsHolder kind, int id)
    {
        QTreeWidgetItem *node = w.holderNode(kind, id);
        ASSERT_NE(node, nullptr);
        w.tvOperator->setCurrentItem(node);
    }
};

TEST_F(RightSetTest, TwoOperatorsOfOneNameKeepTheirOwnRights)
{
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    addOperator(6, QStringLiteral("C02"), QStringLiteral("张三"));
    // The group has the same name as both operators, so each holder must be found by its id and
    // not by its name.
    execAccountSet(QStringLiteral("insert into BAS_OPGROUP (ID, GROP, GROUPNAME) values (3, 'G1', '张三')"));
    Tfrm_RightSet w;

    QTreeWidgetItem *groups = w.tvOperator->topLevelItem(0);
    QTreeWidgetItem *operators = w.tvOperator->topLevelItem(1);
    EXPECT_EQ(groups->text(0), QStringLiteral("操作组"));
    EXPECT_EQ(operators->text(0), QStringLiteral("操作员"));
    EXPECT_EQ(groups->childCount(), 1);
    // Three operators: the administrator and the two added here.
    EXPECT_EQ(operators->childCount(), 3);

    select(w, RightsHolder::Operator, 6);
    EXPECT_EQ(w.lblHolder->text(), QStringLiteral("操作员:张三"));
    ASSERT_GT(w.viewFDB->rowCount(), 0);
    ASSERT_TRUE(w.viewFDB->locate(QStringLiteral("MODID"), 243));
    w.act_grantCurrent->trigger();

    // All eleven flags are set, only on operator 6's row; the other operator and the group of the
    // same name get none.
    EXPECT_EQ(flags(1, 6, 243), QString(11, QLatin1Char('1')));
    EXPECT_EQ(flags(1, 5, 243), QString());
    EXPECT_EQ(flags(2, 3, 243), QString());

    select(w, RightsHolder::Group, 3);
    EXPECT_EQ(w.lblHolder->text(), QStringLiteral("操作组:张三"));
    // After the group is selected, its row exists with every flag at 0.
    EXPECT_EQ(flags(2, 3, 243), QString(11, QLatin1Char('0')));
    // Selecting a category node leaves no holder selected.
    w.tvOperator->setCurrentItem(operators);
    EXPECT_TRUE(w.lblHolder->text().isEmpty());
    EXPECT_FALSE(w.selectedHolder());
}

TEST_F(RightSetTest, EveryCommandAsksForAHolderFirst)
{
    Tfrm_RightSet w;
    // With no holder chosen, each command shows the same message and does nothing else.
    for (QAction *a : {w.act_Edit, w.act_grantCurrent, w.act_revokeCurrent, w.act_grantAll, w.act_revokeAll}) {
        dialogs.expectMessage(Button::Ok, NoHolder);
        a->trigger();
    }
    EXPECT_TRUE(w.DBGridEh1->isReadOnly());
}

TEST_F(RightSetTest, EditAndSaveWriteTheTickedFlagsAndTheModuleTreeFiltersTheBulkCommands)
{
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    Tfrm_RightSet w;
    select(w, RightsHolder::Operator, 5);
    grid::DataGrid *g = w.DBGridEh1;
    ASSERT_TRUE(w.viewFDB->locate(QStringLiteral("MODID"), 243));
    const QModelIndex find = g->currentIndex().siblingAtColumn(g->findColumn(QStringLiteral("ACT_FIND")));
    ASSERT_TRUE(find.isValid());
    // The grid stays read-only until Edit is triggered.
    EXPECT_FALSE(g->model()->flags(find) & Qt::ItemIsEditable);

    w.act_Edit->trigger();
    ASSERT_TRUE(g->model()->flags(find) & Qt::ItemIsEditable);
    ASSERT_TRUE(g->model()->setData(find, 1, Qt::EditRole));
    w.act_Save->trigger();
    EXPECT_TRUE(g->isReadOnly());
    // ACT_FIND is the third flag, so only the third character is 1.
    EXPECT_EQ(flags(1, 5, 243), QStringLiteral("00100000000"));

    // The module tree's node of the administration modules: the bulk
    // commands reach only the modules under it.
    QTreeWidgetItem *system = w.moduleNode(SystemNode);
    ASSERT_NE(system, nullptr);
    w.tvModule->setCurrentItem(system);
    // Selecting the node filters the grid to fewer modules than all visible ones in use.
    const int shown = w.viewFDB->rowCount();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, queryAccountSet(QStringLiteral("select count(*) from BAS_MODNAME where ISUSE=1 and ISVISIBLE=1"))
                         .toInt());
    // Grant-all reaches exactly the modules now shown, and none outside that node.
    w.act_grantAll->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_RIGHT r join BAS_MODNAME m on m.MODID=r.MODID "
                                             "where r.RIGHTID=1 and r.OPERID=5 and r.ACT_SET=1"))
                  .toInt(),
              shown);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_RIGHT r join BAS_MODNAME m on m.MODID=r.MODID "
                                             "where r.RIGHTID=1 and r.OPERID=5 and r.ACT_SET=1 and m.PARENTID<>?"),
                              {SystemNode})
                  .toInt(),
              0);
}

TEST_F(RightSetTest, AnOperatorWithoutRightsOnTheWindowCannotOpenIt)
{
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    loginAs(5, QStringLiteral("C01"), QStringLiteral("张三"));
    // Constructing the window runs the rights check and throws for an operator without rights.
    EXPECT_THROW(Tfrm_RightSet w, AppError);
    // The refused attempt is still logged, exactly once.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPID=5 and OPERATION='进入权限设置'"))
                  .toInt(),
              1);
}
