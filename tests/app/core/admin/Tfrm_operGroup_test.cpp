/*
 * Tests the operator group windows. One case adds a group through the generic add-dialog opener;
 * the other adds and removes members of the group selected in the member window. Modal dialogs are
 * driven by onModal callbacks, registered before the action that opens them. Message boxes are
 * answered through expectations queued before the click that raises them. Results are read
 * straight from BAS_OPGROUP and BAS_OPERGROUP rather than from the windows.
 */
#include <QLineEdit>

#include "AdminFixture.h"
#include "app/core/admin/Tfrm_OpGroup.h"
#include "app/core/admin/Tfrm_opGroupAddtion.h"
#include "app/core/admin/Tfrm_operAddtion.h"
#include "app/core/admin/Tfrm_operGroup.h"
#include "app/core/admin/Tfrm_operGroupAddtion.h"
#include "app/core/bases/DialogOpeners.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

class OperGroupTest : public admintest::AdminFixture
{
protected:
    // The members' names, sorted.
    QStringList members(int groupId)
    {
        QStringList names;
        // Fetches one name per query, using "rows i+1 to i+1" to take the (i+1)th member by OPID;
        // a null value past the last row ends the loop. For example, with two members, i=0 and i=1
        // return names and i=2 returns null.
        for (int i = 0;; ++i) {
            const db::Value name = queryAccountSet(
                QStringLiteral("select b.OPNAME from BAS_OPERGROUP a join BAS_OPTER b on b.OPID=a.OPERID "
                               "where a.GROUPID=? order by b.OPID rows ? to ?"),
                {groupId, i + 1, i + 1});
            if (name.isNull()) {
                // Sorting by name lets the expected lists be written in name order, whatever ids
                // the members got.
                names.sort();
                return names;
            }
            names << name.toString();
        }
    }
};

TEST_F(OperGroupTest, AGroupNeedsCodeAndNameAndGetsANewKey)
{
    Tfrm_OpGroup list;
    qint64 id = 0;
    onModal<Tfrm_opGroupAddtion>([&](Tfrm_opGroupAddtion *d) {
        type(d->editor<QLineEdit>(u"GROUPNAME"), QStringLiteral("仓管"));
        dialogs.expectMessage(Button::Ok, QStringLiteral("操作代码不能为空"));
        // The first save, with an empty code, must be refused with the message queued above; the
        // dialog stays open so the code can be typed.
        d->saveCloseClick();
        type(d->editor<QLineEdit>(u"GROP"), QStringLiteral("G1"));
        d->saveCloseClick();
        // Rejecting a dialog that the save left open keeps a failed save from holding the test in
        // the modal loop.
        if (d->isVisible())
            d->reject();
    });
    // Returns the new group's key; it must be positive to find the row that was written.
    id = ShowAddDialog(QStringLiteral("Tfrm_opGroupAddtion"), 1, {}, list.viewFDB);
    ASSERT_GT(id, 0);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select GROP||GROUPNAME from BAS_OPGROUP where ID=?"), {id}).toString(),
              QStringLiteral("G1仓管"));
}

// Members join the selected group, chosen by name or made on the spot, and
// leave it after a confirmation.
TEST_F(OperGroupTest, MembersJoinTheSelectedGroupAndLeaveIt)
{
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    for (int id : {7, 8})
        execAccountSet(QStringLiteral("insert into BAS_OPGROUP (ID, GROP, GROUPNAME) values (?, ?, ?)"),
                       {id, QStringLiteral("G%1").arg(id), QStringLiteral("组%1").arg(id)});
    execAccountSet(QStringLiteral("insert into BAS_OPERGROUP (GROUPID, OPERID) values (8, 1)"));

    Tfrm_operGroup w;
    // Moving the group cursor requeries the member list: group 7 starts empty, and group 8 holds
    // operator 1, inserted above.
    ASSERT_TRUE(w.viewFDB->locate(QStringLiteral("ID"), 7));
    EXPECT_EQ(w.qryMembers->rowCount(), 0);
    ASSERT_TRUE(w.viewFDB->locate(QStringLiteral("ID"), 8));
    ASSERT_EQ(w.qryMembers->rowCount(), 1);
    EXPECT_EQ(w.qryMembers->value(u"OPNAME").toString(), QStringLiteral("系统管理员"));

    ASSERT_TRUE(w.viewFDB->locate(QStringLiteral("ID"), 7));
    onModal<Tfrm_operGroupAddtion>([&](Tfrm_operGroupAddtion *d) {
        dialogs.expectMessage(Button::Ok, QStringLiteral("操作员不能为空"));
        d->saveCloseClick();
        d->editor<ui::LookupComboBox>(u"OPERID")->setKey(5);
        // The signal is emitted by hand after the key is set, as a choice in the list would emit
        // it.
        Q_EMIT d->editor<ui::LookupComboBox>(u"OPERID")->keyChosen(5);
        d->saveCloseClick();
        if (d->isVisible())
            d->reject();
    });
    w.act_addExecute();
    EXPECT_EQ(members(7), QStringList{QStringLiteral("张三")});

    // The lookup's add button makes an operator, who becomes the member.
    onModal<Tfrm_operGroupAddtion>([&](Tfrm_operGroupAddtion *d) {
        // Registered before addRequested is emitted, so the operator dialog that the lookup opens
        // is filled and saved; the lookup then shows the new name.
        onModal<Tfrm_operAddtion>([&](Tfrm_operAddtion *op) {
            EXPECT_EQ(op->windowTitle(), QStringLiteral("操作员资料--编辑"));
            type(op->edtCode, QStringLiteral("C09"));
            type(op->edtName, QStringLiteral("王五"));
            op->cmbSeek->setCurrentIndex(1);
            op->cmbCanEdit->setCurrentIndex(1);
            op->saveCloseClick();
        });
        Q_EMIT d->editor<ui::LookupComboBox>(u"OPERID")->addRequested();
        EXPECT_EQ(d->editor<ui::LookupComboBox>(u"OPERID")->currentText(), QStringLiteral("王五"));
        d->saveCloseClick();
        if (d->isVisible())
            d->reject();
    });
    w.act_addExecute();
    EXPECT_EQ(members(7), (QStringList{QStringLiteral("张三"), QStringLiteral("王五")}));
    // Group 8 is unchanged, so adding touches only the selected group.
    EXPECT_EQ(members(8), QStringList{QStringLiteral("系统管理员")});
    EXPECT_EQ(w.qryMembers->rowCount(), 2);

    // The member row to delete is chosen by locating operator 5 in the member data set; the Yes
    // answer confirms the deletion.
    ASSERT_TRUE(w.qryMembers->locate(QStringLiteral("OPERID"), 5));
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
    w.act_deleteExecute();
    EXPECT_EQ(members(7), QStringList{QStringLiteral("王五")});
}
