/*
 * Builds the browser window. Its tool bar actions forward to the tab set's commands, and Enter in
 * its address box loads the typed address. The tab bar has a context menu that closes the shown
 * tab, and the status bar shows the frames' status texts. The preset and home pages are read from
 * Browser.ini in the program folder each time they are asked for. The member initializers depend
 * on declaration order: the default frame and tab widget exist before the TDownloadIEInterface
 * that takes both.
 */
#include "app/core/browser/TFormMain.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/core/browser/TDownloadIEInterface.h"
#include "app/core/browser/TFrameWebBrowser.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/win/IniFile.h"
#include "platform/win/ProgramFolder.h"

TARVO_REGISTER_WINDOW(TFormMain)

namespace {

QString setting(QStringView section, QStringView key)
{
    // A program folder that cannot be resolved or an ini file that is not there reads as an empty
    // setting.
    const auto path = win::ProgramFolder::resolve(u"INIFile\\Browser.ini");
    if (!path || !QFileInfo::exists(*path))
        return {};
    return win::IniFile(*path).readString(section, key).trimmed();
}

QUrl addressOf(const QString &text)
{
    // Empty text gives an empty QUrl, which callers take as no page; fromUserInput gives a bare
    // host name a scheme.
    return text.isEmpty() ? QUrl() : QUrl::fromUserInput(text);
}

} // namespace

QUrl TFormMain::PresetPage(int id)
{
    // Ids of zero or below are never looked up; id 3 reads key "3" of section BrowserPage.
    return id > 0 ? addressOf(setting(u"BrowserPage", QString::number(id))) : QUrl();
}

QUrl TFormMain::HomePage()
{
    return addressOf(setting(u"Browser", u"HomePage"));
}

TFormMain::TFormMain(QWidget *, int id)
    : m_defaultFrame(new TFrameWebBrowser), m_pageControl(new QTabWidget(this)),
      m_tabs(new TDownloadIEInterface(m_pageControl, m_defaultFrame, this)), m_address(new QComboBox(this)),
      m_statusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("FormMain"));

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(addTool(QStringLiteral("后退"), &TDownloadIEInterface::GoBack));
    tools->addAction(addTool(QStringLiteral("前进"), &TDownloadIEInterface::GoForward));
    tools->addAction(addTool(QStringLiteral("刷新"), &TDownloadIEInterface::Refresh));
    tools->addAction(addTool(QStringLiteral("停止"), &TDownloadIEInterface::Stop));
    tools->addAction(addTool(QStringLiteral("主页"), &TDownloadIEInterface::GoHome));

    auto *addressLabel = new QLabel(QStringLiteral(" 地址(&D)"), this);
    addressLabel->setBuddy(m_address);
    m_address->setEditable(true);
    // NoInsert keeps typed addresses out of the combo box's list.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // This filter is what makes Enter in the address box load the address; see eventFilter.
    m_address->lineEdit()->installEventFilter(this);
    auto *addressRow = new QHBoxLayout;
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(m_address);

    auto *close = new QAction(QStringLiteral("关闭(&C)"), this);
    connect(close, &QAction::triggered, this, &TFormMain::CloseActiveTab);
    m_actions << close;
    QTabBar *bar = m_pageControl->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu closes the tab shown, not the tab under the mouse, since CloseActiveTab reads the
    // current index.
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar, close](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(close);
        menu.exec(bar->mapToGlobal(pos));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(tools);
    layout->addLayout(addressRow);
    layout->addWidget(m_pageControl, 1);
    layout->addWidget(m_statusBar);

    connect(m_tabs, &TDownloadIEInterface::statusText, m_statusBar, [this](const QString &text) {
        m_statusBar->showMessage(text);
    });

    const QUrl preset = PresetPage(id);
    const QUrl home = HomePage();
    // With no HomePage set, 主页 returns to the page the window opened on; with neither set, GoHome
    // loads about:blank.
    m_tabs->setHomePage(home.isEmpty() ? preset : home);
    // An empty preset leaves the default frame unloaded.
    if (!preset.isEmpty())
        m_defaultFrame->Navigate(preset);
    resize(795, 495);
}

TFormMain::~TFormMain() = default;

QAction *TFormMain::addTool(const QString &caption, void (TDownloadIEInterface::*command)())
{
    auto *a = new QAction(caption, this);
    // The member pointer makes each action call its command on m_tabs, which acts on the tab
    // shown.
    connect(a, &QAction::triggered, m_tabs, command);
    m_actions << a;
    return a;
}

QAction *TFormMain::action(const QString &caption) const
{
    // Captions must match exactly, so the close action needs its "(&C)".
    for (QAction *a : m_actions)
        if (a->text() == caption)
            return a;
    return nullptr;
}

void TFormMain::NavigateTyped(const QString &text)
{
    // Text that trims to nothing gives an empty, invalid URL and loads nothing.
    const QUrl url = addressOf(text.trimmed());
    if (url.isValid())
        m_tabs->Navigate(url);
}

void TFormMain::CloseActiveTab()
{
    m_tabs->CloseTab(m_pageControl->currentIndex());
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    // The key release is watched, not the press.
    if (watched == m_address->lineEdit() && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            NavigateTyped(m_address->currentText());
    }
    // The event is never consumed here, so the line edit still handles the key as usual.
    return QWidget::eventFilter(watched, event);
}
