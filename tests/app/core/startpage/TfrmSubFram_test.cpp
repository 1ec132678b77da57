#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolButton>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/startpage/StartPageTable.h"
#include "app/core/startpage/TASActiveButton.h"
#include "app/core/startpage/TASPage.h"
#include "app/core/startpage/TASPageControl.h"
#include "app/core/startpage/TfrmSubFram.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "platform/db/ConnectionString.h"
#include "platform/win/IniFile.h"

using apptest::AppFixture;

namespace {

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Windows that the menu entries under test open: plain widgets, registered
// before the main window enables its menu entries by the classes it knows.
constexpr const char *StandIns[] = {"Tfrm_SaleCH",  "Tfrm_repSalTJ", "Tfrm_editPassword", "Tfrm_Lumavel",
                                    "Tfrm_LinkRec", "Tfrm_PurOrder", "Tfrm_repSalOrdeDateOut"};

class StartPageTest : public AppFixture
{
protected:
    void SetUp() override
    {
        for (const char *name : StandIns)
            m_standIns.replace(QLatin1String(name), [](QWidget *, int) { return new QWidget; });
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        TfrmSubFram::setAddDialogHandler(nullptr);
        AppFixture::TearDown();
        m_standIns.restore();
    }
    apptest::WindowStandIns m_standIns;

    // The child window of the main window with that caption.
    QWidget *child(const QString &caption) const
    {
        for (QMdiSubWindow *sub : mainWindow->mdiArea()->subWindowList())
            if (sub->windowTitle() == caption)
                return sub->widget();
        return nullptr;
    }

    QAction *menuEntry(const QString &key) const { return mainWindow->mainMenu()->action(key); }

    // The ready account set open with the operator logged in (the
    // administrator holds every right).
    void logInAs(int opId)
    {
        if (!dataModule->isAccountSetOpen()) {
            releaseOwnConnections();
            dataModule->connectCatalogue(db::ConnectionString::parse(listFile()));
            dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        }
        appContext().logInfo().OpId = opId;
    }

    template <class W>
    W *find(TfrmSubFram &page, const QString &name) const
    {
        W *w = page.findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

TEST_F(StartPageTest, EveryEntryNamesAMenuEntryOrADialogAndEveryTileHasItsPicture)
{
    for (const StartPageDef &page : startPages()) {
        for (const auto entries : {page.tiles, page.functions, page.reports}) {
            for (const StartEntry &e : entries) {
                const QString key = text(e.menuKey ? e.menuKey : e.caption);
                if (e.dialogClass)
                    EXPECT_NE(e.dialogCaption, nullptr) << key.toStdString();
                else
                    EXPECT_NE(menuEntry(key), nullptr) << text(page.caption).toStdString() << ": " << key.toStdString();
            }
        }
        for (const StartEntry &e : page.tiles) {
            ASSERT_NE(e.picture, nullptr) << text(e.caption).toStdString();
            const QString file = programFile(QStringLiteral("StartPage/") + QLatin1String(e.picture) + ".png");
            EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        }
    }
}

TEST_F(StartPageTest, PagesInTheirColoursWithTheSalesPageShown)
{
    TfrmSubFram page(nullptr, 0);
    TASPageControl *pages = page.pageControl();
    EXPECT_EQ(pages->Pages(), (QStringList{"销售系统", "采购系统", "库存系统", "应收应付", "接外加工", "外发加工",
                                           "模具管理", "价格管理", "往来中心", "系统维护"}));
    EXPECT_EQ(pages->ActivePage(), QStringLiteral("销售系统"));
    EXPECT_EQ(pages->Color(), QColor(250, 253, 225));
    EXPECT_EQ(pages->NavigationColor(), QColor(0, 128, 64));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("操作导航"));

    // The queries group of "往来中心"; no links on "系统维护".
    EXPECT_NE(pages->Page(8)->findChild<QLabel *>(QStringLiteral("group:实用查询")), nullptr);
    EXPECT_EQ(pages->Page(9)->findChild<QWidget *>(QStringLiteral("bar")), nullptr);
    EXPECT_NE(pages->Page(9)->findChild<QToolButton *>(QStringLiteral("label:密码修改")), nullptr);
}

TEST_F(StartPageTest, TilesAndLinksTriggerTheirMenuEntries)
{
    TfrmSubFram page(nullptr, 0);
    page.show();
    struct Case
    {
        const char16_t *widget;
        const char16_t *menuKey;
        bool opensChild; // else a modal window, made and freed at once
    };
    const Case cases[] = {
        {u"tile:销售出货", u"销售出货", true},
        {u"label:采购计划单", u"采购计划单", true},
        {u"link:销售额对比分析", u"月销售额统计", true},
        {u"label:密码修改", u"修改密码", false},
        {u"link:万年历", u"万年历", true},
        {u"tile:联系记录", u"联系记录", true},
    };
    for (const Case &c : cases) {
        QAction *entry = menuEntry(text(c.menuKey));
        ASSERT_NE(entry, nullptr);
        int triggered = 0;
        QObject::connect(entry, &QAction::triggered, [&] { ++triggered; });
        QWidget *w = find<QWidget>(page, text(c.widget));
        ASSERT_NE(w, nullptr);
        if (auto *button = qobject_cast<TASActiveButton *>(w)) {
            page.pageControl()->setActivePage(qobject_cast<TASPage *>(w->parentWidget()->parentWidget())->caption());
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                              Qt::LeftButton, {});
            QCoreApplication::sendEvent(button, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, {}, {});
            QCoreApplication::sendEvent(button, &release);
        } else {
            static_cast<QToolButton *>(w)->click();
        }
        EXPECT_EQ(triggered, 1) << text(c.widget).toStdString();
        if (c.opensChild)
            EXPECT_NE(child(text(c.menuKey)), nullptr) << text(c.widget).toStdString();
    }
    // A tile brings its open window forward instead of opening another.
    const qsizetype open = mainWindow->mdiArea()->subWindowList().size();
    find<QToolButton>(page, QStringLiteral("label:销售出货"))->click();
    EXPECT_EQ(mainWindow->mdiArea()->subWindowList().size(), open);
}

TEST_F(StartPageTest, DialogEntriesOpenTheirAddDialog)
{
    QStringList opened;
    TfrmSubFram::setAddDialogHandler(
        [&](const QString &dialogClass, const QString &caption) { opened << dialogClass + "/" + caption; });
    logInAs(1);
    TfrmSubFram page(nullptr, 0);
    page.show();
    find<QToolButton>(page, QStringLiteral("link:增加往来单位"))->click();
    find<QToolButton>(page, QStringLiteral("link:新增出纳账户"))->click();
    EXPECT_EQ(opened, (QStringList{"Tfrm_companyaddtion/往来单位资料", "Tfrm_accountAddtion/出纳账户"}));

    // An operator without the add right of the module, or no operator at
    // all, finds them greyed.
    for (const int opId : {99, 0}) {
        logInAs(opId);
        TfrmSubFram refused(nullptr, 0);
        refused.show();
        find<QToolButton>(refused, QStringLiteral("link:增加往来单位"))->click();
        EXPECT_FALSE(find<QToolButton>(refused, QStringLiteral("link:新增出纳账户"))->isEnabled()) << opId;
    }
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(StartPageTest, PurchasePlanTileIsRenamedForCompanyKindTwoAndRunsTheSameEntry)
{
    TfrmSubFram page(nullptr, 0);
    auto *label = find<QToolButton>(page, QStringLiteral("label:采购计划单"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("采购计划单"));
    page.ApplyCompanyKind(QStringLiteral("2"));
    EXPECT_EQ(label->text(), QStringLiteral("采购订购单"));
    label->click();
    EXPECT_NE(child(QStringLiteral("采购计划单")), nullptr);
    page.ApplyCompanyKind(QStringLiteral("1"));
    EXPECT_EQ(label->text(), QStringLiteral("采购计划单"));
}

TEST_F(StartPageTest, BannerTakesThePictureAndTheServiceTextOfTheProgramFolderAsPlainText)
{
    {
        TfrmSubFram page(nullptr, 0);
        EXPECT_EQ(page.serviceText()->text(), QStringLiteral("技术支持：请与本软件的供应商联系"));
        EXPECT_FALSE(page.banner()->pixmap().isNull()); // the designed banner
    }
    QImage login(300, 60, QImage::Format_RGB32);
    login.fill(Qt::blue);
    ASSERT_TRUE(login.save(programFile(QStringLiteral("INIFile/login.jpg")), "JPEG"));
    win::IniFile ini(programFile(QStringLiteral("INIFile/Connect.Ini")));
    ini.writeString(u"service", u"message", QStringLiteral("<b>服务热线</b> 800-1234"));
    ASSERT_TRUE(ini.save());

    TfrmSubFram page(nullptr, 0);
    EXPECT_EQ(page.serviceText()->text(), QStringLiteral("<b>服务热线</b> 800-1234"));
    EXPECT_EQ(page.serviceText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.banner()->pixmap().size(), QSize(300, 60));
    // No web site set: the link is off.
    EXPECT_FALSE(find<QToolButton>(page, QStringLiteral("globe"))->isEnabled());
}

TEST_F(StartPageTest, BannerLinksCarryTheirHintsAndRunTheirMenuEntries)
{
    TfrmSubFram page(nullptr, 0);
    const QString siteHint = QStringLiteral("进入本公司网站，可以获得相关的技术支持，下载相关的软件文档资料。");
    EXPECT_EQ(find<QToolButton>(page, QStringLiteral("globe"))->toolTip(), siteHint);
    EXPECT_EQ(find<QToolButton>(page, QStringLiteral("banner:Corvane网站"))->toolTip(), siteHint);
    EXPECT_EQ(find<QToolButton>(page, QStringLiteral("banner:短信中心"))->toolTip(),
              QStringLiteral("进入短信中心可以对您的短信进行管理，如收发短信等。"));
    EXPECT_EQ(find<QToolButton>(page, QStringLiteral("banner:邮件中心"))->toolTip(), QStringLiteral("对您的邮件进行收发管理"));
    for (const char16_t *caption : {u"关于我们", u"帮助中心", u"客户资料"})
        EXPECT_NE(page.findChild<QToolButton *>(QStringLiteral("banner:") + text(caption)), nullptr);
    QAction *mail = menuEntry(QStringLiteral("邮件中心"));
    ASSERT_NE(mail, nullptr);
    // Only the link to the menu entry is tried here: the entry's own work
    // (the mail centre, with its new-account wizard) is left out.
    QObject::disconnect(mail, &QAction::triggered, nullptr, nullptr);
    int triggered = 0;
    QObject::connect(mail, &QAction::triggered, [&] { ++triggered; });
    find<QToolButton>(page, QStringLiteral("banner:邮件中心"))->click();
    EXPECT_EQ(triggered, 1);
}

TEST_F(StartPageTest, OpensAfterLoginWhenTheAccountSetIsInUse)
{
    execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE='1' where upper(NAME)='ISSTARTUSE'"));
    execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE='2' where upper(NAME)='COMPANYKIND'"));
    ASSERT_TRUE(startAndLogIn());
    TfrmSubFram *page = nullptr;
    for (QMdiSubWindow *sub : mainWindow->mdiArea()->subWindowList())
        if (sub->windowTitle() == QStringLiteral("操作导航"))
            page = qobject_cast<TfrmSubFram *>(sub->widget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QToolButton *>(QStringLiteral("label:采购计划单"))->text(), QStringLiteral("采购订购单"));

    // The due-orders warning has no menu item of its own; after the log-in
    // its link is the way in.
    auto *warning = page->findChild<QToolButton *>(QStringLiteral("link:销售订单到期预警"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(menuEntry(QStringLiteral("销售订单预警"))->isVisible());
    ASSERT_TRUE(warning->isEnabled());
    warning->click();
    EXPECT_NE(child(QStringLiteral("销售订单预警")), nullptr);

    // "操作导航" brings the open page forward instead of making another.
    menuEntry(QStringLiteral("操作导航"))->trigger();
    int count = 0;
    for (QMdiSubWindow *sub : mainWindow->mdiArea()->subWindowList())
        count += sub->windowTitle() == QStringLiteral("操作导航");
    EXPECT_EQ(count, 1);
}

} // namespace

// A tile or link is usable exactly when its menu entry is (the main window
// greys the entries whose window the program cannot open), and follows it.
TEST_F(StartPageTest, EveryEntryIsUsableExactlyWhenItsMenuEntryIs)
{
    logInAs(1);
    TfrmSubFram page(nullptr, 0);
    page.show();
    for (const StartPageDef &def : startPages()) {
        for (const auto entries : {def.tiles, def.functions, def.reports}) {
            for (const StartEntry &e : entries) {
                const QString caption = text(e.caption);
                QWidget *w = page.findChild<QWidget *>(QStringLiteral("tile:") + caption);
                if (!w)
                    w = page.findChild<QWidget *>(QStringLiteral("link:") + caption);
                ASSERT_NE(w, nullptr) << caption.toStdString();
                const bool usable = e.dialogClass
                                        ? WindowClassRegistry::instance().contains(QLatin1String(e.dialogClass))
                                        : mainWindow->mainMenu()->isAllowed(text(e.menuKey ? e.menuKey : e.caption));
                EXPECT_EQ(w->isEnabled(), usable) << caption.toStdString();
            }
        }
    }

    QAction *sales = menuEntry(QStringLiteral("销售出货"));
    ASSERT_TRUE(sales->isEnabled());
    sales->setEnabled(false);
    EXPECT_FALSE(find<QWidget>(page, QStringLiteral("tile:销售出货"))->isEnabled());
    sales->setEnabled(true);
    EXPECT_TRUE(find<QWidget>(page, QStringLiteral("label:销售出货"))->isEnabled());
}

// "销售订单到期预警" runs a menu entry hidden in the design: its link is
// usable while the menu allows the entry in the state of the account set,
// and opens the window under the entry's caption.
TEST_F(StartPageTest, TheLinkOfAHiddenEntryOpensItsWindowWhileTheMenuAllowsIt)
{
    TfrmSubFram page(nullptr, 0);
    page.show();
    ASSERT_FALSE(menuEntry(QStringLiteral("销售订单预警"))->isVisible());
    auto *link = find<QToolButton>(page, QStringLiteral("link:销售订单到期预警"));
    ASSERT_TRUE(link->isEnabled());
    link->click();
    EXPECT_NE(child(QStringLiteral("销售订单预警")), nullptr);

    // A state whose menus leave the reports out greys the link; it comes
    // back with them.
    mainWindow->ApplyMenuState(MenuState::Closed);
    EXPECT_FALSE(link->isEnabled());
    EXPECT_FALSE(find<QToolButton>(page, QStringLiteral("link:销售额对比分析"))->isEnabled());
    mainWindow->ApplyMenuState(MenuState::InUse);
    EXPECT_TRUE(link->isEnabled());

    // Without its window in the program the entry is not allowed either.
    m_standIns.remove(QStringLiteral("Tfrm_repSalOrdeDateOut"));
    mainWindow->ApplyMenuState(MenuState::InUse);
    EXPECT_FALSE(link->isEnabled());
}

// The purchase-order reports by maker are hidden entries with no window
// behind them: their links stay greyed while the reports show.
TEST_F(StartPageTest, TheLinkOfAHiddenEntryWithoutAWindowIsGreyed)
{
    TfrmSubFram page(nullptr, 0);
    page.show();
    for (MenuState state : {MenuState::Design, MenuState::InUse}) {
        mainWindow->ApplyMenuState(state);
        for (const char16_t *caption : {u"采购订单汇总表--按厂商", u"采购订单明细表--按厂商"}) {
            SCOPED_TRACE(text(caption).toStdString());
            auto *link = find<QToolButton>(page, QStringLiteral("link:") + text(caption));
            ASSERT_NE(link, nullptr);
            EXPECT_FALSE(link->isEnabled());
            EXPECT_FALSE(mainWindow->mainMenu()->isAllowed(text(caption)));
        }
        // Its neighbours with a window stay usable.
        EXPECT_TRUE(find<QToolButton>(page, QStringLiteral("link:采购订单到期预警"))->isEnabled());
    }
}
