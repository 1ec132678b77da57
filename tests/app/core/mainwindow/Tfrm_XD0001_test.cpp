#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "app/core/mainwindow/WindowOpener.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/startup/AppStartup.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "mail/engine/MailBoxApplier.h"
#include "mail/engine/MailNotice.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TPostMail.h"
#include "platform/win/WindowMessages.h"

using apptest::AppFixture;
using Button = ui::DialogService::Button;

namespace {

// Counts calls to the replaced DestroyVelloq hook; SetUp resets it so each test sees only its own
// calls.
int g_destroyCalls = 0;
void recordDestroy()
{
    ++g_destroyCalls;
}

// Pairs a menu key, as mainMenu()->action looks it up, with the visibility expected for that
// entry.
struct Visibility
{
    const char16_t *key;
    bool visible;
};

} // namespace

class MainWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        g_destroyCalls = 0;
        // The whole VelloqApi table is saved before one hook is replaced, so TearDown can restore
        // every entry as it was.
        m_savedApi = velloq();
        velloq().DestroyVelloq = recordDestroy;
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        velloq() = m_savedApi;
        standIns.restore();
    }

    // A missing key adds a non-fatal failure naming the key and returns null; expectVisibility
    // skips nulls, but callers that dereference the result directly do not.
    [[nodiscard]] QAction *entry(const char16_t *key) const
    {
        QAction *a = mainWindow->mainMenu()->action(QString::fromUtf16(key));
        EXPECT_NE(a, nullptr) << QString::fromUtf16(key).toStdString();
        return a;
    }
    // `state` only labels failure messages, so a failure shows which account-set state it happened
    // in.
    void expectVisibility(std::initializer_list<Visibility> expected, const char *state) const
    {
        for (const Visibility &v : expected) {
            if (QAction *a = entry(v.key)) {
                EXPECT_EQ(a->isVisible(), v.visible) << state << ": " << QString::fromUtf16(v.key).toStdString();
            }
        }
    }
    // Updates the BASESYSTEMINFO row whose NAME matches regardless of case; it inserts nothing, so
    // an option name with no row changes nothing.
    void setOption(const QString &name, const QString &value)
    {
        dataModule->RunSQL(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"), {value, name});
    }

    apptest::WindowStandIns standIns;

private:
    VelloqApi m_savedApi;
};

TEST_F(MainWindowTest, MenusFollowTheStatesOfTheAccountSet)
{
    // Before login the menus keep their design-time visibility, e.g. 销售采购 shown and 采购管理 hidden.
    expectVisibility({{u"文件", true}, {u"基本资料", true}, {u"销售采购", true}, {u"采购管理", false},
                      {u"结账", false}, {u"往来单位价格跟踪", false}, {u"启用账套", true}, {u"操作导航", true}},
                     "design");

    ASSERT_TRUE(startAndLogIn());
    EXPECT_EQ(appContext().logInfo().IsStartUse, 0);
    expectVisibility({{u"文件", true}, {u"启用账套", true}, {u"窗体", true}, {u"帮助", true}, {u"基本资料", true},
                      {u"销售采购", false}, {u"仓库管理", false}, {u"价格模具", false}, {u"模具管理", false},
                      {u"系统维护", false}, {u"往来中心", false}, {u"操作导航", false}},
                     "initialising");
    EXPECT_EQ(entry(u"基本资料")->text(), QStringLiteral("账套数据初始化"));
    // CompanyKind "2" in the ready account set.
    EXPECT_NE(entry(u"采购计划单")->text(), QStringLiteral("采购计划单"));

    // Answering Yes to the start-use confirmation is what switches the menus to the in-use layout
    // checked next.
    dialogs.expectMessage(Button::Yes, QStringLiteral("确定要启用该账套？"), QStringLiteral("启用提示"));
    mainWindow->runMenuEntry(QStringLiteral("cmd:StartUse"));
    expectVisibility({{u"基本资料", true}, {u"销售采购", true}, {u"价格模具", true}, {u"模具管理", true},
                      {u"往来中心", true}, {u"操作导航", true}, {u"启用账套", false}, {u"采购管理", false},
                      {u"结账", false}},
                     "in use");
    EXPECT_EQ(entry(u"基本资料")->text(), QStringLiteral("基本资料"));
    EXPECT_EQ(appContext().logInfo().IsStartUse, 1);
    // Start-use is recorded both in the session's log info and in the option table, so it survives
    // reopening the set.
    EXPECT_EQ(dataModule->ReadOption(QStringLiteral("IsStartUse")), QStringLiteral("1"));

    dialogs.expectMessage(Button::Yes, QStringLiteral("关闭账套之前将关闭所有子窗体，是否继续？"), QStringLiteral("操作提示"));
    mainWindow->runMenuEntry(QStringLiteral("cmd:CloseAccountSet"));
    // With no account set open, only the new, open and exit entries of the file menu stay, plus
    // the window and help menus.
    expectVisibility({{u"文件", true}, {u"窗体", true}, {u"帮助", true}, {u"基本资料", false}, {u"销售采购", false},
                      {u"往来中心", false}, {u"关闭账套", false}, {u"账套选项", false}, {u"启用账套", false},
                      {u"数据备份", false}, {u"更换操作员", false}, {u"文件分隔1", false}, {u"背景图设置", false},
                      {u"新建套账", true}, {u"打开账套", true}, {u"退出", true}},
                     "closed");
    EXPECT_FALSE(dataModule->isAccountSetOpen());
    EXPECT_EQ(mainWindow->statusPanel(0), QString());

    // Scripts the two dialogs OpenAccountSet raises: choose an account set in frm_ZDManager, then
    // log in as the administrator with an empty password.
    driver->on(QStringLiteral("frm_ZDManager"), chooseAccountSet())
        .on(QStringLiteral("frm_Base0011"), logIn(QStringLiteral("系统管理员"), QString()));
    mainWindow->runMenuEntry(QStringLiteral("cmd:OpenAccountSet"));
    EXPECT_TRUE(dataModule->isAccountSetOpen());
    // The reopened set is already in use, so 启用账套 stays hidden.
    expectVisibility({{u"基本资料", true}, {u"关闭账套", true}, {u"账套选项", true}, {u"文件分隔1", true},
                      {u"数据恢复", true}, {u"销售采购", true}, {u"启用账套", false}, {u"背景图设置", false}},
                     "opened again, in use");
    EXPECT_EQ(mainWindow->statusPanel(1), QStringLiteral("操作员:系统管理员"));
}

TEST_F(MainWindowTest, EntriesOfWindowsNotBuiltYetStayInTheMenuDisabled)
{
    ASSERT_TRUE(startAndLogIn());
    standIns.replace(QStringLiteral("Tfrm_AreaInfo"), [](QWidget *owner, int) { return new QWidget(owner); });
    // Emitting aboutToShow directly makes the menu refresh which entries are enabled, as if the
    // user had opened it.
    mainWindow->mainMenu()->menu(QStringLiteral("基本资料"))->aboutToShow();
    EXPECT_TRUE(entry(u"地区资料")->isEnabled());
    // A window not built: 成本核算 while its class is out of the registry, as
    // a made-up class name never is in it.
    WindowClassRegistry &registry = WindowClassRegistry::instance();
    EXPECT_FALSE(registry.contains(QStringLiteral("Tfrm_NoSuchWindow")));
    standIns.remove(QStringLiteral("Tfrm_CalcCB"));
    mainWindow->mainMenu()->menu(QStringLiteral("仓库管理"))->aboutToShow();
    EXPECT_FALSE(entry(u"成本核算")->isEnabled());
    standIns.restore();
    mainWindow->mainMenu()->menu(QStringLiteral("仓库管理"))->aboutToShow();
    EXPECT_TRUE(entry(u"成本核算")->isEnabled());
    EXPECT_TRUE(entry(u"更换操作员")->isEnabled());
    // With no child windows open, minimise-all has nothing to act on and is disabled.
    EXPECT_FALSE(entry(u"全部最小化")->isEnabled());
}

TEST_F(MainWindowTest, TheAdministratorPromptGuardsTheProgramList)
{
    ASSERT_TRUE(startAndLogIn());
    standIns.replace(QStringLiteral("Tfrm_AreaInfo"), [](QWidget *owner, int) { return new QWidget(owner); });
    execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD='abc' where OPID=1"));
    // The prompt label is the question followed by exactly eleven spaces; expectPrompt matches the
    // label as given.
    const QString label = QStringLiteral("请输入管理员的密码") + QString(11, QLatin1Char(' '));
    // Typing "ABC" against a stored 'abc' is refused, so the password comparison does not ignore
    // case.
    dialogs.expectPrompt(QStringLiteral("ABC"), label, QStringLiteral("程式清单操作提示"))
        .expectMessage(Button::Ok, QStringLiteral("管理员密码不对，您不能进行程式清单的设置！请与系统管理员联系。"));
    mainWindow->runMenuEntry(QStringLiteral("程式清单"));
    EXPECT_TRUE(mainWindow->mdiArea()->subWindowList().isEmpty());

    // With a null password, any answer to the prompt opens the program list.
    execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD=null where OPID=1"));
    dialogs.expectPrompt(QStringLiteral("anything"), label, QStringLiteral("程式清单操作提示"));
    mainWindow->runMenuEntry(QStringLiteral("程式清单"));
    ASSERT_EQ(mainWindow->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(mainWindow->mdiArea()->subWindowList().first()->windowTitle(), QStringLiteral("程式清单"));
}

TEST_F(MainWindowTest, ClosingAsksToQuitThenOffersABackupAndEndsTheMailLibrary)
{
    ASSERT_TRUE(startAndLogIn());
    dialogs.expectMessage(Button::No, QStringLiteral("确定退出本系统吗？"), QStringLiteral("退出确认"));
    // Answering No to the quit question cancels the close, and the window stays visible.
    EXPECT_FALSE(mainWindow->close());
    EXPECT_TRUE(mainWindow->isVisible());

    dialogs.expectMessage(Button::Yes, QStringLiteral("确定退出本系统吗？"))
        .expectMessage(Button::No, QStringLiteral("是否备份系统数据？"), QStringLiteral("备份确认"));
    EXPECT_TRUE(mainWindow->close());
    EXPECT_TRUE(programEnded);
    // Closing ends the program but not the mail library; DestroyVelloq runs only when the window
    // object is destroyed.
    EXPECT_EQ(g_destroyCalls, 0);
    mainWindow.reset();
    EXPECT_EQ(g_destroyCalls, 1);
}

// Once the operator has left, mail that moves files no contact record
// under his name.
TEST_F(MainWindowTest, MailNoticesAfterTheExitFileNothing)
{
    ASSERT_TRUE(startAndLogIn());
    QTemporaryDir boxes;
    mail::TAllBoxList boxList(boxes.path());
    // Builds a sent mail and hands its notice to a MailBoxApplier bound to the main window's
    // message handle; while the operator is logged in this files BAS_LINKREC rows.
    const auto mailSent = [&] {
        mail::TPostMail post;
        post.fromAddress = QStringLiteral("sales@example.com");
        post.to = {QStringLiteral("buyer@example.com")};
        post.subject = QStringLiteral("报价");
        post.textBody = QStringLiteral("正文");
        mail::MailBoxApplier(boxList, mainWindow->messageHandle()).hostNotice(mail::MailNotice::Sent(post, boxes.path()));
    };
    const QString count = QStringLiteral("select count(*) from BAS_LINKREC");
    mailSent();
    const int filed = queryAccountSet(count).toInt();
    // A non-zero baseline makes the unchanged count after the exit meaningful.
    ASSERT_GT(filed, 0);

    dialogs.expectMessage(Button::Yes, QStringLiteral("确定退出本系统吗？"))
        .expectMessage(Button::No, QStringLiteral("是否备份系统数据？"));
    ASSERT_TRUE(mainWindow->close());
    mailSent();
    EXPECT_EQ(queryAccountSet(count).toInt(), filed);
}

namespace {
// A child window holding an edit it cannot save yet: it refuses to close
// while `keep` is set.
class KeepingWindow : public QWidget
{
public:
    using QWidget::QWidget;
    // While true, closeEvent rejects the close, standing in for unsaved edits.
    bool keep = true;

protected:
    void closeEvent(QCloseEvent *event) override { event->setAccepted(!keep); }
};
} // namespace

TEST_F(MainWindowTest, AChildWindowThatRefusesToCloseKeepsTheProgramOpen)
{
    ASSERT_TRUE(startAndLogIn());
    // The registry is a singleton shared by tests, so the factory added here is removed again at
    // the end of the test.
    WindowClassRegistry::instance().add(QStringLiteral("Tfrm_Keeping"),
                                        [](QWidget *owner, int) -> QWidget * { return new KeepingWindow(owner); });
    auto *keeping = static_cast<KeepingWindow *>(
        mainWindow->opener()->OpenMDIChild(QStringLiteral("Tfrm_Keeping"), mainWindow.get(), 0, QStringLiteral("甲")));
    ASSERT_NE(keeping, nullptr);

    dialogs.expectMessage(Button::Yes, QStringLiteral("确定退出本系统吗？"));
    // The refusal aborts the close after the quit question; the backup question is never reached,
    // since only one message is queued.
    EXPECT_FALSE(mainWindow->close());
    EXPECT_TRUE(mainWindow->isVisible());
    ASSERT_EQ(mainWindow->mdiArea()->subWindowList().size(), 1);
    // The refusing child stays open and remains the active sub-window.
    EXPECT_EQ(mainWindow->mdiArea()->activeSubWindow()->widget(), keeping);

    keeping->keep = false;
    dialogs.expectMessage(Button::Yes, QStringLiteral("确定退出本系统吗？"))
        .expectMessage(Button::No, QStringLiteral("是否备份系统数据？"));
    EXPECT_TRUE(mainWindow->close());
    WindowClassRegistry::instance().remove(QStringLiteral("Tfrm_Keeping"));
}

TEST_F(MainWindowTest, WithBackupModeOtherThanZeroNoBackupIsOffered)
{
    ASSERT_TRUE(startAndLogIn());
    // With BackupMode "1", only the quit question is queued: no backup is offered.
    setOption(QStringLiteral("BackupMode"), QStringLiteral("1"));
    dialogs.expectMessage(Button::Yes, QStringLiteral("确定退出本系统吗？"));
    EXPECT_TRUE(mainWindow->close());
}

TEST_F(MainWindowTest, ClosingWithoutAnAccountSetAsksNothing)
{
    ASSERT_TRUE(startAndLogIn());
    dialogs.expectMessage(Button::Yes, QStringLiteral("关闭账套之前将关闭所有子窗体，是否继续？"));
    mainWindow->runMenuEntry(QStringLiteral("cmd:CloseAccountSet"));
    EXPECT_TRUE(mainWindow->close());
    // The single dialog shown is the close-account-set confirmation; closing without a set asks
    // nothing more.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(programEnded);
}

TEST_F(MainWindowTest, LogRowsOlderThanMaxLogCountDaysGoAtExitEvenWhenTheOperatorStays)
{
    ASSERT_TRUE(startAndLogIn());
    struct Case
    {
        QString maxLogCount;
        int oldestKept; // days ago
    } cases[] = {{QStringLiteral("0"), 1}, {QStringLiteral("30"), 30}};
    for (const Case &c : cases) {
        setOption(QStringLiteral("MaxLogCount"), c.maxLogCount);
        dataModule->RunSQL(QStringLiteral("delete from SYSLOGMARK"));
        // Every row is stamped at noon, so it sits in the middle of its calendar day rather than
        // near a day boundary.
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        for (int daysAgo : {0, c.oldestKept - 1, c.oldestKept, c.oldestKept + 1, c.oldestKept + 5})
            dataModule->RunSQL(QStringLiteral("insert into SYSLOGMARK (OPERATION, EXETIME) values (?, ?)"),
                               {QString::number(daysAgo), noon.addDays(-daysAgo)});
        dialogs.expectMessage(Button::No, QStringLiteral("确定退出本系统吗？"));
        // Even a cancelled close trims the log, as the test name states.
        EXPECT_FALSE(mainWindow->close());
        QComboBox kept;
        // The combo box serves as a way to read the remaining OPERATION values, sorted as text.
        dataModule->FillComboFromSQL(&kept, QStringLiteral("select distinct OPERATION from SYSLOGMARK order by 1"));
        QStringList days;
        for (int i = 0; i < kept.count(); ++i)
            days << kept.itemText(i);
        QStringList expected;
        for (int d : {0, c.oldestKept - 1, c.oldestKept})
            if (!expected.contains(QString::number(d)))
                expected << QString::number(d);
        // Both lists are sorted as strings, e.g. "0", "29", "30", matching the text order of the
        // query.
        expected.sort();
        EXPECT_EQ(days, expected) << "MaxLogCount " << c.maxLogCount.toStdString();
    }
}

TEST_F(MainWindowTest, TheLogGeneratorIsNeverSetBelowAKeyHandedOut)
{
    ASSERT_TRUE(startAndLogIn());
    dataModule->RunSQL(QStringLiteral("insert into SYSLOGMARK (SYSLOGID, OPERATION, EXETIME) values (500, 'x', current_timestamp)"));
    dataModule->RunSQL(QStringLiteral("set generator GEGSYSLOG to 10"));
    dialogs.expectMessage(Button::No, QStringLiteral("确定退出本系统吗？"));
    mainWindow->close();
    // gen_id with step 0 reads the generator without advancing it. After the close it is raised to
    // 501, one past the highest SYSLOGID, 500.
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select gen_id(GEGSYSLOG, 0) from rdb$database")).toInt(), 501);

    dataModule->RunSQL(QStringLiteral("set generator GEGSYSLOG to 2000"));
    dialogs.expectMessage(Button::No, QStringLiteral("确定退出本系统吗？"));
    mainWindow->close();
    // A generator already above every key, 2000, is left as it is.
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select gen_id(GEGSYSLOG, 0) from rdb$database")).toInt(), 2000);
}

TEST_F(MainWindowTest, TheSecondStartsMessageRestoresAMinimisedMainWindow)
{
    ASSERT_TRUE(startAndLogIn());
    mainWindow->showMinimized();
    ASSERT_TRUE(mainWindow->isMinimized());
    // The main window's message handle is the window found under that name, so a second start can
    // reach it.
    EXPECT_EQ(win::findWindow(QStringLiteral("velmarrow")), mainWindow->messageHandle());
    // The message is sent synchronously, so the window is already restored when the next line
    // checks it.
    win::sendMessage(mainWindow->messageHandle(), win::WM_ACTIVATERUNNING);
    EXPECT_FALSE(mainWindow->isMinimized());
    EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(MainWindowTest, TheBackgroundPictureInUseIsTiledBehindTheChildWindows)
{
    ASSERT_TRUE(startAndLogIn());
    mainWindow->LoadBackground();
    // With no BAS_BGPIC row marked in use, the MDI background has no texture.
    EXPECT_TRUE(mainWindow->mdiArea()->background().texture().isNull());

    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&jpeg, "JPEG"));
    // Stores a 16x8 JPEG under a fresh key from GetNewKey, marked in use with ISUSE 1.
    dataModule->RunSQL(QStringLiteral("insert into BAS_BGPIC (PICID, NAME, PIC, ISUSE) values (?, ?, ?, 1)"),
                       {dataModule->GetNewKey(QString(), QStringLiteral("BAS_BGPIC")), QStringLiteral("蓝"), jpeg.data()});
    mainWindow->LoadBackground();
    // The texture keeps the picture's own size, so it is tiled rather than stretched.
    EXPECT_EQ(mainWindow->mdiArea()->background().texture().size(), QSize(16, 8));
}

// Names from the database are text: markup in an account-set name shows as
// typed, not bold.
TEST_F(MainWindowTest, AnAccountSetNameWithMarkupShowsItsCharacters)
{
    // With no where clause, every TBL_ZD row is renamed, whichever set startAndLogIn opens.
    execList(QStringLiteral("update TBL_ZD set ZDNAME=?"), {QStringLiteral("<b>x</b>")});
    ASSERT_TRUE(startAndLogIn());
    const QString shown = QStringLiteral("账套名称:<b>x</b>");
    EXPECT_EQ(mainWindow->statusPanel(0), shown);
    for (QLabel *panel : mainWindow->statusBar()->findChildren<QLabel *>()) {
        if (panel->text() != shown)
            continue;
        // Plain-text format keeps the markup as characters, and the size hint must be wide enough
        // that the full name is not clipped.
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
        EXPECT_GE(panel->sizeHint().width(), panel->fontMetrics().horizontalAdvance(shown));
    }
}

// The window commands do nothing without child windows, whatever the menu.
TEST_F(MainWindowTest, WindowCommandsWithoutChildWindowsDoNothing)
{
    ASSERT_TRUE(startAndLogIn());
    // Each window command runs with no children; none of them may open or create a child.
    for (const char *command : {"TileHorizontal", "TileVertical", "ArrangeIcons", "MinimizeAll", "CloseChild"})
        mainWindow->runMenuEntry(QStringLiteral("cmd:") + QLatin1String(command));
    EXPECT_TRUE(mainWindow->mdiArea()->subWindowList().isEmpty());
}

// Minimising a maximised child activates the next, which QMdiArea would
// maximise in its place.
TEST_F(MainWindowTest, MinimiseAllLeavesEveryMaximisedChildMinimised)
{
    ASSERT_TRUE(startAndLogIn());
    standIns.replace(QStringLiteral("Tfrm_Plain"), [](QWidget *owner, int) -> QWidget * { return new QWidget(owner); });
    for (const QString &caption : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")})
        mainWindow->OpenMDIChild(QStringLiteral("Tfrm_Plain"), mainWindow.get(), 0, caption)->parentWidget()->showMaximized();
    const QList<QMdiSubWindow *> children = mainWindow->mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 3);

    mainWindow->runMenuEntry(QStringLiteral("cmd:MinimizeAll"));
    // Lets queued activation and state changes settle before checking that no child was
    // re-maximised.
    QCoreApplication::processEvents();
    for (QMdiSubWindow *child : children)
        EXPECT_TRUE(child->isMinimized()) << child->windowTitle().toStdString();
}

TEST_F(MainWindowTest, TheClockShowsDateTimeAndWeekday)
{
    // Zero-padded date and 24-hour time, then the weekday: 2 June 2024 is a Sunday (日), 8 June a
    // Saturday (六).
    EXPECT_EQ(Tfrm_XD0001::ClockText(QDateTime(QDate(2024, 6, 2), QTime(8, 5, 9))),
              QStringLiteral("2024-06-02 08:05:09 星期:日"));
    EXPECT_EQ(Tfrm_XD0001::ClockText(QDateTime(QDate(2024, 6, 8), QTime(23, 0, 0))),
              QStringLiteral("2024-06-08 23:00:00 星期:六"));
}

TEST_F(MainWindowTest, ScreenshotOfTheMainWindowAfterTheFirstLogin)
{
    ASSERT_TRUE(startAndLogIn());
    // A normal window state and a fixed size keep the screenshot the same from run to run.
    mainWindow->setWindowState(Qt::WindowNoState);
    mainWindow->resize(1280, 800);
    mainWindow->setStatusPanel(2, QStringLiteral("日期时间:") + Tfrm_XD0001::ClockText(QDateTime::currentDateTime()));
    const QString folder = QStringLiteral(TARVO_PROGRAM_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/main-window.png");
    ASSERT_TRUE(mainWindow->grab().save(file));
    std::printf("Screenshot: %s\n", qPrintable(file));
    // What it shows: the account set and the operator, no start page yet,
    // and the menus of an account set still being set up.
    EXPECT_EQ(mainWindow->windowTitle(), appContext().appTitle());
    EXPECT_TRUE(mainWindow->statusPanel(0).startsWith(QStringLiteral("账套名称:")));
    EXPECT_EQ(mainWindow->statusPanel(1), QStringLiteral("操作员:系统管理员"));
    // While the set is still initialising, no navigation start page is open as a tab.
    EXPECT_FALSE(mainWindow->opener()->TabCaptions().contains(QStringLiteral("操作导航")));
    expectVisibility({{u"文件", true}, {u"基本资料", true}, {u"启用账套", true}, {u"销售采购", false}},
                     "initialising");
    EXPECT_TRUE(entry(u"启用账套")->isEnabled());
}
