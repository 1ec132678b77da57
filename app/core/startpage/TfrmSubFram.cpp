/*
 * Builds the start page window: a banner row of links above a page control filled from
 * startPages(), one page per definition. Each page has a four-column grid of picture tiles and,
 * when it has any, a side bar of function and report links. Every tile, caption and link is
 * recorded with its StartEntry in m_entries. showEntryStates walks that list and enables the
 * widgets whose entry canRun allows; it runs on each show and whenever the operator, a followed
 * menu action or the menu's allowed state changes. A click calls runEntry, which either opens an
 * add dialog through the shared handler or triggers the main menu action the entry names. The
 * StartEntry objects must outlive the window, because widgets and lambdas keep pointers and
 * references to them.
 */
#include "app/core/startpage/TfrmSubFram.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/startpage/StartPageTable.h"
#include "app/core/startpage/TASActiveButton.h"
#include "app/core/startpage/TASPage.h"
#include "app/core/startpage/TASPageControl.h"
#include "platform/db/DbError.h"
#include "platform/win/IniFile.h"
#include "platform/win/ProgramFolder.h"

TARVO_REGISTER_WINDOW(TfrmSubFram)

namespace {

// One handler is shared by every start page window, and it stays empty until setAddDialogHandler
// stores one; runEntry checks it on each click, so a change also applies to windows already open.
TfrmSubFram::AddDialogHandler &addDialogHandler()
{
    static TfrmSubFram::AddDialogHandler handler;
    return handler;
}

// A file below the program folder, when it exists.
QString programFile(QStringView path)
{
    // Empty when the path does not resolve below the program folder or names something other than
    // a regular file, such as a folder; callers test isEmpty rather than existence.
    const auto resolved = win::ProgramFolder::resolve(path);
    return resolved && QFileInfo(*resolved).isFile() ? *resolved : QString();
}

QString iniText(QStringView file, QStringView section, QStringView key)
{
    // A missing ini file gives an empty string, the same as a missing key, so callers fall back to
    // their default text in both cases.
    const QString path = programFile(file);
    return path.isEmpty() ? QString() : win::IniFile(path).readString(section, key);
}

QString text(const char16_t *s)
{
    // The entry tables hold zero-terminated UTF-16 literals; this reads up to the terminator.
    return QString::fromUtf16(s);
}

QLabel *plainLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text, so captions and texts read from ini files are never interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    return label;
}

const QString PurchasePlan = QStringLiteral("采购计划单");
constexpr int TileColumns = 4;

// Whether the operator logged in holds the add right on one of the modules
// (codes with ";" between); no operator, or no open account set, may not.
bool mayAdd(const QString &modules)
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    if (!dm || !dm->isAccountSetOpen())
        return false;
    // Each code is checked in turn and the first one that grants Add wins; with "A;;B" the empty
    // part is skipped, so A is read and then B.
    for (const QString &code : modules.split(u';', Qt::SkipEmptyParts)) {
        try {
            const std::optional<ModuleRights> rights = ModuleRights::read(code);
            if (rights && rights->has(ModuleRights::Add))
                return true;
        } catch (const db::DbError &e) {
            // A module whose rights cannot be read counts as not granting Add, and the next code
            // is still tried.
            qWarning("The add right of module %s could not be read: %s", qPrintable(code), qPrintable(e.message()));
        }
    }
    return false;
}

} // namespace

TfrmSubFram::TfrmSubFram(QWidget *, int)
{
    setObjectName(QStringLiteral("frmSubFram"));
    setWindowTitle(QStringLiteral("操作导航"));

    // A new control starts with its default page; ClearPages removes it so the pages match
    // startPages() one for one.
    m_pages = new TASPageControl(this);
    m_pages->setColor(QColor(250, 253, 225));
    m_pages->setNavigationColor(QColor(0, 128, 64));
    m_pages->ClearPages();
    const auto pages = startPages();
    // Pages are added in table order, so page i of the control belongs to startPages()[i].
    for (int i = 0; i < int(pages.size()); ++i)
        makePage(i);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeBanner());
    layout->addWidget(m_pages, 1);

    m_pages->setActivePage(QStringLiteral("销售系统"));
    resize(795, 495);
}

TfrmSubFram::~TfrmSubFram() = default;

void TfrmSubFram::setAddDialogHandler(AddDialogHandler handler)
{
    addDialogHandler() = std::move(handler);
}

QWidget *TfrmSubFram::makeBanner()
{
    auto *bannerPanel = new QWidget(this);
    bannerPanel->setObjectName(QStringLiteral("banner"));
    bannerPanel->setAutoFillBackground(true);
    QPalette pal = bannerPanel->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 64));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    bannerPanel->setPalette(pal);

    m_banner = new QLabel(bannerPanel);
    QString picture = programFile(u"inifile\\login.jpg");
    if (picture.isEmpty())
        picture = programFile(u"StartPage\\Banner.png");
    // With neither file present the path is empty, the pixmap is null and the label stays blank; a
    // picture 80 pixels high or less keeps its size, and a taller one is scaled down to 80 with
    // its aspect ratio kept.
    QPixmap pixmap(picture);
    if (!pixmap.isNull() && pixmap.height() > 80)
        pixmap = pixmap.scaledToHeight(80, Qt::SmoothTransformation);
    m_banner->setPixmap(pixmap);

    auto *links = new QHBoxLayout;
    links->setSpacing(12);
    links->addWidget(makeLink(QStringLiteral("关于我们"), bannerPanel, [this] { runMenu(QStringLiteral("关于")); }));
    links->addWidget(makeLink(QStringLiteral("帮助中心"), bannerPanel, [this] { runMenu(QStringLiteral("帮助文件")); }));
    // The globe and the site link are disabled when the WebSite value is missing or only blanks;
    // openWebSite reads the value again on each click, so an edited file takes effect without
    // rebuilding the banner.
    const bool hasSite = !iniText(u"inifile\\StartPage.ini", u"Service", u"WebSite").trimmed().isEmpty();
    const QString siteHint = QStringLiteral("进入本公司网站，可以获得相关的技术支持，下载相关的软件文档资料。");
    auto *globe = new QToolButton(bannerPanel);
    globe->setObjectName(QStringLiteral("globe"));
    globe->setAutoRaise(true);
    globe->setCursor(Qt::PointingHandCursor);
    globe->setIcon(QIcon(programFile(u"StartPage\\Globe.png")));
    globe->setToolTip(siteHint);
    connect(globe, &QToolButton::clicked, this, &TfrmSubFram::openWebSite);
    QToolButton *site = makeLink(QStringLiteral("Corvane网站"), bannerPanel, [this] { openWebSite(); });
    site->setToolTip(siteHint);
    globe->setEnabled(hasSite);
    site->setEnabled(hasSite);
    links->addWidget(globe);
    links->addWidget(site);
    QToolButton *sms = makeLink(QStringLiteral("短信中心"), bannerPanel, [this] { runMenu(QStringLiteral("短信中心")); });
    sms->setToolTip(QStringLiteral("进入短信中心可以对您的短信进行管理，如收发短信等。"));
    links->addWidget(sms);
    QToolButton *mail = makeLink(QStringLiteral("邮件中心"), bannerPanel, [this] { runMenu(QStringLiteral("邮件中心")); });
    mail->setToolTip(QStringLiteral("对您的邮件进行收发管理"));
    links->addWidget(mail);
    links->addWidget(makeLink(QStringLiteral("客户资料"), bannerPanel, [this] { runMenu(QStringLiteral("客户资料")); }));
    links->addStretch(1);

    const QString message = iniText(u"inifile\\Connect.Ini", u"service", u"message");
    // An empty or missing message falls back to the built-in support text.
    m_service = plainLabel(message.isEmpty() ? QStringLiteral("技术支持：请与本软件的供应商联系") : message, bannerPanel);
    m_service->setObjectName(QStringLiteral("service"));

    auto *right = new QVBoxLayout;
    right->addLayout(links);
    right->addWidget(m_service);
    auto *row = new QHBoxLayout(bannerPanel);
    row->setContentsMargins(4, 4, 8, 4);
    row->addWidget(m_banner);
    row->addLayout(right, 1);
    return bannerPanel;
}

QWidget *TfrmSubFram::makePage(int pageIndex)
{
    // The grid is added before the side bar, so the grid takes the stretch and the bar keeps its
    // fixed width on the right.
    const StartPageDef &def = startPages()[pageIndex];
    TASPage *page = m_pages->AddPage(text(def.caption));
    auto *row = new QHBoxLayout(page);

    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    int i = 0;
    for (const StartEntry &entry : def.tiles) {
        // Tiles fill rows of TileColumns: with four columns, tile 5 goes to row 1, column 1, and
        // tile 8 starts row 2.
        grid->addWidget(makeTile(entry, page), i / TileColumns, i % TileColumns, Qt::AlignTop | Qt::AlignHCenter);
        ++i;
    }
    // A stretching empty row below the last one keeps the tiles packed at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
    row->addLayout(grid, 1);

    // The side bar is built only when the page has function or report entries; an empty group of
    // either kind still gets its header.
    if (!def.functions.empty() || !def.reports.empty()) {
        auto *bar = new QWidget(page);
        bar->setObjectName(QStringLiteral("bar"));
        bar->setFixedWidth(200);
        auto *groups = new QVBoxLayout(bar);
        groups->setSpacing(2);
        const auto addGroup = [&](const QString &caption, std::span<const StartEntry> entries) {
            QLabel *header = plainLabel(caption, bar);
            header->setObjectName(QStringLiteral("group:") + caption);
            header->setStyleSheet(QStringLiteral("background: #008040; color: white; font-weight: bold; padding: 3px;"));
            groups->addWidget(header);
            for (const StartEntry &entry : entries) {
                QToolButton *link = makeLink(text(entry.caption), bar, [this, &entry] { runEntry(entry); });
                link->setObjectName(QStringLiteral("link:") + text(entry.caption));
                // Recording each link lets showEntryStates enable or disable it along with the
                // other widgets of its entry.
                m_entries.append({&entry, {link}});
                groups->addWidget(link);
            }
            groups->addSpacing(8);
        };
        addGroup(QStringLiteral("相关功能"), def.functions);
        addGroup(text(def.reportsCaption), def.reports);
        groups->addStretch(1);
        row->addWidget(bar);
    }
    return page;
}

QWidget *TfrmSubFram::makeTile(const StartEntry &entry, QWidget *parent)
{
    const QString caption = text(entry.caption);
    auto *tile = new QWidget(parent);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *button = new TASActiveButton(tile);
    button->setObjectName(QStringLiteral("tile:") + caption);
    button->setFixedSize(56, 56);
    button->setCenter(true);
    button->setProportional(true);
    button->setToolTip(caption);
    if (entry.picture) {
        // The file name is "StartPage\" plus the entry's picture name plus ".png"; a missing file
        // leaves the button without a picture, and an entry with no picture name skips the lookup.
        const QString name = QStringLiteral("StartPage\\") + QLatin1String(entry.picture) + QStringLiteral(".png");
        const QString picture = programFile(name);
        if (!picture.isEmpty())
            button->LoadPicture(picture);
    }
    // Both the picture button and the caption below it run the entry.
    connect(button, &TASActiveButton::clicked, this, [this, &entry] { runEntry(entry); });

    QToolButton *label = makeLink(caption, tile, [this, &entry] { runEntry(entry); });
    label->setObjectName(QStringLiteral("label:") + caption);
    // Clearing the style sheet set by makeLink drops the underline, so tile captions show as plain
    // buttons.
    label->setStyleSheet(QString());
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    // Button and caption share one record, so they are enabled or disabled together.
    m_entries.append({&entry, {button, label}});
    return tile;
}

QToolButton *TfrmSubFram::makeLink(const QString &caption, QWidget *parent, const std::function<void()> &run)
{
    auto *link = new QToolButton(parent);
    link->setObjectName(QStringLiteral("banner:") + caption); // the page's links and labels rename it
    link->setText(caption);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QToolButton { border: none; text-decoration: underline; }"));
    // This window is the context of the connection, so the connection ends when the window is
    // destroyed.
    connect(link, &QToolButton::clicked, this, run);
    return link;
}

void TfrmSubFram::ApplyCompanyKind(const QString &companyKind)
{
    // Any kind starting with "2", such as "2" or "21", selects the order caption; every other
    // value, including an empty one, restores the plan caption.
    const QString caption = companyKind.startsWith(QLatin1Char('2')) ? QStringLiteral("采购订购单") : PurchasePlan;
    // The labels are found by object name, which keeps the original caption, so later calls can
    // switch the caption back and forth; side bar links are named "link:" and are left alone.
    for (auto *label : m_pages->findChildren<QToolButton *>(QStringLiteral("label:") + PurchasePlan))
        label->setText(caption);
}

bool TfrmSubFram::canRun(const StartEntry &entry, QHash<const char16_t *, bool> &addRights) const
{
    // Dialog entries depend on their window class being registered and, when they name modules, on
    // the operator's add right; menu entries depend only on the main menu.
    if (entry.dialogClass) {
        if (!WindowClassRegistry::instance().contains(QLatin1String(entry.dialogClass)))
            return false;
        if (!entry.addRight)
            return true;
        // The cache is keyed by the pointer of the module string, so entries that share one
        // literal cause a single read; the same text at another address is read again.
        if (!addRights.contains(entry.addRight))
            addRights.insert(entry.addRight, mayAdd(QString::fromUtf16(entry.addRight)));
        return addRights.value(entry.addRight);
    }
    Tfrm_XD0001 *main = Tfrm_XD0001::current();
    // Without a main window, every menu entry counts as runnable.
    if (!main)
        return true;
    return main->mainMenu()->isAllowed(text(entry.menuKey ? entry.menuKey : entry.caption));
}

void TfrmSubFram::showEntryStates()
{
    Tfrm_XD0001 *main = Tfrm_XD0001::current();
    QHash<const char16_t *, bool> addRights;
    for (const EntryWidgets &e : std::as_const(m_entries)) {
        const bool usable = canRun(*e.entry, addRights);
        for (QWidget *w : e.widgets)
            w->setEnabled(usable);
        // Follows its menu entry, which the main window greys and enables.
        if (main && !e.entry->dialogClass && !m_followed) {
            // Each menu entry's action is connected only while m_followed is false;
            // UniqueConnection also stops a repeated pass from doubling a connection.
            if (QAction *action = main->mainMenu()->action(text(e.entry->menuKey ? e.entry->menuKey : e.entry->caption)))
                connect(action, &QAction::changed, this, &TfrmSubFram::showEntryStates, Qt::UniqueConnection);
        }
    }
    if (main && !m_followed)
        connect(main->mainMenu(), &MainMenu::allowedChanged, this, &TfrmSubFram::showEntryStates, Qt::UniqueConnection);
    // Stays false while there is no main window, so the next call tries the connections again.
    m_followed = main != nullptr;
}

void TfrmSubFram::operatorChanged() { showEntryStates(); }

void TfrmSubFram::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A tile whose window the program cannot open shows disabled, as its
    // menu entry does.
    showEntryStates();
    // Entry states are refreshed on every show, but the company-kind caption only on the first.
    if (m_shown)
        return;
    // Set before the account-set check, so the caption is not read on later shows even if no
    // account set was open at the first.
    m_shown = true;
    Tfrm_Base0003 *dm = appContext().dataModule();
    if (!dm || !dm->isAccountSetOpen())
        return;
    try {
        ApplyCompanyKind(dm->ReadOption(QStringLiteral("CompanyKind")));
    } catch (const db::DbError &) {
        // The captions stay as designed; the menu entries report their own errors.
    }
}

void TfrmSubFram::runEntry(const StartEntry &entry)
{
    if (entry.dialogClass) {
        const QString dialogClass = QLatin1String(entry.dialogClass);
        // A stored handler replaces ShowAddDialog for every dialog entry; mode 1 is passed only on
        // the default path.
        if (const AddDialogHandler &handler = addDialogHandler())
            handler(dialogClass, text(entry.dialogCaption));
        else
            ShowAddDialog(dialogClass, 1, text(entry.dialogCaption));
        return;
    }
    // A menu entry uses menuKey when present and its caption otherwise; canRun and showEntryStates
    // make the same choice.
    runMenu(text(entry.menuKey ? entry.menuKey : entry.caption));
}

void TfrmSubFram::runMenu(const QString &key)
{
    Tfrm_XD0001 *main = Tfrm_XD0001::current();
    if (!main)
        return;
    // Nothing happens when there is no main window or no action under the key.
    if (QAction *action = main->mainMenu()->action(key))
        action->trigger();
}

void TfrmSubFram::openWebSite()
{
    const QString site = iniText(u"inifile\\StartPage.ini", u"Service", u"WebSite").trimmed();
    // fromUserInput adds http to a bare host name, so a WebSite value without a scheme still
    // opens; an empty value yields no scheme and nothing opens.
    const QUrl url = QUrl::fromUserInput(site);
    // Only a web address: the setting must not start a program or open a file.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}
