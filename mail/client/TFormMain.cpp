// One file for the whole window (about 900 lines): the tree, its commands and the
// close rule share the nodes' box paths and the account lock.
#include "mail/client/TFormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mail/client/AccountLock.h"
#include "mail/client/AttachmentListView.h"
#include "mail/client/BackgroundReceive.h"
#include "mail/client/CaptionEditDelegate.h"
#include "mail/client/ComposeRequest.h"
#include "mail/client/FoxmailBook.h"
#include "mail/client/MailCentreList.h"
#include "mail/client/MailListModel.h"
#include "mail/client/MailSearch.h"
#include "mail/client/MailTrayIcon.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/MailOptions.h"
#include "mail/client/MailViewer.h"
#include "mail/client/TFormAddrMain.h"
#include "mail/client/TFormInputPwd.h"
#include "mail/client/PrintHead.h"
#include "mail/client/TFormPopMail.h"
#include "mail/client/TFormSearch.h"
#include "mail/client/TFormSelBox.h"
#include "mail/client/TFormSelectPop.h"
#include "mail/client/TFormSetPwd.h"
#include "mail/client/TFormUser.h"
#include "mail/client/TFormWizardImportAddr.h"
#include "mail/client/TPopThread.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ToolIcons.h"
#include "platform/win/IniFile.h"
#include "platform/win/SingleInstance.h"
#include "platform/win/WindowMessages.h"

namespace {

// Separator within box paths, as in an account's inbox path: account + "\" + "收件箱"; folders on
// disk use '/' instead.
const QString kSep = QStringLiteral("\\");
const QString kInbox = QStringLiteral("收件箱");
const QString kRecycle = QStringLiteral("垃圾箱");
const QString kCentreClass = QStringLiteral("VelloqMailCentre");

// One item of a menu: caption, component name, hint; a null caption is a
// separator.
struct MenuEntry
{
    const char16_t *caption;
    const char *name = nullptr;
    const char16_t *hint = nullptr;
    // A hidden entry still creates its action, but the action starts invisible.
    bool hidden = false;
};

struct MenuTable
{
    const char16_t *caption;
    std::initializer_list<MenuEntry> items;
};

// Actions get the object names given here; createMenus finds them by name with action() to connect
// them.
const MenuTable kMainMenus[] = {
    {u"文件",
     {{u"另存为", "NSaveAs", nullptr, true},
      {u"导出邮件", "NExportMail", u"将选中的邮箱中的邮件导出到指定的文件夹中"},
      {u"导入邮箱", "NImportBox", nullptr, true},
      {u"导入邮件", "NImportMail", u"将指定的邮件导入到选中的邮箱中"},
      {nullptr},
      {u"打印机设置", "NPrinterSet"},
      {u"打印预览", "NPrintPreview"},
      {u"打印", "NPrint"},
      {nullptr},
      {u"退出", "N17"}}},
    {u"帐号",
     {{u"新建", "NCreateUser"}, {u"删除", "NDeleteUser"}, {u"改名", "NAccountRename"}, {u"属性", "NUserPropertiy"}}},
    {u"邮件",
     {{u"收取", "N15"},
      {u"收取所有", "N18"},
      {u"回复", "N20"},
      {u"回复全部", "N22"},
      {u"转发", "N23"},
      {u"原始信息", "N24"},
      {u"清空垃圾箱", "N19"},
      {nullptr},
      {u"加到地址薄", "N27"},
      {u"加到垃圾过滤器", "N28"},
      {u"删除", "N29"}}},
    {u"设置", {{u"系统设置", "N4"}, {u"签名", "NSigna"}}},
};

// The account tree's context menu; PreparePopup enables its items for the node clicked.
const std::initializer_list<MenuEntry> kAccountPopup = {
    {u"收取邮件", "NPopMail"},
    {u"新建邮箱", "NNewMailBox"},
    {u"删除邮箱", "NDeleteBox"},
    {u"改邮箱名", "NRenBox"},
    {u"清空垃圾箱", "NClearRecycl", u"删除本地数据和服务器上的备份"},
    {nullptr},
    {u"新建帐户", "NNewAccount"},
    {u"删除帐户", "NDeleteAccount"},
    {u"帐户属性", "NAccountProperty"},
    {u"帐户密码", "NAcountPwd"},
};

void fillMenu(QMenu *menu, std::initializer_list<MenuEntry> items)
{
    for (const MenuEntry &e : items) {
        if (!e.caption) {
            menu->addSeparator();
            continue;
        }
        QAction *a = menu->addAction(QString::fromUtf16(e.caption));
        // The object name is what action() looks up with findChild.
        a->setObjectName(QLatin1String(e.name));
        if (e.hint)
            a->setStatusTip(QString::fromUtf16(e.hint));
        a->setVisible(!e.hidden);
    }
}

// The box images: account, the four standard boxes, a user box.
QIcon boxIcon(int image)
{
    static const QStyle::StandardPixmap kPixmaps[] = {QStyle::SP_DriveNetIcon,    QStyle::SP_DirOpenIcon,
                                                       QStyle::SP_ArrowUp,         QStyle::SP_DialogSaveButton,
                                                       QStyle::SP_TrashIcon,       QStyle::SP_DirIcon};
    // Index 0 is the account, 1 to 4 the standard boxes and 5 a user box; clamp maps any other
    // value to the nearest end, so image 9 draws as 5.
    return QApplication::style()->standardIcon(kPixmaps[std::clamp(image, 0, 5)]);
}

QStringList subFolders(const QString &folder)
{
    // Only directories, sorted by name, without "." and "..".
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The name of a node's box: the last part of its path.
QString nodeName(const QTreeWidgetItem *node)
{
    const QString path = TFormMain::NodeBoxPath(node);
    // The box path "a\收件箱\x" gives "x"; an account's path has no '\', so lastIndexOf gives -1 and
    // the whole path is returned.
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

bool hasSiblingNamed(const QTreeWidgetItem *node, const QString &name)
{
    const QTreeWidgetItem *parent = node->parent();
    // An account node has no parent, so its siblings are the tree's top-level items.
    const int count = parent ? parent->childCount() : node->treeWidget()->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *sibling = parent ? parent->child(i) : node->treeWidget()->topLevelItem(i);
        // The comparison ignores case and skips the node itself, so "work" clashes with a sibling
        // "Work".
        if (sibling != node && nodeName(sibling).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

const QStringList &TFormMain::StandardBoxes()
{
    // The order matters: BuildAccountTree gives these images 1 to 4, and IsStandardBoxNode counts
    // the first four children as these boxes.
    static const QStringList names{kInbox, QStringLiteral("发件箱"), QStringLiteral("已发邮件"), kRecycle};
    return names;
}

TFormMain::TFormMain(MailModuleState &state)
    : QMainWindow(nullptr), TreeViewUser(new QTreeWidget(this)), ListBoxFrequAddr(new QListWidget(this)),
      ListViewMail(new QTreeView(this)), EditFromAddress(new QLineEdit(this)), EditSubject(new QLineEdit(this)),
      SpeedButtonHtml(new QToolButton(this)), ListViewAttach(new AttachmentListView(this)),
      CppWebBrowser(new MailViewer(this)), StatusPanel0(new QLabel(this)),
      StatusPanel1(new QLabel(this)), PopupMenuAccount(new QMenu(this)), PopupMenuUsers(new QMenu(this)),
      TimerFormShow(new QTimer(this)), TimerPopBBS(new QTimer(this)), TrayIcon(new MailTrayIcon(this)),
      m_state(state)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Corvane软件收发邮件"));
    // With this attribute the destructor runs once a close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);

    createMenus();
    createToolBar();
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(createLeftPanel());
    split->addWidget(createRightPanel());
    split->setStretchFactor(1, 1);
    setCentralWidget(split);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(190);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    // Plain text, so box names are never read as markup.
    StatusPanel1->setTextFormat(Qt::PlainText); // box paths as named
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
    Mails = new MailCentreList(*this, m_state);

    // Construction: the frequent contacts and the address book's size, then
    // the build step shortly after.
    m_state.AddressBook->FillFrequentList(ListBoxFrequAddr);
    StatusPanel0->setText(QStringLiteral("地址薄中共有") + QString::number(m_state.AddressBook->count())
                          + QStringLiteral("条记录"));
    // No account is current until the tree's current node changes.
    m_state.CurrentAccount.clear();
    TimerFormShow->setObjectName(QStringLiteral("TimerFormShow"));
    TimerFormShow->setSingleShot(true);
    // A 1 ms single shot runs the build from the event loop after the constructor returns, so the
    // window exists before any wizard or account dialog the build opens.
    TimerFormShow->setInterval(1);
    connect(TimerFormShow, &QTimer::timeout, this, &TFormMain::FormShowBuild);
    ScheduleBuild();

    // Background receive: a tick a minute for as long as the mail centre lives.
    BackgroundTicks = std::make_unique<BackgroundReceive>(
        *m_state.UserIni, BackgroundReceive::Actions{[this] { return AccountNames; },
                                                     [this](const QString &account) {
                                                         m_state.Transfers->StartReceive(this, account,
                                                                                         ReceiveMode::ReceiveNew,
                                                                                         nullptr, {}, {}, false);
                                                     },
                                                     [this] { m_state.Boxes->SaveAll(); }});
    TimerPopBBS->setObjectName(QStringLiteral("TimerPopBBS"));
    // 60000 ms, one tick a minute.
    TimerPopBBS->setInterval(60000);
    connect(TimerPopBBS, &QTimer::timeout, this, &TFormMain::TimerPopBBSTimer);
    TimerPopBBS->start();
    // A click on the mail list ends the tray's new-mail blinking.
    connect(ListViewMail, &QAbstractItemView::clicked, TrayIcon, &MailTrayIcon::MailListClicked);

    m_state.Transfers->MainForm = this;
    // The transfer manager points back at this window in both roles; the destructor clears both.
    m_state.Transfers->MailCentre = this;
    // Requests of other programs to open a compose window reach this window
    // while it exists.
    m_composeChannel = std::make_unique<win::SingleInstance>(kCentreClass);
    // Only the window that becomes primary within 500 ms accepts WM_SHAREDCOMPOSE from other
    // programs; otherwise the channel is released.
    if (m_composeChannel->tryBecomePrimary(500))
        m_composeChannel->allowRemoteMessage(kCentreClass, win::WM_SHAREDCOMPOSE);
    else
        m_composeChannel.reset();
}

TFormMain::~TFormMain()
{
    // The search dialog stops the search as it goes: before this window's
    // members go. A run that never gets to finish gives the cursor back here.
    delete SearchForm;
    // A search still running never gets to its finished handler, which would restore the cursor,
    // so it is restored here.
    if (m_search)
        QApplication::restoreOverrideCursor();
    m_handle.release();
    if (m_state.Transfers) {
        if (m_state.Transfers->MainForm == this)
            m_state.Transfers->MainForm = nullptr;
        if (m_state.Transfers->MailCentre == this)
            m_state.Transfers->MailCentre = nullptr;
    }
    // The shared state stops pointing at this window and at its tree nodes, which are about to go.
    if (m_state.MailCentre == this)
        m_state.MailCentre = nullptr;
    m_state.CurrentAccountNode = nullptr;
}

QAction *TFormMain::action(const char *name) const
{
    // Finds actions of the menu bar and of the context menu alike, since both are created under
    // this window.
    return findChild<QAction *>(QLatin1String(name));
}

void TFormMain::createMenus()
{
    for (const MenuTable &table : kMainMenus)
        fillMenu(menuBar()->addMenu(QString::fromUtf16(table.caption)), table.items);
    PopupMenuAccount->setObjectName(QStringLiteral("PopupMenuAccount"));
    fillMenu(PopupMenuAccount, kAccountPopup);
    PopupMenuUsers->setObjectName(QStringLiteral("PopupMenuUsers"));
    connect(PopupMenuUsers, &QMenu::aboutToShow, this, &TFormMain::fillUsersMenu);

    // Several names share a command, so the menu bar item and the context menu item do the same
    // thing.
    const std::pair<const char *, void (TFormMain::*)()> commands[] = {
        {"N15", &TFormMain::ReceiveClick},           {"NPopMail", &TFormMain::ReceiveClick},
        {"NCreateUser", &TFormMain::NewAccount},      {"NNewAccount", &TFormMain::NewAccount},
        {"NDeleteUser", &TFormMain::DeleteAccount},   {"NDeleteAccount", &TFormMain::DeleteAccount},
        {"NAccountRename", &TFormMain::RenameAccountClick}, {"NAcountPwd", &TFormMain::AccountPasswordClick},
        {"NNewMailBox", &TFormMain::NewBox},          {"NDeleteBox", &TFormMain::DeleteBox},
        {"NRenBox", &TFormMain::RenameBoxClick},      {"NClearRecycl", &TFormMain::EmptyRecycleBin},
        {"N19", &TFormMain::EmptyRecycleBin},
    };
    for (const auto &[name, slot] : commands)
        connect(action(name), &QAction::triggered, this, slot);
    for (const char *name : {"NUserPropertiy", "NAccountProperty"})
        connect(action(name), &QAction::triggered, this, [this] { EditAccount(m_state.CurrentAccount); });
    connect(action("N17"), &QAction::triggered, this, &QWidget::close);
    connect(action("N18"), &QAction::triggered, this, &TFormMain::ReceiveAllClick);
    connect(action("NPrint"), &QAction::triggered, this, [this] { PrintMessage(Mails->selectedMessage(), false); });
    connect(action("NPrintPreview"), &QAction::triggered, this,
            [this] { PrintMessage(Mails->selectedMessage(), true); });
    connect(action("NPrinterSet"), &QAction::triggered, this, &TFormMain::PrinterSetupClick);
}

void TFormMain::createToolBar()
{
    auto *bar = addToolBar(QStringLiteral("ToolBar"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    using ui::ToolIcon;
    const struct
    {
        const char16_t *caption;
        const char *name;
        ToolIcon icon;
    } buttons[] = {
        {u"收邮件", "ToolButtonPopMail", ToolIcon::Receive},
        {u"收取所有", "ToolButtonPopAll", ToolIcon::ReceiveAll},
        {u"选择收取", "ToolButtonSelectPop", ToolIcon::ReceiveSelect},
        {nullptr, nullptr, {}},
        {u"发邮件", "ToolButtonSendmail", ToolIcon::Send},
        {u"回复", "ToolButtonReply", ToolIcon::Reply},
        {u"转发", "ToolButtonFW", ToolIcon::Forward},
        {nullptr, nullptr, {}},
        {u"打印", "ToolButton2", ToolIcon::Print},
        {u"删除", "ToolButton3", ToolIcon::Delete},
        {nullptr, nullptr, {}},
        {u"地址薄", "ToolButtonAddress", ToolIcon::AddressBook},
        {u"查找", "ToolButtonSearch", ToolIcon::Search},
        {u"模板", "ToolButtonTemplate", ToolIcon::Template},
    };
    for (const auto &e : buttons) {
        if (!e.caption) {
            bar->addSeparator();
            continue;
        }
        auto *button = new QToolButton(bar);
        button->setObjectName(QLatin1String(e.name));
        button->setText(QString::fromUtf16(e.caption));
        button->setIcon(ui::toolIcon(e.icon));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(55, 43);
        bar->addWidget(button);
    }
    auto *receive = findChild<QToolButton *>(QStringLiteral("ToolButtonPopMail"));
    // The receive button's arrow opens a menu of accounts, rebuilt by fillUsersMenu each time it
    // is about to show.
    receive->setMenu(PopupMenuUsers);
    receive->setPopupMode(QToolButton::MenuButtonPopup);
    connect(receive, &QToolButton::clicked, this, &TFormMain::ReceiveClick);
    connect(findChild<QToolButton *>(QStringLiteral("ToolButtonSelectPop")), &QToolButton::clicked, this,
            &TFormMain::SelectReceiveClick);
    connect(findChild<QToolButton *>(QStringLiteral("ToolButtonPopAll")), &QToolButton::clicked, this,
            &TFormMain::ReceiveAllClick);
    connect(findChild<QToolButton *>(QStringLiteral("ToolButtonSearch")), &QToolButton::clicked, this,
            &TFormMain::SearchClick);
    connect(findChild<QToolButton *>(QStringLiteral("ToolButton2")), &QToolButton::clicked, this,
            [this] { PrintMessage(Mails->selectedMessage(), false); });
    connect(findChild<QToolButton *>(QStringLiteral("ToolButtonAddress")), &QToolButton::clicked, this,
            [this] { TFormAddrMain::Open(this, StatusPanel0); });
}

QWidget *TFormMain::createLeftPanel()
{
    TreeViewUser->setObjectName(QStringLiteral("TreeViewUser"));
    TreeViewUser->setHeaderHidden(true);
    TreeViewUser->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeViewUser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewUser->setContextMenuPolicy(Qt::CustomContextMenu);
    // The delegate hands each edited caption to TreeViewEdited.
    TreeViewUser->setItemDelegate(new CaptionEditDelegate(
        TreeViewUser, [this](QTreeWidgetItem *node, const QString &text) { TreeViewEdited(node, text); }));
    TreeViewUser->installEventFilter(this);
    connect(TreeViewUser, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { treeViewChange(node); });
    // A click on the box already selected shows it again in place of the
    // search results.
    connect(TreeViewUser, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        if (m_showingSearch && node == TreeViewUser->currentItem())
            treeViewChange(node);
    });
    connect(TreeViewUser, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        // Expanding a locked account asks for its password; on refusal the node collapses again
        // with signals blocked, so treeViewCollapsed does not run. During a build no password is
        // asked.
        if (!m_building && !node->parent() && !TreeViewExpanding(node)) {
            const QSignalBlocker quiet(TreeViewUser);
            node->setExpanded(false);
        }
    });
    connect(TreeViewUser, &QTreeWidget::itemCollapsed, this, &TFormMain::treeViewCollapsed);
    connect(TreeViewUser, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTreeWidgetItem *node = TreeViewUser->itemAt(at);
        // A right-click makes the node current first, so the menu's commands act on it; on empty
        // space node is null and PreparePopup disables most items.
        if (node)
            TreeViewUser->setCurrentItem(node);
        PreparePopup(node);
        PopupMenuAccount->popup(TreeViewUser->viewport()->mapToGlobal(at));
    });

    auto *frequent = new QWidget(this);
    auto *frequentLayout = new QVBoxLayout(frequent);
    frequentLayout->setContentsMargins(0, 0, 0, 0);
    frequentLayout->addWidget(new QLabel(QStringLiteral("  联系人－按使用频率排序"), frequent));
    ListBoxFrequAddr->setObjectName(QStringLiteral("ListBoxFrequAddr"));
    frequentLayout->addWidget(ListBoxFrequAddr);
    frequent->setFixedHeight(135);

    auto *left = new QSplitter(Qt::Vertical, this);
    left->addWidget(TreeViewUser);
    left->addWidget(frequent);
    left->setMinimumWidth(188);
    left->resize(188, left->height());
    return left;
}

QWidget *TFormMain::createRightPanel()
{
    ListViewMail->setObjectName(QStringLiteral("ListViewMail"));
    ListViewMail->setMinimumHeight(184);
    auto *caption = new QWidget(this);
    caption->setObjectName(QStringLiteral("PanelMailCaption"));
    caption->setFixedHeight(40);
    auto *captionRow = new QHBoxLayout(caption);
    captionRow->setContentsMargins(2, 0, 2, 0);
    captionRow->setSpacing(5);
    auto *captionLayout = new QVBoxLayout;
    captionLayout->setSpacing(0);
    for (QLineEdit *edit : {EditFromAddress, EditSubject}) {
        edit->setReadOnly(true);
        edit->setFrame(false);
        captionLayout->addWidget(edit);
    }
    captionRow->addLayout(captionLayout, 1);
    SpeedButtonHtml->setObjectName(QStringLiteral("SpeedButtonHtml"));
    SpeedButtonHtml->setText(QStringLiteral("HTML"));
    SpeedButtonHtml->setCheckable(true);
    SpeedButtonHtml->hide();
    captionRow->addWidget(SpeedButtonHtml);
    EditFromAddress->setObjectName(QStringLiteral("EditFromAddress"));
    EditSubject->setObjectName(QStringLiteral("EditSubject"));
    ListViewAttach->setFixedWidth(96);
    CppWebBrowser->setObjectName(QStringLiteral("CppWebBrowser"));

    auto *preview = new QWidget(this);
    auto *previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(caption);
    auto *body = new QHBoxLayout;
    body->addWidget(CppWebBrowser, 1);
    body->addWidget(ListViewAttach);
    previewLayout->addLayout(body, 1);

    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(ListViewMail);
    right->addWidget(preview);
    right->setStretchFactor(1, 1);
    return right;
}

void TFormMain::ScheduleBuild()
{
    // start() restarts a pending timer, so several calls before it fires give one build.
    TimerFormShow->start();
}

void TFormMain::FormShowBuild()
{
    TimerFormShow->stop();
    BuildAccountTree();
    // With no accounts, the import wizard is offered and then a new account is asked for.
    if (TreeViewUser->topLevelItemCount() == 0) {
        ShowImportWizard(this, {foxmail::GetFoxmailFolder, [this] {
                             foxmail::ImportFoxmailAddressBook(*m_state.AddressBook, foxmail::GetFoxmailFolder());
                             m_state.AddressBook->Save();
                         }});
        NewAccount();
    } else if (TreeViewUser->topLevelItem(0)->isExpanded()) {
        TreeViewUser->setCurrentItem(TreeViewUser->topLevelItem(0));
    }
    CppWebBrowser->setFontSizeStep(MailOptions::FontSize(*m_state.SysIni));
}

void TFormMain::BuildAccountTree()
{
    // While m_building is set, the expansion handler does not ask for passwords.
    m_building = true;
    AccountNames = m_state.UserIni->sections();
    AccountNames.sort(Qt::CaseInsensitive);
    {
        // Clearing with signals blocked keeps currentItemChanged from firing for nodes being
        // deleted.
        const QSignalBlocker quiet(TreeViewUser);
        TreeViewUser->clear();
    }
    // The stored node was deleted with the tree.
    m_state.CurrentAccountNode = nullptr;
    for (const QString &name : std::as_const(AccountNames)) {
        // Sections whose names are blank are skipped.
        if (name.trimmed().isEmpty())
            continue;
        auto *node = new QTreeWidgetItem(TreeViewUser, {name});
        node->setData(0, PathRole, name);
        node->setIcon(0, boxIcon(0));
        const QString folder = m_state.MailRoot + name + u'/';
        // The four standard boxes are always added first, with images 1 to 4 and unread counts,
        // whether or not their folders exist.
        for (int i = 0; i < StandardBoxes().size(); ++i)
            addBoxNode(node, folder, true, i + 1, StandardBoxes()[i]);
        for (const QString &sub : subFolders(folder))
            if (!StandardBoxes().contains(sub))
                addBoxNode(node, folder, false, 5, sub);
        // A locked account opens when its password is typed.
        if (!AccountLock::IsLocked(*m_state.UserIni, name))
            node->setExpanded(true);
    }
    m_building = false;
}

void TFormMain::addBoxNode(QTreeWidgetItem *parent, const QString &parentFolder, bool showCount, int image,
                           const QString &name)
{
    auto *node = new QTreeWidgetItem(parent, {name});
    // The path keeps the plain name, while the caption may also carry the unread count.
    const QString path = NodeBoxPath(parent) + kSep + name;
    node->setData(0, PathRole, path);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (showCount)
        node->setText(0, name + u'(' + QString::number(m_state.Boxes->GetBox(path)->UnreadCount()) + u')');
    node->setIcon(0, boxIcon(image));
    // Sub-folders become child nodes with the same image and count setting.
    for (const QString &sub : subFolders(parentFolder + name))
        addBoxNode(node, parentFolder + name + u'/', showCount, image, sub);
}

QTreeWidgetItem *TFormMain::accountOf(QTreeWidgetItem *node)
{
    while (node && node->parent())
        node = node->parent();
    return node;
}

QTreeWidgetItem *TFormMain::selectedNode() const
{
    return TreeViewUser->currentItem();
}

QString TFormMain::NodeBoxPath(const QTreeWidgetItem *node)
{
    return node ? node->data(0, PathRole).toString() : QString();
}

bool TFormMain::IsStandardBoxNode(const QTreeWidgetItem *node)
{
    // A box directly under an account and among its first four children, the places where
    // BuildAccountTree puts the standard boxes.
    return node && node->parent() && !node->parent()->parent() && node->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(node)) < 4;
}

void TFormMain::treeViewChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QTreeWidgetItem *account = accountOf(node);
    m_state.CurrentAccountNode = account;
    m_state.CurrentAccount = NodeBoxPath(account);
    // Selecting the account node itself shows its inbox.
    CurrentBoxPath = node == account ? m_state.CurrentAccount + kSep + kInbox : NodeBoxPath(node);
    // A locked account shows mail only once it is expanded, which needed its password.
    if (!AccountLock::IsLocked(*m_state.UserIni, m_state.CurrentAccount) || account->isExpanded())
        ShowBox(CurrentBoxPath);
}

void TFormMain::treeViewCollapsed(QTreeWidgetItem *node)
{
    // Collapsing a locked account empties the list, so its mail is no longer shown.
    if (!node->parent() && AccountLock::IsLocked(*m_state.UserIni, NodeBoxPath(node)))
        ShowBox(QString());
}

// The return value decides whether the node stays expanded; an accepted password is remembered in
// UnlockedAccounts for the search.
bool TFormMain::TreeViewExpanding(QTreeWidgetItem *node)
{
    const QString account = NodeBoxPath(node);
    if (!AccountLock::IsLocked(*m_state.UserIni, account))
        return true;
    QString typed;
    if (!AskAccountPassword(QStringLiteral("帐户：") + account, typed, this))
        return false;
    if (AccountLock::Matches(*m_state.UserIni, account, typed)) {
        UnlockedAccounts.insert(account);
        return true;
    }
    tell(QStringLiteral("帐户密码不正确"));
    return false;
}

void TFormMain::ShowBox(const QString &path)
{
    // A running search is stopped before the list is refilled from the box.
    StopSearch(); // the list is the box's from now on
    m_showingSearch = false;
    CurrentBox = path.isEmpty() ? nullptr : m_state.Boxes->GetBox(path);
    Mails->FillMailList(CurrentBox);
}

void TFormMain::ClearPreviewHeader()
{
    EditFromAddress->clear();
    EditSubject->clear();
    SpeedButtonHtml->hide();
    ListViewAttach->clear();
    ListViewAttach->hide();
}

QTreeWidgetItem *TFormMain::FindAccountNode(const QString &path) const
{
    // The first part of a path is the account: "a\收件箱\x" gives "a".
    const QString account = path.section(kSep, 0, 0);
    for (int i = 0; i < TreeViewUser->topLevelItemCount(); ++i)
        if (NodeBoxPath(TreeViewUser->topLevelItem(i)) == account)
            return TreeViewUser->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *TFormMain::FindBoxNode(QTreeWidgetItem *node, const QString &path)
{
    if (!node)
        return nullptr;
    if (NodeBoxPath(node) == path)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        const QString child = NodeBoxPath(node->child(i));
        // Only the child whose path is the target or a prefix of it followed by the separator is
        // searched, so "a\Work2" never descends into "a\Work".
        if (path == child || path.startsWith(child + kSep))
            return FindBoxNode(node->child(i), path);
    }
    return nullptr;
}

int TFormMain::UpdateBoxCount(mail::TMailBox *box)
{
    // The list's status line tells the same count as the node: both are
    // written here, whenever a box's read state may have changed.
    if (box && Mails && box == Mails->Model->box())
        Mails->showBoxStatus(box);
    QTreeWidgetItem *node = box ? FindBoxNode(FindAccountNode(box->path()), box->path()) : nullptr;
    // Account nodes and boxes without a node get no caption, and 0 is returned.
    if (!node || !node->parent())
        return 0;
    const int unread = box->UnreadCount();
    // The caption is rebuilt from the node's name, which replaces any old "(n)" count.
    node->setText(0, nodeName(node) + u'(' + QString::number(unread) + u')');
    return unread;
}

void TFormMain::RefreshNodeCounts(QTreeWidgetItem *node)
{
    if (!node)
        return;
    UpdateBoxCount(m_state.Boxes->GetBox(NodeBoxPath(node)));
    for (int i = 0; i < node->childCount(); ++i)
        RefreshNodeCounts(node->child(i));
}

void TFormMain::tell(const QString &text)
{
    ui::dialogs().messageBox(this, QApplication::applicationDisplayName(), text);
}

void TFormMain::showNotice(const QString &text)
{
    // The notice callback may be unset, in which case nothing is shown.
    if (m_state.Transfers->ShowNotice)
        m_state.Transfers->ShowNotice(text);
}

void TFormMain::ReceiveClick()
{
    if (m_state.CurrentAccount.isEmpty()) {
        tell(QStringLiteral("请先设置好帐户"));
        return;
    }
    m_state.Transfers->StartReceive(this, m_state.CurrentAccount, ReceiveMode::ReceiveNew, nullptr, {}, {}, true);
}

void TFormMain::ReceiveAllClick()
{
    // An account node's caption is its name, with no count, so it can be passed as the account.
    for (int i = 0; i < TreeViewUser->topLevelItemCount(); ++i)
        m_state.Transfers->StartReceive(this, TreeViewUser->topLevelItem(i)->text(0), ReceiveMode::ReceiveNew, nullptr,
                                        {}, {}, true);
}

void TFormMain::TimerPopBBSTimer()
{
    // Stopping and restarting makes the next minute count from the end of this tick's work.
    TimerPopBBS->stop();
    BackgroundTicks->Tick();
    // The default hint is set only when the hint is empty, so a new-mail hint from OnNewMail
    // stays.
    if (TrayIcon->hint().isEmpty())
        TrayIcon->setHint(QStringLiteral("收发邮件"));
    TimerPopBBS->start();
}

void TFormMain::SearchClick()
{
    QTreeWidgetItem *selected = TreeViewUser->currentItem();
    if (!selected)
        return;
    if (!SearchForm) {
        SearchForm = new TFormSearch(this);
        // Queued, so the search starts after the dialog's signal has returned.
        connect(SearchForm, &TFormSearch::startRequested, this, &TFormMain::OnSearchMail, Qt::QueuedConnection);
        connect(SearchForm, &TFormSearch::stopRequested, this, &TFormMain::StopSearch);
    }
    QList<TFormSearch::ScopeEntry> entries;
    // Collects the account's boxes in tree order with their depth, for indentation;
    // TextBeforeParen drops the unread count from each caption.
    const std::function<void(const QTreeWidgetItem *, int)> addBoxes = [&](const QTreeWidgetItem *node, int level) {
        for (int i = 0; i < node->childCount(); ++i) {
            const QTreeWidgetItem *box = node->child(i);
            entries.append({mail::TextBeforeParen(box->text(0)), NodeBoxPath(box), level, box->icon(0)});
            addBoxes(box, level + 1);
        }
    };
    if (m_state.CurrentAccountNode)
        addBoxes(m_state.CurrentAccountNode, 0);
    const QTreeWidgetItem *parent = selected->parent();
    // When the selected box is a sub-box, its parent box is the default scope; otherwise the scope
    // is empty.
    SearchForm->FillScope(entries, parent && parent->parent() ? NodeBoxPath(parent) : QString());
    SearchForm->show();
    SearchForm->raise();
}

void TFormMain::OnSearchMail()
{
    if (!SearchForm)
        return;
    StopSearch();
    // With matches from many boxes in the list, no box command applies to it.
    CurrentBox = nullptr; // the list holds matches of many boxes: no box command applies to it
    m_showingSearch = true;
    Mails->FillMailList(nullptr);
    const QString scope = SearchForm->scopePath();
    QList<mail::TMailBox *> boxes;
    for (qsizetype i = 0; i < m_state.Boxes->count(); ++i) {
        mail::TMailBox *box = m_state.Boxes->boxAt(i);
        if (!IsInSearchScope(box->path(), scope))
            continue;
        // Without a scope, an account whose lock was not opened stays closed.
        const QString account = box->path().section(kSep, 0, 0);
        // A search with no scope skips locked accounts not unlocked in this session.
        if (scope.isEmpty() && AccountLock::IsLocked(*m_state.UserIni, account) && !UnlockedAccounts.contains(account))
            continue;
        boxes << box;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *run = new MailSearch(boxes, SearchForm->criteria(), this);
    // m_search marks the latest run; the finished handler checks it so that an older run ending
    // does not touch a newer one.
    m_search = run;
    connect(run, &MailSearch::boxStarted, this, [this](mail::TMailBox *box) {
        // The list switches to sent-mail columns or received-mail columns for each box as it is
        // searched.
        Mails->Model->setOutgoing(MailListModel::IsOutgoingPath(box->path()));
    });
    connect(run, &MailSearch::found, this,
            [this](mail::TMailBox *, mail::TMailMessage *message) { Mails->Model->appendMessage(message); });
    connect(run, &MailSearch::finished, this, [this, run] {
        QApplication::restoreOverrideCursor();
        if (m_search == run) {
            m_search = nullptr;
            Mails->Model->setSortDirection(1);
            Mails->ColumnClick(Mails->Model->sortColumn()); // descending, as a filled list
        }
        // deleteLater, because the run is still inside its own signal.
        run->deleteLater();
    });
    run->Start();
}

void TFormMain::StopSearch()
{
    if (m_search)
        m_search->Stop();
}

void TFormMain::EndSearchBeforeRemoving()
{
    StopSearch();
    // While search results are shown there is no current box, so the list is emptied before
    // messages are removed.
    if (!CurrentBox)
        ShowBox(QString());
}

void TFormMain::PrintMessage(mail::TMailMessage *message, bool preview, QPrinter *printer)
{
    if (!message)
        return;
    // A viewer of its own, so that the preview keeps what it shows; showing
    // the HTML part first lets it read the pictures written into the cache.
    auto *page = new MailViewer(this);
    page->hide();
    page->setCacheFolder(m_state.CacheFolder);
    message->Parse(true);
    QString source = message->TextAsHtml();
    if (message->HtmlPart()) {
        page->ShowHtml(*message, {});
        source = message->html();
    }
    bool number = false;
    // The [常规] PrintHead value adds a header only when it is a nonzero number; text or 0 means
    // none.
    const int printHead =
        m_state.SysIni->readString(u"常规", u"PrintHead", QStringLiteral("0")).trimmed().toInt(&number);
    if (number && printHead != 0)
        source = PutPrintHead(source, BuildPrintHead(*message));
    page->WriteHtmlDocument(source, message->subject());
    // When a printer is given, the page prints without any dialog.
    if (printer) {
        page->printPage(printer);
    } else if (preview) {
        QPrintPreviewDialog dialog(this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, page, [page](QPrinter *p) { page->printPage(p); });
        dialog.exec();
    } else {
        QPrinter chosen;
        QPrintDialog dialog(&chosen, this);
        if (dialog.exec() == QDialog::Accepted)
            page->printPage(&chosen);
    }
    delete page;
}

void TFormMain::PrinterSetupClick()
{
    // Without any printer, a warning is shown instead of the setup dialog.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ui::dialogs().messageBox(this, QStringLiteral("提示信息"), QStringLiteral("系统没有安装打印机"),
                                 ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
        return;
    }
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TFormMain::ReceiveAccount(const QString &account)
{
    // Selecting the node also sets the current account through treeViewChange; the account is set
    // again here for a name that has no node.
    if (QTreeWidgetItem *node = FindAccountNode(account))
        TreeViewUser->setCurrentItem(node);
    m_state.CurrentAccount = account;
    ReceiveClick();
}

void TFormMain::SelectReceiveClick()
{
    if (m_state.CurrentAccount.isEmpty() || AccountNames.isEmpty()) {
        tell(QStringLiteral("请先设置好帐户"));
        return;
    }
    TFormSelectPop window(this, *m_state.Transfers, AccountNames, m_state.CurrentAccount);
    window.exec();
    // The list is reloaded only when mail came in and the current path contains "\收件箱", which also
    // matches the inbox's sub-boxes.
    if (window.receivedTotal() > 0 && CurrentBoxPath.contains(QStringLiteral("\\收件箱")))
        ShowBox(CurrentBoxPath);
}

void TFormMain::fillUsersMenu()
{
    PopupMenuUsers->clear();
    // Rebuilt on each show from the ini's sections, so it lists the accounts as they are now.
    for (const QString &account : m_state.UserIni->sections())
        PopupMenuUsers->addAction(account, this, [this, account] { ReceiveAccount(account); });
}

void TFormMain::NewAccount()
{
    TFormUser dialog(this, m_state, TFormUser::Mode::New, {}, [this](QWidget *owner) { return PickBox(owner); });
    if (dialog.exec() == QDialog::Accepted)
        BuildAccountTree();
}

void TFormMain::EditAccount(const QString &account)
{
    if (account.isEmpty())
        return;
    TFormUser dialog(this, m_state, TFormUser::Mode::Edit, account, [this](QWidget *owner) { return PickBox(owner); });
    // A worker never writes into a folder that is being renamed.
    dialog.AccountRenaming = [this](const QString &old) { m_state.Transfers->StopAll(old); };
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.accountName();
    if (name != account) {
        // The account's folders and boxes follow the new name, and so does the current account.
        m_state.Boxes->RenameFolder(account, name);
        if (m_state.CurrentAccount == account)
            m_state.CurrentAccount = name;
    }
    BuildAccountTree();
}

std::optional<QString> TFormMain::PickBox(QWidget *owner)
{
    TFormSelBox picker(owner, TreeViewUser);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.pickedPath();
}

void TFormMain::DeleteAccount()
{
    const QString account = m_state.CurrentAccount;
    if (account.isEmpty())
        return;
    if (ui::dialogs().messageBox(this, QStringLiteral("提示"),
                                 QStringLiteral("严重警告！确定要删除帐户") + account
                                     + QStringLiteral("及此帐户下的所有邮件吗？"),
                                 ui::DialogService::OkCancel, ui::DialogService::Icon::Warning)
        != ui::DialogService::Ok)
        return;
    // The search is ended, workers are stopped and the section is erased and saved before the list
    // lets go of a box of this account and its boxes are deleted.
    EndSearchBeforeRemoving();
    m_state.Transfers->StopAll(account);
    m_state.UserIni->eraseSection(account);
    m_state.SaveUserIni();
    if (CurrentBox && (CurrentBox->path() == account || CurrentBox->path().startsWith(account + kSep)))
        ShowBox(QString());
    m_state.Boxes->DeleteBoxesUnder(account);
    m_state.CurrentAccount.clear();
    BuildAccountTree();
    // After deletion the first remaining account is selected; with none left the list is emptied.
    if (TreeViewUser->topLevelItemCount() > 0) {
        TreeViewUser->setCurrentItem(TreeViewUser->topLevelItem(0));
    } else {
        ShowBox(QString());
    }
}

void TFormMain::RenameAccountClick()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node || node->parent()) {
        tell(QStringLiteral("请选中一个帐户"));
        return;
    }
    // Account nodes are built without the editable flag, so it is added before editing.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    TreeViewUser->editItem(node);
}

void TFormMain::AccountPasswordClick()
{
    const QString account = m_state.CurrentAccount;
    if (account.isEmpty())
        return;
    QString oldPassword, newPassword;
    if (!ShowSetPasswordDialog(QStringLiteral("设置帐户密码   ") + account, oldPassword, newPassword, this))
        return;
    // The old password must match before the new one is set.
    if (!AccountLock::Matches(*m_state.UserIni, account, oldPassword)) {
        tell(QStringLiteral("原密码不对"));
        return;
    }
    AccountLock::Set(*m_state.UserIni, account, newPassword);
}

void TFormMain::NewBox()
{
    QTreeWidgetItem *parent = selectedNode();
    if (!parent)
        return;
    QStringList captions;
    for (int i = 0; i < parent->childCount(); ++i)
        captions.append(parent->child(i)->text(0));
    QString name = QStringLiteral("新邮箱");
    // With children "新邮箱" and "新邮箱1", the loop settles on "新邮箱2".
    for (int n = 1; mail::HasChildNamed(captions, name); ++n)
        name = QStringLiteral("新邮箱") + QString::number(n);
    const QString path = NodeBoxPath(parent) + kSep + name;
    auto *node = new QTreeWidgetItem(parent, {name});
    node->setData(0, PathRole, path);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // Under an account the box gets the user-box image; deeper it takes its parent's image.
    node->setIcon(0, parent->parent() ? parent->icon(0) : boxIcon(5));
    parent->setExpanded(true);
    // The folder is created at once, and the caption edit that follows names it through
    // TreeViewEdited.
    mail::MakePrivateFolder(mail::TMailBox::FolderOf(m_state.MailRoot, path));
    TreeViewUser->setCurrentItem(node);
    TreeViewUser->editItem(node);
}

void TFormMain::RenameBoxClick()
{
    QTreeWidgetItem *node = selectedNode();
    // Accounts and standard boxes are not renamed from here.
    if (node && node->parent() && !IsStandardBoxNode(node))
        TreeViewUser->editItem(node);
}

bool TFormMain::TreeViewEdited(QTreeWidgetItem *node, const QString &text)
{
    if (!node)
        return false;
    const QString typed = text.trimmed();
    // An unchanged caption, such as "收件箱(3)" committed as it was, is accepted without a rename.
    if (typed == node->text(0))
        return true;
    // For boxes the count is cut off: "Work(2)" gives "Work".
    const QString name = node->parent() ? mail::TextBeforeParen(typed).trimmed() : typed;
    if (!mail::IsValidFileName(name)) {
        tell(QStringLiteral("帐户和邮箱名不能为空，且不能含有") + QString::fromUtf16(mail::kInvalidFileNameChars));
        return false;
    }
    const bool renamed = node->parent() ? renameBox(node, name) : renameAccount(node, name);
    // The user ini is saved after either kind of rename.
    if (renamed)
        m_state.SaveUserIni();
    return renamed;
}

void TFormMain::setNodePaths(QTreeWidgetItem *node, const QString &path)
{
    node->setData(0, PathRole, path);
    for (int i = 0; i < node->childCount(); ++i)
        setNodePaths(node->child(i), path + kSep + nodeName(node->child(i)));
}

bool TFormMain::renameBox(QTreeWidgetItem *node, const QString &name)
{
    if (hasSiblingNamed(node, name)) {
        tell(QStringLiteral("已存在邮箱:") + name);
        return false;
    }
    const QString oldPath = NodeBoxPath(node);
    const QString newPath = NodeBoxPath(node->parent()) + kSep + name;
    // The sibling check ignores case, so "work" to "Work" passes it and still moves the folder,
    // while an identical name moves nothing.
    if (name == nodeName(node))
        return true;
    // The folder moves with its mail, or nothing changes.
    if (!m_state.Boxes->RenameFolder(oldPath, newPath)) {
        tell(QStringLiteral("邮箱的文件夹无法改名：") + mail::TMailBox::FolderOf(m_state.MailRoot, oldPath));
        return false;
    }
    const QString caption = node->text(0);
    const qsizetype paren = caption.lastIndexOf(u'(');
    // The old count suffix is kept, at most 30 characters from '(', so "Work(5)" becomes
    // "Home(5)"; a caption without one gets "(0)".
    node->setText(0, name + (paren >= 0 ? caption.mid(paren, 30) : QStringLiteral("(0)")));
    setNodePaths(node, newPath);
    // A current path inside the renamed box follows it.
    if (CurrentBoxPath == oldPath || CurrentBoxPath.startsWith(oldPath + kSep))
        CurrentBoxPath = newPath + CurrentBoxPath.mid(oldPath.size());
    return true;
}

bool TFormMain::renameAccount(QTreeWidgetItem *node, const QString &name)
{
    if (hasSiblingNamed(node, name)) {
        tell(QStringLiteral("已存在帐户:") + name);
        return false;
    }
    const QString old = NodeBoxPath(node);
    // The account dialog's rename: workers of the account stop, the folder
    // moves first, then every key of the section.
    m_state.Transfers->StopAll(old);
    QString why;
    // If the rename is refused, the reason is shown and nothing else changes.
    if (!TFormUser::RenameAccount(m_state, old, name, &why)) {
        tell(why);
        return false;
    }
    m_state.Boxes->RenameFolder(old, name);
    node->setText(0, name);
    setNodePaths(node, name);
    if (m_state.CurrentAccount == old)
        m_state.CurrentAccount = name;
    // The current path follows the selected node's new path; for the account node itself it is the
    // inbox.
    CurrentBoxPath = NodeBoxPath(selectedNode());
    if (selectedNode() == node)
        CurrentBoxPath = name + kSep + kInbox;
    return true;
}

void TFormMain::DeleteBox()
{
    QTreeWidgetItem *node = selectedNode();
    // Accounts and standard boxes are not deleted here.
    if (!node || !node->parent() || IsStandardBoxNode(node))
        return;
    const QString path = NodeBoxPath(node);
    if (ui::dialogs().messageBox(this, QStringLiteral("提示"),
                                 QStringLiteral("确定要删除邮箱\"") + path + QStringLiteral("\"及其中的所有邮件吗？"),
                                 ui::DialogService::OkCancel)
        != ui::DialogService::Ok)
        return;
    EndSearchBeforeRemoving();
    // The list lets go of the box, or of a box under it, before the box is deleted.
    if (CurrentBox && (CurrentBox->path() == path || CurrentBox->path().startsWith(path + kSep)))
        ShowBox(QString());
    m_state.Boxes->DeleteBox(path);
    delete node;
}

void TFormMain::EmptyRecycleBin()
{
    const QString account = m_state.CurrentAccount;
    if (account.isEmpty())
        return;
    if (ui::dialogs().messageBox(this, QStringLiteral("提示"),
                                 QStringLiteral("确定要删除 ") + account
                                     + QStringLiteral("\\垃圾箱 中的邮件和服务器上的备份吗？"),
                                 ui::DialogService::OkCancel)
        != ui::DialogService::Ok)
        return;
    EndSearchBeforeRemoving();
    mail::TMailBox *box = m_state.Boxes->GetBox(account + kSep + kRecycle);
    QString uids;
    // The UIDs of the bin's messages, one per line, go to a receive run that deletes those
    // messages from the server.
    for (qsizetype i = 0; i < box->count(); ++i)
        uids += box->MessageAt(i)->uid() + u'\n';
    if (!uids.trimmed().isEmpty())
        m_state.Transfers->StartReceive(this, account, ReceiveMode::DeleteListed, nullptr, {}, uids, true);
    // The local messages go right after that run is started, and the node's count is updated.
    box->DeleteAll();
    UpdateBoxCount(box);
    if (CurrentBox == box) {
        ShowBox(QString());
    }
}

void TFormMain::PreparePopup(QTreeWidgetItem *node)
{
    for (QAction *a : PopupMenuAccount->actions())
        a->setEnabled(node != nullptr);
    // A new account can be made from anywhere, even from empty space.
    action("NNewAccount")->setEnabled(true);
    const bool userBox = node && node->parent() && !IsStandardBoxNode(node);
    action("NDeleteBox")->setEnabled(userBox);
    action("NRenBox")->setEnabled(userBox);
    // The test uses the caption, so any node whose caption starts with "垃圾箱" qualifies.
    action("NClearRecycl")->setEnabled(node && node->text(0).startsWith(kRecycle));
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    // Delete on a box node deletes the box; on an account node it deletes the account.
    if (watched == TreeViewUser && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && selectedNode()) {
        // While a caption is edited the keys go to the editor, not the tree.
        if (selectedNode()->parent())
            DeleteBox();
        else
            DeleteAccount();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    TransferManager &transfers = *m_state.Transfers;
    const QList<TPopThread *> workers = transfers.receiveWorkers();
    // While receive workers run, each one's progress window is shown and closed, newest first, and
    // the window stays open; the user has to close it again.
    if (!workers.isEmpty()) {
        for (auto it = workers.rbegin(); it != workers.rend(); ++it) {
            transfers.ShowProgress(*it);
            (*it)->ProgressWindow->ButtonCloseClick();
        }
        tell(QStringLiteral("正在收取邮件，请稍后再关闭。"));
        event->ignore();
        return;
    }
    // Everything is saved before the window is destroyed.
    m_state.SaveAll();
    event->accept();
}

qintptr TFormMain::windowMessage(quint32 msg, quintptr, qintptr)
{
    // Other messages are ignored and answered with 0.
    if (msg == win::WM_SHAREDCOMPOSE)
        ComposeRequest::HandleSharedCompose();
    return 0;
}

void TFormMain::OnNewMail(const QString &boxPath, int count)
{
    mail::TMailBox *box = m_state.Boxes->GetBox(boxPath);
    // A count of zero or less changes nothing.
    if (count <= 0)
        return;
    if (box == CurrentBox)
        ShowBox(CurrentBoxPath);
    if (QTreeWidgetItem *account = FindAccountNode(boxPath); account && account->childCount() > 0)
        RefreshNodeCounts(account->child(0));
    TrayIcon->setHint(boxPath + QStringLiteral(" 收到 ") + QString::number(count) + QStringLiteral(" 封新邮件"));
    TrayIcon->StartBlinking();
    // The box's index is saved as soon as new mail arrives.
    box->SaveIndex();
    showNotice(TrayIcon->hint());
}

void TFormMain::OnBoxesChanged(const QString &first, const QString &second)
{
    mail::TMailBox *a = m_state.Boxes->GetBox(first);
    // The second path is optional; an empty one means only one box changed.
    mail::TMailBox *b = second.isEmpty() ? nullptr : m_state.Boxes->GetBox(second);
    if (CurrentBox && (CurrentBox == a || CurrentBox == b))
        ShowBox(CurrentBoxPath);
    UpdateBoxCount(a);
    UpdateBoxCount(b);
    // The frequent contacts are refilled.
    m_state.AddressBook->FillFrequentList(ListBoxFrequAddr);
}

void TFormMain::OnReceiveError(int code, const QString &text)
{
    // Codes -1 to -5 each have a notice; any other code is ignored.
    switch (code) {
    case -5:
        showNotice(QStringLiteral("邮件过大，已留在服务器上:\r\n") + text);
        break;
    case -4:
        showNotice(QStringLiteral("收到病毒邮件，已删除:\r\n") + text);
        break;
    case -3:
        showNotice(text + QStringLiteral(" 收邮件时等待数据超时,可能是网络或服务器忙"));
        break;
    case -2:
        showNotice(text + QStringLiteral(" 收邮件密码错误或超时"));
        break;
    case -1:
        showNotice(text + QStringLiteral(" 收邮件时出错"));
        break;
    default:
        break;
    }
}
