/*
 * Builds the main window as an MDI area over a bottom tab bar, with three status panels, the
 * table-driven menus, a clock and an optional tray icon that can blink. It registers itself as the
 * application context's window host, and current() finds it there. Menu entries go through
 * onMenuEntry, which opens child windows through the window opener, asks the administrator
 * password, or runs commands. A command is looked up first in the window's own table and then in
 * CommandRegistry. canRun applies the same rules to enable entries each time a top menu opens.
 * Closing runs FormCloseQuery, which tidies the log, confirms, closes the children and then may
 * offer a backup.
 */
#include "app/core/mainwindow/Tfrm_XD0001.h"

#include "app/core/mainwindow/OperatorHandOver.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTextBrowser>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "platform/ui/DialogService.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/CommandRegistry.h"
#include "app/core/mainwindow/MailSmsNotices.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/mainwindow/TfrmAboutForm.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/mainwindow/WindowOpener.h"
#include "app/core/kit/ApplicationSetup.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"

namespace {

using Button = ui::DialogService::Button;

// The MDI background when no picture is in use.
const QColor kPlainBackground(0x80, 0x80, 0x80);
using Icon = ui::DialogService::Icon;

bool askYesNo(const QString &text, const QString &caption)
{
    // Only 是 counts as yes; closing the box counts as no.
    return AppMessageBox(text, caption, ui::DialogService::YesNo, Icon::Question) == ui::DialogService::Yes;
}

// What the administrator prompt of an entry says when it refuses.
QString adminRefusal(const QString &caption)
{
    if (caption == u"程式清单")
        return QStringLiteral("管理员密码不对，您不能进行程式清单的设置！请与系统管理员联系。");
    if (caption == u"数据恢复")
        return QStringLiteral("管理员密码不对，您不能进行账套的数据恢复！请与系统管理员联系。");
    // Any caption other than the two above gets the 账套选项 refusal.
    return QStringLiteral("管理员密码不对，您不能进行账套选项的设置！请与系统管理员联系。");
}

// The entries that "启用账套" shows besides the in-use state.
constexpr const char16_t *StartUseShown[] = {u"关闭账套", u"账套选项", u"文件分隔1", u"文件分隔2",
                                             u"数据备份", u"数据恢复", u"更换操作员"};

// Commands of the main window: the window class each needs, whether it needs
// open child windows, what it does.
// The help file in a window of the program, where the desktop has no
// browser to open it.
void showHelpWindow(QWidget *owner, const QString &file)
{
    // The owner makes it a child of the main window; Qt::Window makes it a separate top-level
    // window, and WA_DeleteOnClose frees it on close.
    auto *browser = new QTextBrowser(owner);
    browser->setWindowFlags(Qt::Window);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(QStringLiteral("helpWindow"));
    browser->setWindowTitle(QStringLiteral("帮助"));
    // Links are followed inside the browser instead of being handed to the desktop.
    browser->setOpenExternalLinks(false);
    browser->setSource(QUrl::fromLocalFile(file));
    browser->resize(820, 640);
    browser->show();
}

struct OwnCommand
{
    // Matched against the name after "cmd:" in a menu target.
    const char *name;
    // When set, the command is enabled only if this window class is registered.
    const char *needsClass;
    // When true, the command is enabled and runs only while at least one child window is open.
    bool needsChildren;
    // Receives the main window and the id of the menu row (0 when run through runMenuEntry).
    void (*run)(Tfrm_XD0001 &main, int id);
};

} // namespace

Tfrm_XD0001::Tfrm_XD0001(QWidget *parent)
    : QMainWindow(parent),
      m_mdiArea(new QMdiArea(this)),
      m_tabs(new QTabBar(this)),
      m_opener(new WindowOpener(m_mdiArea, m_tabs, this)),
      m_menu(new MainMenu(menuBar(), this)),
      m_clock(new QTimer(this)),
      m_blink(new QTimer(this))
{
    setObjectName(QStringLiteral("frm_XD0001"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(ApplicationSetup::programIcon()); // the child windows show it too
    // Replaced by LoadBackground when a picture is in use.
    m_mdiArea->setBackground(kPlainBackground);
    m_tabs->setObjectName(QStringLiteral("MIDTab"));
    // The tabs are drawn for the bottom edge, where the layout at 752 places them.
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *tabMenu = new QMenu(this);
    tabMenu->addAction(QStringLiteral("最小"), this, [this] {
        if (QMdiSubWindow *sub = m_mdiArea->activeSubWindow())
            sub->showMinimized();
    });
    tabMenu->addAction(QStringLiteral("还原"), this, [this] {
        if (QMdiSubWindow *sub = m_mdiArea->activeSubWindow())
            sub->showNormal();
    });
    tabMenu->addSeparator();
    QAction *closeTab = tabMenu->addAction(QStringLiteral("关闭"), this, [this] { m_mdiArea->closeActiveSubWindow(); });
    closeTab->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    // Added to the window, so Ctrl+F4 works without the menu being open.
    addAction(closeTab);
    connect(m_tabs, &QTabBar::customContextMenuRequested, this,
            [this, tabMenu](const QPoint &at) { tabMenu->popup(m_tabs->mapToGlobal(at)); });

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_mdiArea, 1);
    layout->addWidget(m_tabs);
    setCentralWidget(client);

    const int widths[] = {250, 220, 50};
    // Panel 2 takes the stretch and holds the clock written at 772.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setTextFormat(Qt::PlainText); // names from the database, shown as typed
        m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }

    connect(m_menu, &MainMenu::triggered, this, [this](const MenuRow &row, const QString &caption) {
        // Every entry runs inside CommandBoundary::run, like the other database work here.
        CommandBoundary::run([&] { onMenuEntry(row, caption); });
    });
    // Enabled states are worked out again each time a top menu opens, so they follow the open
    // children and registrations of that moment.
    for (QAction *top : menuBar()->actions())
        if (top->menu())
            connect(top->menu(), &QMenu::aboutToShow, this, &Tfrm_XD0001::refreshMenus);
    connect(m_menu->menu(QStringLiteral("窗体")), &QMenu::aboutToShow, this, &Tfrm_XD0001::fillWindowMenu);
    refreshMenus();

    connect(m_clock, &QTimer::timeout, this,
            [this] { setStatusPanel(2, QStringLiteral("日期时间:") + ClockText(QDateTime::currentDateTime())); });
    m_clock->start(1000);

    // No notification area (a plain window manager, a terminal session) is
    // no reason to stop: the program runs without the icon.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(ApplicationSetup::programIcon(), this);
        m_tray->setToolTip(QStringLiteral("Corvane软件"));
        m_tray->show();
    }
    // The blink alternates between these two; constFirst is the resting icon.
    m_blinkIcons = {ApplicationSetup::programIcon(), style()->standardIcon(QStyle::SP_MessageBoxInformation)};
    m_blink->setInterval(400);
    connect(m_blink, &QTimer::timeout, this, [this] {
        // The index goes 0, 1, 0, …; without a tray icon the timer still runs but shows nothing.
        m_blinkIndex = (m_blinkIndex + 1) % int(m_blinkIcons.size());
        if (m_tray)
            m_tray->setIcon(m_blinkIcons.at(m_blinkIndex));
    });

    m_notices = new MailSmsNotices(*this);
    appContext().setWindowHost(this);
    // Runs last, after the window host is set and the opener exists, because it sets the opener's
    // default child size.
    InitMainWindow();
}

namespace {

std::function<void(const QString &)> &accountSetOpener()
{
    // A single opener for the process; it stays empty until setAccountSetOpener, and until then
    // openAccountSet does nothing.
    static std::function<void(const QString &)> opener;
    return opener;
}

void openAccountSet(const QString &mode)
{
    // The mode string goes to the opener unchanged.
    if (accountSetOpener())
        accountSetOpener()(mode);
}

} // namespace

Tfrm_XD0001 *Tfrm_XD0001::current()
{
    // Null when no host is set or the host is another class.
    return dynamic_cast<Tfrm_XD0001 *>(appContext().windowHost());
}

void Tfrm_XD0001::setAccountSetOpener(std::function<void(const QString &mode)> opener)
{
    accountSetOpener() = std::move(opener);
}

Tfrm_XD0001::~Tfrm_XD0001()
{
    m_clock->stop();
    m_blink->stop();
    if (m_tray) {
        m_tray->hide();
        // The tray icon is hidden before being freed, so it leaves the notification area at once.
        delete m_tray;
        m_tray = nullptr;
    }
    velloq().DestroyVelloq();
    m_registration.release();
    // Cleared only when the host is still this window, so another host is left alone.
    if (appContext().windowHost() == this)
        appContext().setWindowHost(nullptr);
}

void Tfrm_XD0001::InitMainWindow()
{
    setMinimumSize(808, 600);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Wider than 800 pixels raises the minimum to 1024 x 700 and fixes the default child size at
    // 795 x 495.
    m_wideScreen = screen && screen->geometry().width() > 800;
    if (m_wideScreen)
        setMinimumSize(1024, 700);
    move(0, 0);
    // Maximised after the move, so restoring returns it to the top left.
    setWindowState(windowState() | Qt::WindowMaximized);
    m_opener->setDefaultChildSize(defaultChildSize());
    velloq().InitVelloq();
}

// The default child size follows the work area (the layout has placed it
// before this runs).
void Tfrm_XD0001::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_opener->setDefaultChildSize(defaultChildSize());
}

QSize Tfrm_XD0001::defaultChildSize() const
{
    if (m_wideScreen)
        return {795, 495};
    // Example: area width 800 and status bar hint 20 give 795 x 492.
    return {m_mdiArea->width() - 5, 552 - 3 * statusBar()->sizeHint().height()};
}

void Tfrm_XD0001::BlinkTrayIcon(bool on)
{
    if (on) {
        // Starting only when idle keeps a repeated call from resetting the blink's rhythm.
        if (!m_blink->isActive())
            m_blink->start();
        return;
    }
    m_blink->stop();
    // Index 0 is the program icon, so the next blink starts from it.
    m_blinkIndex = 0;
    if (m_tray)
        m_tray->setIcon(m_blinkIcons.constFirst());
}

bool Tfrm_XD0001::isTrayBlinking() const
{
    return m_blink->isActive();
}

void Tfrm_XD0001::setStatusPanel(int index, const QString &text)
{
    m_panels.at(index)->setText(text);
}

QString Tfrm_XD0001::statusPanel(int index) const
{
    return m_panels.at(index)->text();
}

void Tfrm_XD0001::clearStatusPanels()
{
    for (QLabel *panel : m_panels)
        panel->clear();
}

QString Tfrm_XD0001::ClockText(const QDateTime &time)
{
    static const QString days[] = {QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                   QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday); % 7 maps Sunday to 0, 日.
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" 星期:")
           + days[time.date().dayOfWeek() % 7];
}

void Tfrm_XD0001::ApplyMenuState(MenuState state)
{
    m_menu->applyState(state);
    // The new state can show entries whose enabled state has not been worked out yet.
    refreshMenus();
}

void Tfrm_XD0001::RenameMenuItem(const QString &from, const QString &to)
{
    m_menu->rename(from, to);
}

QWidget *Tfrm_XD0001::OpenMDIChild(const QString &className, QWidget *owner, int id, const QString &caption)
{
    return m_opener->OpenMDIChild(className, owner, id, caption);
}

QWidget *Tfrm_XD0001::ActivateChildByCaption(const QString &caption)
{
    return m_opener->ActivateChildByCaption(caption);
}

void Tfrm_XD0001::setMessageHandler(quint32 msg, MessageHandler handler)
{
    // An empty handler removes the message's entry.
    if (handler)
        m_messageHandlers.insert(msg, std::move(handler));
    else
        m_messageHandlers.remove(msg);
}

qintptr Tfrm_XD0001::windowMessage(quint32 msg, quintptr wParam, qintptr lParam)
{
    if (msg == win::WM_ACTIVATERUNNING) {
        WMActivateRunning();
        return 0;
    }
    // Once the operator is leaving or the program is ending, mail notices are dropped and not
    // dispatched.
    if ((msg == win::WM_MAILSENT || msg == win::WM_MAILRECEIVED) && (m_leaving || appContext().isEnding()))
        return 0;
    const auto it = m_messageHandlers.constFind(msg);
    // A message with no handler gives 0.
    return it == m_messageHandlers.cend() ? 0 : it.value()(wParam, lParam);
}

void Tfrm_XD0001::WMActivateRunning()
{
    if (isMinimized()) {
        // Clears only the minimised flag, so a maximised window comes back maximised.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
    } else {
        show();
        raise();
    }
    activateWindow();
}

// ---- menus

namespace {

void openAccountSetAgain(Tfrm_XD0001 &main)
{
    // If any child keeps its edit, the account set stays open and nothing changes.
    if (!main.opener()->closeAllChildren())
        return;
    main.ApplyMenuState(MenuState::Opening);
    // The menus switch to Opening before the account set closes, so they already match the wait
    // for the choice.
    appContext().dataModule()->closeAccountSet();
    for (int i = 0; i < 3; ++i)
        main.setStatusPanel(i, {});
    openAccountSet(QStringLiteral("3"));
}

// Searched in order by ownCommand; a name found here hides the CommandRegistry command of the same
// name.
const OwnCommand OwnCommands[] = {
    {"NewAccountSet", "Tfrm_NewZD", false,
     [](Tfrm_XD0001 &main, int) {
         if (!askYesNo(QStringLiteral("新建账套之前将关闭所有子窗体，是否继续？"), QStringLiteral("操作提示")))
             return;
         // The new account set dialog runs modally, and only once every child has closed.
         if (main.opener()->closeAllChildren())
             main.runMenuEntry(QStringLiteral("modal:Tfrm_NewZD"));
     }},
    {"OpenAccountSet", nullptr, false, [](Tfrm_XD0001 &main, int) { openAccountSetAgain(main); }},
    {"CloseAccountSet", nullptr, false,
     [](Tfrm_XD0001 &main, int) {
         if (!askYesNo(QStringLiteral("关闭账套之前将关闭所有子窗体，是否继续？"), QStringLiteral("操作提示")))
             return;
         if (!main.opener()->closeAllChildren())
             return;
         main.ApplyMenuState(MenuState::Closed);
         appContext().dataModule()->closeAccountSet();
         for (int i = 0; i < 3; ++i)
             main.setStatusPanel(i, {});
     }},
    {"StartUse", nullptr, false,
     [](Tfrm_XD0001 &main, int) {
         TLogInfo &info = appContext().logInfo();
         // A set already in use is not asked about again.
         if (info.IsStartUse != 0 || !askYesNo(QStringLiteral("确定要启用该账套？"), QStringLiteral("启用提示")))
             return;
         appContext().dataModule()->RunSQL(QStringLiteral("update BASESYSTEMINFO set DATAVALUE='1' where upper(NAME)=?"),
                                           {QStringLiteral("ISSTARTUSE")});
         for (const char16_t *key : StartUseShown)
             main.mainMenu()->action(QString::fromUtf16(key))->setVisible(true);
         // The in-use state is applied after the extra entries are shown; entries it names are
         // shown or hidden as its rule says.
         main.ApplyMenuState(MenuState::InUse);
         info.IsStartUse = 1;
         // Through runMenuEntry, so the start page opens only once IsStartUse is 1 (see 1034).
         main.runMenuEntry(QStringLiteral("cmd:StartPage"));
     }},
    {"Backup", "Tfrm_Back", false, [](Tfrm_XD0001 &main, int) { main.runMenuEntry(QStringLiteral("modal:Tfrm_Back:1")); }},
    {"Restore", "Tfrm_Back", false,
     [](Tfrm_XD0001 &main, int) {
         // Order of checks: the password first, then the confirmation, then closing the children;
         // a refusal at any step restores nothing.
         if (!main.AdminPrompt(QStringLiteral("数据恢复操作提示"), adminRefusal(QStringLiteral("数据恢复"))))
             return;
         if (!askYesNo(QStringLiteral("恢复数据之前将关闭所有子窗体，是否继续？"), QStringLiteral("操作提示")))
             return;
         if (main.opener()->closeAllChildren())
             main.runMenuEntry(QStringLiteral("modal:Tfrm_Back:2"));
     }},
    {"ChangeOperator", nullptr, false, [](Tfrm_XD0001 &, int) { openAccountSet(QStringLiteral("2")); }},
    {"Exit", nullptr, false, [](Tfrm_XD0001 &main, int) { main.close(); }},
    {"MailCentre", nullptr, false, [](Tfrm_XD0001 &main, int) { velloq().LoadVelloq(main.messageHandle()); }},
    {"SendMail", nullptr, false,
     [](Tfrm_XD0001 &, int) { SendMailTo(QString(), QString(), QString(), QString(), QStringLiteral("L0000002")); }},
    {"Calculator", nullptr, false,
     [](Tfrm_XD0001 &, int) {
         // The first program found on the path that starts detached is used; the message shows
         // only when none did.
         for (const char *program : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
             const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
             if (!path.isEmpty() && QProcess::startDetached(path, {}))
                 return;
         }
         AppMessageBox(QStringLiteral("没有找到计算器程序，请安装一个计算器（例如 galculator）。"));
     }},
    {"StartPage", "TfrmSubFram", false,
     [](Tfrm_XD0001 &main, int) {
         // Before the account set is put in use there is no start page.
         if (appContext().logInfo().IsStartUse != 0)
             main.OpenMDIChild(QStringLiteral("TfrmSubFram"), &main, 0, QStringLiteral("操作导航"));
     }},
    {"MinimizeAll", nullptr, true,
     [](Tfrm_XD0001 &main, int) {
         // Minimising a window activates another, which QMdiArea maximises
         // when the window before it was maximised.
         QMdiArea *area = main.mdiArea();
         // The option is restored to what it was, so later activations behave as before.
         const bool kept = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
         area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
         for (QMdiSubWindow *sub : area->subWindowList())
             sub->showMinimized();
         area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, kept);
     }},
    {"TileHorizontal", nullptr, true,
     [](Tfrm_XD0001 &main, int) {
         const auto subs = main.mdiArea()->subWindowList();
         const QRect area = main.mdiArea()->viewport()->rect();
         // runCommand runs this only with at least one window, so the division has a divisor.
         // Example: three windows in 600 rows get 200 each, at y 0, 200 and 400.
         const int height = area.height() / int(subs.size());
         for (int i = 0; i < subs.size(); ++i) {
             subs[i]->showNormal();
             subs[i]->setGeometry(0, i * height, area.width(), height);
         }
     }},
    {"TileVertical", nullptr, true,
     [](Tfrm_XD0001 &main, int) {
         const auto subs = main.mdiArea()->subWindowList();
         const QRect area = main.mdiArea()->viewport()->rect();
         // Example: four windows across 1000 columns get 250 each; the remainder of an uneven
         // division stays empty at the right.
         const int width = area.width() / int(subs.size());
         for (int i = 0; i < subs.size(); ++i) {
             subs[i]->showNormal();
             subs[i]->setGeometry(i * width, 0, width, area.height());
         }
     }},
    {"ArrangeIcons", nullptr, true,
     [](Tfrm_XD0001 &main, int) {
         int x = 0;
         const int bottom = main.mdiArea()->viewport()->height();
         // Minimised windows are lined up left to right along the bottom, each after the previous
         // one's width; others keep their place.
         for (QMdiSubWindow *sub : main.mdiArea()->subWindowList()) {
             if (!sub->isMinimized())
                 continue;
             sub->move(x, bottom - sub->height());
             x += sub->width();
         }
     }},
    {"CloseChild", nullptr, true, [](Tfrm_XD0001 &main, int) { main.mdiArea()->closeActiveSubWindow(); }},
    {"Help", nullptr, false,
     [](Tfrm_XD0001 &main, int) {
         const auto help = win::ProgramFolder::resolve(u"Tarvo.htm");
         // Missing folder or missing file: the message, and no browser.
         if (!help || !QFileInfo::exists(*help)) {
             AppMessageBox(QStringLiteral("帮助文件 Tarvo.htm 不在程序目录中，请到本软件供应商的网站下载。"));
             return;
         }
         // The desktop's browser; where there is none, a window of our own.
         if (!QDesktopServices::openUrl(QUrl::fromLocalFile(*help)))
             showHelpWindow(&main, *help);
     }},
    {"About", nullptr, false,
     [](Tfrm_XD0001 &main, int) {
         TfrmAboutForm about(&main);
         // Runs modally and is freed when this block ends.
         about.exec();
     }},
};

const OwnCommand *ownCommand(const QString &name)
{
    for (const OwnCommand &c : OwnCommands)
        if (name == QLatin1String(c.name))
            return &c;
    // Null when the name is not in OwnCommands; callers then try CommandRegistry.
    return nullptr;
}

// "kind:Class:id" targets; kind is empty for a child window.
struct Target
{
    QString kind;
    QString name;
};

Target parseTarget(const QString &target)
{
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {QString(), target};
    // Example: "modal:Tfrm_Back:2" gives kind "modal" and name "Tfrm_Back"; the id field is read
    // separately by runMenuEntry.
    return {target.left(colon), target.mid(colon + 1).section(QLatin1Char(':'), 0, 0)};
}

} // namespace

bool Tfrm_XD0001::canRun(const MenuRow &row) const
{
    const Target t = parseTarget(QString::fromLatin1(row.target));
    if (t.kind != QLatin1String("cmd"))
        return WindowClassRegistry::instance().contains(t.name);
    if (const OwnCommand *c = ownCommand(t.name)) {
        if (c->needsClass && !WindowClassRegistry::instance().contains(QString::fromLatin1(c->needsClass)))
            return false;
        return !c->needsChildren || !m_mdiArea->subWindowList().isEmpty();
    }
    // Unknown commands are disabled unless the registry holds them.
    return CommandRegistry::instance().contains(t.name);
}

void Tfrm_XD0001::refreshMenus()
{
    m_menu->refreshEnabled([this](const MenuRow &row) { return canRun(row); });
}

void Tfrm_XD0001::fillWindowMenu()
{
    QMenu *menu = m_menu->menu(QStringLiteral("窗体"));
    const QList<QAction *> actions = menu->actions();
    const qsizetype separator = actions.indexOf(m_menu->action(QStringLiteral("窗体分隔")));
    // Removes the window entries of the last fill: every action after the 窗体分隔 separator.
    for (qsizetype i = separator + 1; i < actions.size(); ++i)
        delete actions[i];
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        QAction *a = menu->addAction(sub->windowTitle(), this, [this, sub] { m_mdiArea->setActiveSubWindow(sub); });
        a->setCheckable(true);
        // The active child is checked.
        a->setChecked(sub == m_mdiArea->activeSubWindow());
    }
}

void Tfrm_XD0001::onMenuEntry(const MenuRow &row, const QString &caption)
{
    const QString target = QString::fromLatin1(row.target);
    const Target t = parseTarget(target);
    if (t.kind.isEmpty()) {
        OpenMDIChild(t.name, this, row.id, caption);
    } else if (t.kind == QLatin1String("admin")) {
        // The opened window is marked, so a change of operator can ask for the same password
        // again.
        if (AdminPrompt(caption + QStringLiteral("操作提示"), adminRefusal(caption)))
            MarkAdminWindow(OpenMDIChild(t.name, this, row.id, caption));
    } else if (t.kind == QLatin1String("cmd")) {
        runCommand(t.name, row.id);
    } else {
        // Passes the full target, so runMenuEntry can read the id field after the second colon.
        runMenuEntry(target);
    }
}

void Tfrm_XD0001::runMenuEntry(const QString &key)
{
    CommandBoundary::run([&] {
        if (key.startsWith(QLatin1String("cmd:"))) {
            // A command reached this way gets id 0.
            runCommand(key.mid(4), 0);
            return;
        }
        const Target t = parseTarget(key);
        // The third field is the id; with no third field toInt gives 0.
        const int id = key.section(QLatin1Char(':'), 2, 2).toInt();
        if (t.kind == QLatin1String("modal")) {
            runModal(t.name, id);
        } else if (t.kind == QLatin1String("window")) {
            if (QWidget *window = WindowClassRegistry::instance().create(t.name, nullptr, id))
                m_opener->addUntabbedChild(window);
        } else if (QAction *entry = m_menu->action(key)) {
            if (const MenuRow *row = m_menu->row(entry); row && row->target)
                onMenuEntry(*row, entry->text());
        }
    });
}

void Tfrm_XD0001::runModal(const QString &className, int id)
{
    // The unique_ptr frees the window when this returns; a class that is not a dialog is made and
    // freed without being shown.
    std::unique_ptr<QWidget> window(WindowClassRegistry::instance().create(className, nullptr, id));
    if (auto *dialog = qobject_cast<QDialog *>(window.get()))
        dialog->exec();
}

void Tfrm_XD0001::runCommand(const QString &name, int id)
{
    if (const OwnCommand *c = ownCommand(name)) {
        // The window commands need child windows, whatever state the menu
        // that asked was left in.
        if (!c->needsChildren || !m_mdiArea->subWindowList().isEmpty())
            c->run(*this, id);
    } else {
        // Own commands take precedence; the registry handles the rest.
        CommandRegistry::instance().run(name, id);
    }
}

bool Tfrm_XD0001::AdminPrompt(const QString &caption, const QString &refusal)
{
    // The prompt starts empty; a cancelled one opens nothing and says nothing.
    const std::optional<QString> typed = ui::dialogs().prompt(
        DialogParent(), caption, QStringLiteral("请输入管理员的密码") + QString(11, QLatin1Char(' ')), QString(), true);
    if (!typed)
        return false;
    // Any input the administrator rule refuses, including an empty answer, shows the caller's
    // refusal text.
    if (OperatorPassword::checkAdmin(*appContext().dataModule(), *typed, OperatorPassword::AdminRule::Prompt))
        return true;
    AppMessageBox(refusal);
    return false;
}

void Tfrm_XD0001::LoadBackground()
{
    QByteArray picture;
    const bool read = CommandBoundary::run([&] {
        // The newest picture in use, should several be marked.
        Tfrm_Base0003::ReadRows(appContext().dataModule()->trRead(),
                                QStringLiteral("select first 1 PIC from BAS_BGPIC where ISUSE=1 order by PICID desc"), {},
                                [&](db::Statement &row) { picture = row.value(0).toByteArray(); });
    });
    // A database error leaves the current background as it is.
    if (!read)
        return;
    // No picture in use: the plain grey of a new start.
    QPixmap tile;
    // No row leaves picture empty, so loading fails and the grey is used; a picture in another
    // format is treated the same way.
    if (tile.loadFromData(picture, "JPEG"))
        m_mdiArea->setBackground(QBrush(tile));
    else
        m_mdiArea->setBackground(kPlainBackground);
}

// ---- closing

void Tfrm_XD0001::closeEvent(QCloseEvent *event)
{
    // While the program is already ending the query is skipped and the close goes through.
    if (!appContext().isEnding() && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Reached only when the close is allowed.
    QMainWindow::closeEvent(event);
    // The program ends with its main window, whatever windows of the mail
    // library are still open (or minimised).
    if (!appContext().isEnding())
        appContext().endProgram();
}

bool Tfrm_XD0001::FormCloseQuery()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    // Without an open account set there is no log to tidy and nothing to confirm; only the other
    // windows can stop the end.
    if (!dm || !dm->isAccountSetOpen())
        return AppContext::windowsLetProgramEnd();
    QString backupMode;
    const bool tidied = CommandBoundary::run([&] {
        backupMode = dm->ReadOption(QStringLiteral("BackupMode"));
        // Keeps at least one day; a MaxLogCount that is empty, 0 or not a number gives 1. Example:
        // 30 deletes rows older than today minus 30 days.
        const int days = qMax(1, dm->ReadOption(QStringLiteral("MaxLogCount")).trimmed().toInt());
        dm->RunSQL(QStringLiteral("delete from SYSLOGMARK where EXETIME<?"), {QDate::currentDate().addDays(-days)});
        // The log's key generator goes up to the greatest key left, never
        // down: other workstations may hold keys it has handed out.
        const qint64 next = dm->SelectValue(QStringLiteral("select max(SYSLOGID) from SYSLOGMARK")).toLongLong() + 1;
        const qint64 current = dm->SelectValue(QStringLiteral("select gen_id(GEGSYSLOG, 0) from rdb$database")).toLongLong();
        // Example: max key 120 gives next 121; with the generator at 100 it is raised by 21 to
        // 121. A generator already at 121 or above is left as it is.
        if (next > current)
            dm->RunSQL(QStringLiteral("select gen_id(GEGSYSLOG, cast(? as bigint)) from rdb$database"), {next - current});
    });
    // A database error while tidying keeps the program open.
    if (!tidied)
        return false;
    if (!askYesNo(QStringLiteral("确定退出本系统吗？"), QStringLiteral("退出确认")))
        return false;
    // A window that keeps an edit it could not save keeps the program open.
    if (!m_opener->closeAllChildren())
        return false;
    if (!AppContext::windowsLetProgramEnd())
        return false;
    // The operator has left: mail that moves from here on files nothing
    // under his name.
    m_leaving = true;
    // Only a BackupMode starting with '0' offers the backup; the backup runs the own Backup
    // command, after the children have closed.
    if (backupMode.startsWith(QLatin1Char('0')) && askYesNo(QStringLiteral("是否备份系统数据？"), QStringLiteral("备份确认")))
        runCommand(QStringLiteral("Backup"), 0);
    return true;
}
