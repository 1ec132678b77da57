/*
 * Tests Tfrm_AreaInfo, the tree editor that SetupTree configures from the window config of its
 * caption: 地区资料 for areas, 程式清单 for modules and 货品类别 for goods types. The fixture stores four
 * areas, with 华东 > 上海 > 浦东 and 华南 beside 华东. open builds the window and runs the event loop so
 * that treeModel reflects T1. select then makes a node current through the tree view. The tests
 * add, edit, reparent and delete nodes through the node dialogs and then compare the database, T1
 * and treeModel. They also cover the key that ShowTreeAddDialog returns to a caller and the rights
 * rows that withhold actions.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

#include "app/core/admin/AdminFixture.h"
#include "app/core/bases/CheckRights.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/TreeComboBox.h"
#include "app/core/bases/TreeNodeModel.h"
#include "app/masterdata/Tfrm_AreaInfo.h"
#include "app/masterdata/Tfrm_Areaaddtion.h"
#include "app/masterdata/Tfrm_Areaaddtion2.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"
#include "support/WaitUntil.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

namespace {

// The question asked when an unsaved dialog is rejected; the tests answer No to discard the row.
const QString AskSave = QStringLiteral("该记录没有保存，是否保存？");
// The refusal shown when the chosen parent is the node itself or one of its descendants.
const QString Loop = QStringLiteral("上级名称不能是本节点或其下级！");

class TreeEditorTest : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // 华东 > 上海 > 浦东, and 华南 beside 华东.
        for (const auto &[id, parent, code, name] : std::initializer_list<std::tuple<int, int, const char *, const char16_t *>>{
                 {1, 0, "01", u"华东"}, {2, 1, "0101", u"上海"}, {3, 2, "010101", u"浦东"}, {4, 0, "abc", u"华南"}})
            execAccountSet(QStringLiteral("insert into BAS_AREAINF (AREAID, PARENTID, CODE, NAME) values (?, ?, ?, ?)"),
                           {id, parent ? db::Value(parent) : db::Value(), QString::fromLatin1(code),
                            QString::fromUtf16(name)});
        // Run once the rows with fixed AREAIDs are in, before any window opens.
        execAccountSet(QStringLiteral("execute procedure SYS_KEYGEN_SYNC"));
    }

    std::unique_ptr<Tfrm_AreaInfo> open(const QString &caption)
    {
        auto w = std::make_unique<Tfrm_AreaInfo>(nullptr, 0);
        w->setWindowTitle(caption);
        w->SetupTree(*treeWindowConfig(caption));
        QApplication::processEvents(); // the tree follows its data set once the event loop runs
        return w;
    }
    // Events are processed first, so that a node T1 has just gained or moved is already in
    // treeModel when indexOf looks it up.
    static void select(Tfrm_AreaInfo &w, int id)
    {
        QApplication::processEvents();
        w.cxDBTreeList1->setCurrentIndex(w.treeModel->indexOf(id));
        ASSERT_EQ(w.selectedId(), id);
    }
    // Null for a top-level node; the tests compare it as a string, with the empty string for null.
    db::Value parentOf(int area)
    {
        return queryAccountSet(QStringLiteral("select PARENTID from BAS_AREAINF where AREAID=?"), {area});
    }
    int areaCount() { return queryAccountSet(QStringLiteral("select count(*) from BAS_AREAINF")).toInt(); }
    // The flag name becomes a column of BAS_RIGHT. The module is found by its IDMARK, for RIGHTID
    // 1 and OPERID 1, the operator the fixture logs in as.
    void setRight(const char *flag, int value, int idMark)
    {
        execAccountSet(QStringLiteral("update BAS_RIGHT set %1=? where RIGHTID=1 and OPERID=1 and MODID=(select MODID "
                                      "from BAS_MODNAME where IDMARK=?)")
                           .arg(QLatin1String(flag)),
                       {value, idMark});
    }
};

} // namespace

TEST_F(TreeEditorTest, TheTreeShowsEveryNodeUnderItsParentWithItsId)
{
    const auto w = open(QStringLiteral("地区资料"));
    ASSERT_TRUE(w->T1->isActive());
    const TreeNodeModel &m = *w->treeModel;
    // Two top-level rows, 华东 and 华南; 上海 and 浦东 hang below 华东.
    ASSERT_EQ(m.rowCount(), 2);
    const QModelIndex east = m.indexOf(1);
    EXPECT_EQ(east.data().toString(), QStringLiteral("华东"));
    EXPECT_FALSE(east.parent().isValid());
    EXPECT_EQ(m.indexOf(3).parent().parent(), east);
    EXPECT_EQ(m.indexOf(3).data(TreeNodeModel::IdRole).toInt(), 3);
    // Making a node current in the tree also moves T1 to its row, so NAME reads 浦东.
    select(*w, 3);
    EXPECT_EQ(w->T1->value(u"NAME").toString(), QStringLiteral("浦东"));
}

// The mnemonic is unique also in its lower-case form; a re-save of a node
// is no duplicate of itself.
TEST_F(TreeEditorTest, ADuplicateMnemonicIsRefusedAndNothingIsSaved)
{
    const auto w = open(QStringLiteral("地区资料"));
    onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("地区资料--编辑"));
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("华北"));
        // "ABC" clashes with 华南's "abc" only when compared without case. The dialog stays open,
        // and the count check below shows that nothing was stored by the refused try.
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("ABC"));
        dialogs.expectMessage(Button::Ok, QStringLiteral("助记码重复,请您重新输入助记码！"));
        d->saveCloseClick();
        EXPECT_TRUE(d->isVisible());
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("03"));
        d->saveCloseClick();
        EXPECT_FALSE(d->isVisible());
    });
    w->addSub->trigger();
    // The four seeded areas plus 华北.
    EXPECT_EQ(areaCount(), 5);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_AREAINF where CODE='03'")).toString(),
              QStringLiteral("华北"));
    QApplication::processEvents();
    // After the save, T1 rests on the new row, and the tree has a node for its AREAID.
    ASSERT_TRUE(w->treeModel->indexOf(w->T1->value(u"AREAID").toInt()).isValid());

    // 华南 keeps its code "abc" here. No duplicate message is queued, because a node is no duplicate
    // of itself.
    select(*w, 4);
    onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *d) {
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("华南区"));
        d->saveCloseClick();
        EXPECT_FALSE(d->isVisible());
    });
    w->act_Edit->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_AREAINF where AREAID=4")).toString(),
              QStringLiteral("华南区"));
}

// A parent that is the node itself or below it is refused before anything
// is posted; any other parent moves the node.
TEST_F(TreeEditorTest, AParentInsideTheNodesOwnSubtreeIsRefused)
{
    const struct
    {
        int node;
        int parent;
        bool refused;
    } cases[] = {{1, 1, true}, {1, 3, true}, {2, 3, true}, {3, 4, false}};
    const auto w = open(QStringLiteral("地区资料"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.node << " under " << c.parent);
        const db::Value before = parentOf(c.node);
        select(*w, c.node);
        onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *d) {
            // setKey shows the key in the box, and keyChosen signals it the way an operator's pick
            // would.
            d->cbParent->setKey(c.parent);
            Q_EMIT d->cbParent->keyChosen(c.parent);
            if (c.refused) {
                dialogs.expectMessage(Button::Ok, Loop);
                d->saveCloseClick();
                EXPECT_TRUE(d->isVisible());
                // A refused save leaves the row unsaved, so the reject asks; No drops the change.
                dialogs.expectMessage(Button::No, AskSave);
                d->reject();
            } else {
                d->saveCloseClick();
            }
            EXPECT_FALSE(d->isVisible());
        });
        w->act_Edit->trigger();
        EXPECT_EQ(parentOf(c.node).toString(), c.refused ? before.toString() : QString::number(c.parent));
        // Neither a refusal nor a move leaves cached updates waiting in T1.
        EXPECT_FALSE(w->T1->hasPendingUpdates());
        QApplication::processEvents();
        // The tree's parent must match the database: the old parent after a refusal, the new one
        // after a move.
        EXPECT_EQ(w->treeModel->indexOf(c.node).parent(), c.refused ? w->treeModel->indexOf(before.toInt())
                                                                     : w->treeModel->indexOf(c.parent));
    }
    dialogs.verifyAllConsumed();
}

// The module list's dialog chooses the parent in a drop-down tree and is
// refused a loop the same way.
TEST_F(TreeEditorTest, TheModuleListRefusesALoopThroughItsDropDownTree)
{
    // The module list edits BAS_MODNAME rows with Tfrm_Areaaddtion2, whose parent box drops down a
    // tree.
    const auto w = open(QStringLiteral("程式清单"));
    select(*w, 2);
    onModal<Tfrm_Areaaddtion2>([&](Tfrm_Areaaddtion2 *d) {
        d->cbParent->showPopup();
        auto *modules = static_cast<TreeNodeModel *>(d->cbParent->treeView()->model());
        // The first child of module 2 is one of its descendants, so choosing it as parent makes a
        // loop.
        const QModelIndex child = modules->index(0, 0, modules->indexOf(2));
        ASSERT_TRUE(child.isValid());
        d->cbParent->chooseNode(child);
        dialogs.expectMessage(Button::Ok, Loop);
        d->saveCloseClick();
        dialogs.expectMessage(Button::No, AskSave);
        d->reject();
    });
    w->act_Edit->trigger();
    // Module 2 keeps its parent 1, since the refused choice was never saved.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select PARENTID from BAS_MODNAME where MODID=2")).toInt(), 1);
    dialogs.verifyAllConsumed();
}

TEST_F(TreeEditorTest, ANodeWithChildrenIsNotDeletedALeafIsAfterTheQuestion)
{
    const auto w = open(QStringLiteral("地区资料"));
    select(*w, 2);
    // 上海 (2) still has 浦东 below it, so it is refused without the usual question, and the count
    // stays at 4.
    dialogs.expectMessage(Button::Ok, QStringLiteral("该记录已经被使用不能删除!"));
    w->act_Delete->trigger();
    EXPECT_EQ(areaCount(), 4);

    select(*w, 3);
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
    // 浦东 (3) is a leaf, so it is deleted after Yes: 4 areas become 3, and its node leaves the
    // tree.
    w->act_Delete->trigger();
    EXPECT_EQ(areaCount(), 3);
    QApplication::processEvents();
    EXPECT_FALSE(w->treeModel->indexOf(3).isValid());
    dialogs.verifyAllConsumed();
}

// "保存新增&N" gives the next node the parent saved last; the key of the
// node saved is the result for a trader or goods dialog, 0 after a cancel.
TEST_F(TreeEditorTest, SaveAndNewKeepsTheParentAndTheCallerGetsTheKey)
{
    const auto w = open(QStringLiteral("地区资料"));
    onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *d) {
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("苏州"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("0102"));
        d->cbParent->setKey(1);
        Q_EMIT d->cbParent->keyChosen(1);
        d->saveNewClick();
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        // The new row already carries the parent saved last, so 无锡 goes under 华东 without a new
        // choice.
        EXPECT_EQ(d->dsMaster()->value(u"PARENTID").toInt(), 1);
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("无锡"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("0103"));
        d->saveCloseClick();
    });
    w->addSub->trigger();
    // 上海, 苏州 and 无锡: 1 + 2 = 3 children of 华东.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_AREAINF where PARENTID=1")).toInt(), 3);

    // A caller's own goods-type data set with cached updates, set up to post through
    // PrepareUpdateSQL the way a goods or trader dialog would before calling ShowTreeAddDialog.
    const auto caller = std::make_unique<db::DataSet>(dataModule->dbDemo());
    caller->setSelectSql(QStringLiteral("select * from BAS_WARETYPE"));
    caller->setCachedUpdates(true);
    dataModule->PrepareUpdateSQL(QStringLiteral("GDTYPEID"), QStringLiteral("BAS_WARETYPE"), *caller);
    onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("货品类型--编辑"));
        // Opened for a caller, the dialog offers no 保存新增, so at most one key comes back.
        EXPECT_FALSE(d->btnSaveNew->isVisible());
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("螺丝"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("LS"));
        d->saveCloseClick();
    });
    const qint64 key = ShowTreeAddDialog(QStringLiteral("Tfrm_Areaaddtion"), nullptr, 1, QStringLiteral("货品类型"),
                                         QStringLiteral("GDTYPEID"), QStringLiteral("BAS_WARETYPE"), caller.get());
    // The call returns the GDTYPEID of the row just saved, which the query below reads back.
    ASSERT_GT(key, 0);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_WARETYPE where GDTYPEID=?"), {key}).toString(),
              QStringLiteral("螺丝"));
    onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *d) {
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
        d->cancelCloseClick();
    });
    // A cancelled dialog, once confirmed, returns 0 instead of a key.
    EXPECT_EQ(ShowTreeAddDialog(QStringLiteral("Tfrm_Areaaddtion"), nullptr, 1, QStringLiteral("货品类型"),
                                QStringLiteral("GDTYPEID"), QStringLiteral("BAS_WARETYPE"), caller.get()),
              0);
}

TEST_F(TreeEditorTest, WithoutARightsRowTheEditorSaysSoAndCloses)
{
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    // Operator 5 has no BAS_RIGHT rows.
    loginAs(5, QStringLiteral("C01"), QStringLiteral("张三"));
    dialogs.expectMessage(Button::Ok, NoRightsText());
    auto *w = new Tfrm_AreaInfo(nullptr, 0);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The window deletes itself when it closes, and the QPointer turns null then. This lets
    // waitUntil see the window close itself after the message.
    QPointer<Tfrm_AreaInfo> alive(w);
    w->setWindowTitle(QStringLiteral("货品类别"));
    w->show();
    w->SetupTree(*treeWindowConfig(QStringLiteral("货品类别")));
    // Without rights, T1 is never opened.
    EXPECT_FALSE(w->T1->isActive());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !alive; }));
    dialogs.verifyAllConsumed();
}

// A flag that is not 1 withholds its actions: without the edit right a
// double click or Enter opens nothing, without the add right neither add.
TEST_F(TreeEditorTest, AMissingRightWithholdsItsActions)
{
    // Both flags are cleared for module IDMARK 1001, the one the 地区资料 window uses here.
    setRight("ACT_EDIT", 0, 1001);
    setRight("ACT_ADD", 0, 1001);
    const auto w = open(QStringLiteral("地区资料"));
    // Add and add-sub both fall under the add right, and edit under the edit right; each action is
    // both disabled and hidden.
    for (QAction *a : {w->act_Edit, w->act_add, w->addSub}) {
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    }
    EXPECT_TRUE(w->act_Delete->isEnabled());
    select(*w, 1);
    // Counts the node dialogs shown from here on, so both the double click and Enter must leave it
    // at 0.
    testsupport::ShownWindows<Tfrm_Areaaddtion> shown;
    Q_EMIT w->cxDBTreeList1->doubleClicked(w->treeModel->indexOf(1));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->cxDBTreeList1, &enter);
    EXPECT_EQ(shown.count(), 0);
}
