// The change of operator ("文件" → "更换操作员") over open windows, through
// the program's own road: the login dialog answered by the test.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/core/admin/Tfrm_RightSet.h"
#include "app/core/bases/CheckRights.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/mainwindow/WindowOpener.h"
#include "app/core/startup/AppStartup.h"
#include "app/messaging/Tfrm_smsMain.h"
#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

using Button = ui::DialogService::Button;
using Flag = ModuleRights::Flag;

namespace {

// Operator 1's name as the tests expect it after startAndLogIn(); changeTo(Admin, QString()) logs
// back in as him with an empty password, which works only while BAS_OPTER holds no password for
// him.
const QString Admin = QStringLiteral("系统管理员");
// The prompt every dialog expectation matches when the change of operator meets a window still
// holding an edit; it is answered Cancel, No or Yes.
const QString Unsaved = QStringLiteral("该记录没有保存，是否保存？");

// The windows of the table: one of each kind, with its module code.
struct Kind
{
    // Label printed in failure messages only.
    const char *name;
    // Registered window class handed to OpenMDIChild.
    const char *className;
    const char16_t *caption;
    // Passed as OpenMDIChild's third argument; only the customer list uses 1, and the rights test
    // expects that same open with 1 to be refused.
    int id;
    // The BAS_MODNAME IDMARK that grant() resolves to a MODID, so an operator's rights on this
    // kind's window are set through it.
    int moduleCode;
    // The actions looked at, by object name, with the flag each needs.
    QList<std::pair<const char *, Flag>> actions;
};

// Built once on first call; tests pair windows[i] with kinds()[i], so the order here is also the
// order of windows opened and checked.
const QList<Kind> &kinds()
{
    static const QList<Kind> all = {
        {"list",
         "Tfrm_company",
         u"客户资料",
         1,
         1003,
         {{"act_add", Flag::Add}, {"act_Edit", Flag::Edit}, {"act_print", Flag::Print}, {"actExportExcel", Flag::Export}}},
        {"bill",
         "Tfrm_SaleOrder",
         u"销售订单",
         0,
         12,
         {{"act_add", Flag::Add},
          {"act_Edit", Flag::Edit},
          {"act_check", Flag::Check},
          {"act_print", Flag::Print},
          {"actexportExcel", Flag::Export}}},
        {"report",
         "Tfrm_repSalOrderSum",
         u"销售订单汇总表--按客户",
         0,
         7091,
         {{"act_find", Flag::Find}, {"act_print", Flag::Print}, {"actexportExcel", Flag::Export}}},
        {"tree editor",
         "Tfrm_AreaInfo",
         u"地区资料",
         0,
         1001,
         {{"addSub", Flag::Add}, {"act_Edit", Flag::Edit}, {"act_Delete", Flag::Delete}}},
        {"rights window", "Tfrm_RightSet", u"权限设置", 0, 6003, {{"act_Edit", Flag::Edit}}},
    };
    return all;
}

} // namespace

// Each test adds operators and rights rows before startAndLogIn(), then drives the change of
// operator with the login answered through the driver.
class OperatorHandOverTest : public apptest::AppFixture
{
protected:
    // Inserts an operator with code "C" plus the id (2 gives "C2"); seek defaults to "1", and only
    // the read-again test passes "0".
    void addOperator(int opId, const QString &name, const QString &password, const char *seek = "1")
    {
        execAccountSet(QStringLiteral("insert into BAS_OPTER (OPID, OPCODE, OPNAME, OPPASSWORD, SEEK, CANEDIT) "
                                      "values (?, ?, ?, ?, ?, '1')"),
                       {opId, QStringLiteral("C%1").arg(opId), name, password, QString::fromLatin1(seek)});
    }
    // The operator's own rights row on the module, with exactly these flags.
    void grant(int opId, int moduleCode, const QList<Flag> &flags)
    {
        // One column name and one "?" per flag, kept in the same order as values so each
        // placeholder binds to its own flag.
        QStringList columns, marks;
        QList<db::Value> values{opId};
        // Every flag gets an explicit 0 or 1, so the row holds exactly the given flags; {Find,
        // Add} sets those two columns to 1 and all others to 0.
        for (int f = 0; f < ModuleRights::FlagCount; ++f) {
            columns << QString::fromLatin1(ModuleRights::column(Flag(f)));
            marks << QStringLiteral("?");
            values << int(flags.contains(Flag(f)));
        }
        // Bound last because it fills the final "?" of "where IDMARK=?"; values go opId, then
        // FlagCount flags, then the module code.
        values << moduleCode;
        // The MODID comes from the select, so an IDMARK with no module inserts no row; RIGHTID 1
        // is the kind grantedRows() counts.
        execAccountSet(QStringLiteral("insert into BAS_RIGHT (RIGHTID, OPERID, MODID, %1) select 1, ?, MODID, %2 "
                                      "from BAS_MODNAME where IDMARK=?")
                           .arg(columns.join(u','), marks.join(u',')),
                       values);
    }
    // "更换操作员" with the login dialog answered.
    void changeTo(const QString &name, const QString &password)
    {
        // Registered before the change starts, because the login dialog opens inside
        // OpenAccountSet and is answered there.
        driver->on(QStringLiteral("frm_Base0011"), logIn(name, password));
        // Tests read the operator, tabs and windows straight after this returns, so the change and
        // any closing it causes are finished by then.
        AppStartup::OpenAccountSet(QStringLiteral("2"));
    }
    QWidget *open(const Kind &k)
    {
        // Opens as the main window's child; a refused open returns nullptr, which the rights test
        // checks.
        return mainWindow->OpenMDIChild(QLatin1String(k.className), mainWindow.get(), k.id,
                                        QString::fromUtf16(k.caption));
    }
    QWidget *open(const char *className, const QString &caption, int id = 0)
    {
        // Same as the Kind overload for windows outside the table; id defaults to 0.
        return mainWindow->OpenMDIChild(QLatin1String(className), mainWindow.get(), id, caption);
    }
    // Captions of the open tabs in the opener's order; tests compare it as a whole list or by
    // size.
    [[nodiscard]] QStringList tabs() const { return mainWindow->opener()->TabCaptions(); }
    // The rows a window's list shows.
    static int rows(QWidget *window, const char *dataSet)
    {
        // Gives -1 when the named data set is missing or not open, so it can be told apart from an
        // empty list (0).
        auto *ds = window->findChild<db::DataSet *>(QLatin1String(dataSet));
        return ds && ds->isActive() ? ds->rowCount() : -1;
    }
    int grantedRows(int opId)
    {
        // Counts the operator's own rows that have at least one flag set; a row with every flag 0
        // is not counted.
        return queryAccountSet(QStringLiteral("select count(*) from BAS_RIGHT where RIGHTID=1 and OPERID=? and "
                                              "(ACT_ADD=1 or ACT_EDIT=1 or ACT_FIND=1 or ACT_SAVE=1 or ACT_DELETE=1 or "
                                              "ACT_CHECK=1 or ACT_UNCHECK=1 or ACT_PRINT=1 or ACT_PRINTSET=1 or "
                                              "ACT_EXPORT=1 or ACT_SET=1)"),
                               {opId})
            .toInt();
    }
};

// Every kind of window the new operator may not open closes with the
// change; what he may use stays, and nothing is said.
TEST_F(OperatorHandOverTest, EveryWindowTheNewOperatorMayNotOpenCloses)
{
    // 3001 is none of the kinds' module codes, so every table window must close for operator 2,
    // while the goods window is expected to stay.
    addOperator(2, QStringLiteral("张三"), QStringLiteral("abc"));
    grant(2, 3001, {Flag::Find, Flag::Add, Flag::Edit});
    ASSERT_TRUE(startAndLogIn());
    // QPointer turns null when a window is deleted, so closed windows can be checked without
    // dangling pointers.
    QList<QPointer<QWidget>> refused;
    for (const Kind &k : kinds()) {
        refused << open(k);
        // The administrator may open every kind, so each open must give a window.
        EXPECT_TRUE(refused.last()) << k.name;
    }
    QPointer<QWidget> goods = open("Tfrm_WareInfo", QStringLiteral("货品资料"));
    ASSERT_TRUE(goods);

    changeTo(QStringLiteral("张三"), QStringLiteral("abc"));

    EXPECT_EQ(appContext().logInfo().OpId, 2);
    EXPECT_EQ(mainWindow->statusPanel(1), QStringLiteral("操作员:张三"));
    // Only the goods tab is left.
    EXPECT_EQ(tabs(), QStringList{QStringLiteral("货品资料")});
    for (int i = 0; i < kinds().size(); ++i)
        EXPECT_TRUE(!refused[i] || !refused[i]->isVisible()) << kinds()[i].name;
    EXPECT_TRUE(goods && goods->isVisible());
    // The closing is silent; any dialog shown is listed in the failure message.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.messageTexts().join(u'|').toStdString();
    // They closed as the administrator's windows, before 张三 logged in.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(OPID) from SYSLOGMARK where OPERATION='关闭客户资料'")).toString(),
              QStringLiteral("1"));
}

// A window kept shows exactly the new operator's flags: his grants come
// back (also those the previous operator lacked), his refusals go.
TEST_F(OperatorHandOverTest, AKeptWindowShowsExactlyTheNewOperatorsFlags)
{
    // Find is in both sets; Print and Delete are only in the first and Add, Edit, Save, Check and
    // Export only in the second, so the change both removes and restores flags.
    const QList<Flag> first{Flag::Find, Flag::Print, Flag::Delete};
    const QList<Flag> second{Flag::Find, Flag::Add, Flag::Edit, Flag::Save, Flag::Check, Flag::Export};
    addOperator(3, QStringLiteral("李四"), QStringLiteral("x"));
    addOperator(4, QStringLiteral("王五"), QStringLiteral("y"));
    // Both operators get a row on every kind's module, so every window stays through the change
    // and only its actions differ.
    for (const Kind &k : kinds()) {
        grant(3, k.moduleCode, first);
        grant(4, k.moduleCode, second);
    }
    ASSERT_TRUE(startAndLogIn());
    // The windows are opened under operator 3, so their first state is his rights.
    changeTo(QStringLiteral("李四"), QStringLiteral("x"));
    QList<QPointer<QWidget>> windows;
    for (const Kind &k : kinds())
        windows << open(k);

    // For each listed action, both visibility and enablement must equal whether its flag is
    // granted.
    auto expectFlags = [&](const QList<Flag> &granted) {
        for (int i = 0; i < kinds().size(); ++i) {
            const Kind &k = kinds()[i];
            // An ASSERT here leaves only the lambda, so the test goes on to the other checks.
            ASSERT_TRUE(windows[i]) << k.name;
            for (const auto &[name, flag] : k.actions) {
                auto *a = windows[i]->findChild<QAction *>(QLatin1String(name));
                ASSERT_NE(a, nullptr) << k.name << " " << name;
                EXPECT_EQ(a->isVisible(), granted.contains(flag)) << k.name << " " << name;
                EXPECT_EQ(a->isEnabled(), granted.contains(flag)) << k.name << " " << name;
            }
        }
    };
    {
        SCOPED_TRACE("李四");
        expectFlags(first);
    }
    // Operator 4 has Find on each module too, so all five windows are kept, as the size check at
    // the end expects.
    changeTo(QStringLiteral("王五"), QStringLiteral("y"));
    {
        SCOPED_TRACE("王五");
        expectFlags(second);
    }
    EXPECT_EQ(tabs().size(), kinds().size());
}

// An edit not saved is settled by the operator who made it: 取消 keeps him
// logged in with the edit open, 否 drops it, 是 saves it in his name.
TEST_F(OperatorHandOverTest, AnUnsavedEditAsksAndCancelKeepsThePreviousOperator)
{
    addOperator(2, QStringLiteral("张三"), QStringLiteral("abc"));
    // Only Find on 3001 and nothing on module 12, so the sales order window must close once the
    // change goes through.
    grant(2, 3001, {Flag::Find});
    ASSERT_TRUE(startAndLogIn());
    auto *bill = qobject_cast<Tfrm_MasterDetail2 *>(open("Tfrm_SaleOrder", QStringLiteral("销售订单")));
    ASSERT_NE(bill, nullptr);
    // Insert plus a changed REMARK leaves an unsaved edit, so the change must prompt.
    bill->act_add->trigger();
    bill->qryMaster->setValue(u"REMARK", QStringLiteral("未保存"));

    // Cancel abandons the change: operator 1 stays and the bill stays in edit.
    dialogs.expectMessage(Button::Cancel, Unsaved, QStringLiteral("保存提示"));
    changeTo(QStringLiteral("张三"), QStringLiteral("abc"));
    EXPECT_EQ(appContext().logInfo().OpId, 1);
    EXPECT_EQ(appContext().logInfo().OpName, Admin);
    EXPECT_EQ(mainWindow->statusPanel(1), QStringLiteral("操作员:") + Admin);
    EXPECT_TRUE(bill->qryMaster->isEditing());
    EXPECT_EQ(tabs(), QStringList{QStringLiteral("销售订单")});

    // No drops the edit; the window closes and SAL_ORDER stays empty, showing nothing was saved.
    dialogs.expectMessage(Button::No, Unsaved);
    changeTo(QStringLiteral("张三"), QStringLiteral("abc"));
    EXPECT_EQ(appContext().logInfo().OpId, 2);
    EXPECT_TRUE(tabs().isEmpty());
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SAL_ORDER")).toInt(), 0);

    // 是: the administrator's edit of 张三's rights is saved in his name
    // before 张三 logs in.
    changeTo(Admin, QString());
    // Back as the administrator, who may open the rights window.
    auto *rights = qobject_cast<Tfrm_RightSet *>(open("Tfrm_RightSet", QStringLiteral("权限设置")));
    ASSERT_NE(rights, nullptr);
    // Selects operator 2 in the tree, so the grid shows his rows.
    rights->tvOperator->setCurrentItem(rights->holderNode(RightsHolder::Operator, 2));
    // The MODID of the module with IDMARK 6001 is the row located and edited below.
    const int operators = queryAccountSet(QStringLiteral("select MODID from BAS_MODNAME where IDMARK=6001")).toInt();
    ASSERT_TRUE(rights->viewFDB->locate(QStringLiteral("MODID"), operators));
    rights->act_Edit->trigger();
    grid::DataGrid *g = rights->DBGridEh1;
    // Sets ACT_FIND to 1 through the model, leaving an unsaved edit in the grid.
    ASSERT_TRUE(g->model()->setData(g->currentIndex().siblingAtColumn(g->findColumn(QStringLiteral("ACT_FIND"))), 1,
                                    Qt::EditRole));
    // Yes saves the edit while the administrator is still logged in.
    dialogs.expectMessage(Button::Yes, Unsaved);
    changeTo(QStringLiteral("张三"), QStringLiteral("abc"));
    EXPECT_EQ(appContext().logInfo().OpId, 2);
    // The 3001 row from grant() plus the 6001 row the administrator saved gives 2.
    EXPECT_EQ(grantedRows(2), 2);
    EXPECT_TRUE(tabs().isEmpty());
}

// The road: the administrator's rights window does not outlive the
// change to an operator without the right, so he grants himself nothing.
TEST_F(OperatorHandOverTest, TheRightsWindowCannotGrantAnythingToTheNextOperator)
{
    addOperator(2, QStringLiteral("张三"), QStringLiteral("abc"));
    // Many flags on 3001 but nothing on 6003, the rights window's module, so that window must go.
    grant(2, 3001, {Flag::Find, Flag::Add, Flag::Edit, Flag::Save, Flag::Delete});
    ASSERT_TRUE(startAndLogIn());
    QPointer<QWidget> rights = open("Tfrm_RightSet", QStringLiteral("权限设置"));
    ASSERT_TRUE(rights);

    changeTo(QStringLiteral("张三"), QStringLiteral("abc"));

    EXPECT_TRUE(!rights || !rights->isVisible());
    EXPECT_TRUE(tabs().isEmpty());
    // Neither the rights window nor the customer list can be opened by operator 2.
    EXPECT_EQ(open("Tfrm_RightSet", QStringLiteral("权限设置")), nullptr);
    EXPECT_EQ(open("Tfrm_company", QStringLiteral("客户资料"), 1), nullptr);
    // Still only the 3001 row, so nothing was granted through the old window.
    EXPECT_EQ(grantedRows(2), 1);
}

// What a window read for the operator is read again for the new one: the
// bills his view range shows, his own contact records and messages, the
// start page's add links his rights allow.
TEST_F(OperatorHandOverTest, WhatAWindowReadForTheOperatorFollowsTheNewOne)
{
    // SEEK is "0" here; after the change the bill list is expected to hold only his own order.
    addOperator(2, QStringLiteral("张三"), QStringLiteral("abc"), "0");
    // Find on module 12 (the sales order kind's code) and 10003, and Add only on 3001, so one
    // start-page add link turns off and another turns on.
    grant(2, 12, {Flag::Find});
    grant(2, 10003, {Flag::Find});
    grant(2, 3001, {Flag::Add});
    // Each operator gets one order, one contact record and one inbox message: ids 41/42, 921/922
    // and 931/932.
    for (const int op : {1, 2}) {
        execAccountSet(QStringLiteral("insert into SAL_ORDER (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, OPID) "
                                      "values (?, ?, current_date, 1, 0, ?)"),
                       {40 + op, QStringLiteral("XD%1").arg(op), op});
        execAccountSet(QStringLiteral("insert into BAS_LINKREC (LINKRECID, LINKMAN, BILLDATE, TITLE, EMPID) "
                                      "values (?, ?, current_date, '拜访', ?)"),
                       {920 + op, QStringLiteral("客户%1").arg(op), op});
        execAccountSet(QStringLiteral("insert into SMS_BOX (ID, MESSAGETEXT, SENDTIME, OPID, KIND) "
                                      "values (?, '你好', current_timestamp, ?, 7)"),
                       {930 + op, op});
        // Each message also gets its detail row under the same id.
        execAccountSet(QStringLiteral("insert into SMS_BOXDETAIL (ID, MOVENO) values (?, '13800000000')"), {930 + op});
    }
    ASSERT_TRUE(startAndLogIn());
    auto *bills = qobject_cast<Tfrm_baseDanJu *>(open("Tfrm_SaleOrder", QStringLiteral("销售订单")));
    auto *records = qobject_cast<Tfrm_baseDanJu *>(open("Tfrm_LinkRec", QStringLiteral("联系记录")));
    auto *messages = qobject_cast<Tfrm_smsMain *>(open("Tfrm_smsMain", QStringLiteral("短信中心")));
    QWidget *start = open("TfrmSubFram", QStringLiteral("操作导航"));
    ASSERT_TRUE(bills && records && messages && start);
    // A missing button fails the expectation and counts as not shown.
    auto shown = [&](const char *link) {
        auto *button = start->findChild<QToolButton *>(QStringLiteral("link:") + QString::fromUtf8(link));
        EXPECT_NE(button, nullptr) << link;
        return button && button->isEnabled();
    };
    auto inbox = [&] { return messages->dataSet(Tfrm_smsMain::InboxPage).rowCount(); };
    // The administrator sees both orders but only his own contact record and message.
    EXPECT_EQ(bills->qryMaster->rowCount(), 2);
    EXPECT_EQ(records->qryMaster->rowCount(), 1);
    EXPECT_EQ(inbox(), 1);
    EXPECT_TRUE(shown("增加往来单位"));

    changeTo(QStringLiteral("张三"), QStringLiteral("abc"));

    // ASSERT so that value() below reads operator 2's only row.
    ASSERT_EQ(bills->qryMaster->rowCount(), 1);
    EXPECT_EQ(bills->qryMaster->value(u"OPID").toInt(), 2);
    ASSERT_EQ(records->qryMaster->rowCount(), 1);
    EXPECT_EQ(records->qryMaster->value(u"EMPID").toInt(), 2);
    ASSERT_EQ(inbox(), 1);
    // 930 + 2: the message inserted for operator 2.
    EXPECT_EQ(messages->dataSet(Tfrm_smsMain::InboxPage).value(u"ID").toInt(), 932);
    EXPECT_FALSE(shown("增加往来单位"));
    EXPECT_TRUE(shown("新增货品资料"));
    // All four windows stay and are read again instead of closing.
    EXPECT_EQ(tabs().size(), 4);
}

// A window opened behind the administrator's password ("账套选项") stays
// with a new operator only when that password would let him in.
TEST_F(OperatorHandOverTest, AWindowBehindTheAdministratorsPasswordStaysOnlyWhenThePasswordLetsHimIn)
{
    // Operator 2 has no rights rows at all.
    addOperator(2, QStringLiteral("张三"), QStringLiteral("abc"));
    ASSERT_TRUE(startAndLogIn());
    // Queues the answer for the password prompt, then runs the menu entry; true when the options
    // tab opened.
    const auto openOptions = [&](const QString &password) {
        dialogs.expectPrompt(password);
        mainWindow->runMenuEntry(QStringLiteral("账套选项"));
        return tabs().contains(QStringLiteral("账套选项"));
    };
    {
        SCOPED_TRACE("the administrator has no password: anybody may open it");
        ASSERT_TRUE(openOptions(QString()));
        changeTo(QStringLiteral("张三"), QStringLiteral("abc"));
        EXPECT_EQ(appContext().logInfo().OpId, 2);
        EXPECT_TRUE(tabs().contains(QStringLiteral("账套选项")));
        // Back to the administrator and all tabs closed, so the second case starts with no options
        // tab.
        changeTo(Admin, QString());
        mainWindow->opener()->closeAllChildren();
    }
    {
        SCOPED_TRACE("the administrator has a password 张三 does not know");
        // From here the administrator's password is "secret", which operator 2's "abc" does not
        // match.
        execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD='secret' where upper(OPCODE)='ADMIN'"));
        ASSERT_TRUE(openOptions(QStringLiteral("secret")));
        changeTo(QStringLiteral("张三"), QStringLiteral("abc"));
        EXPECT_EQ(appContext().logInfo().OpId, 2);
        // Operator 2 is logged in but the options window has closed.
        EXPECT_FALSE(tabs().contains(QStringLiteral("账套选项")));
    }
    // Both queued prompts were answered and no message was shown in either case.
    EXPECT_EQ(dialogs.pendingCount(), 0);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join(u'|').toStdString();
}
