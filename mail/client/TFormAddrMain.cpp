/*
 * Implements the single address book window. Open creates it, fills the group tree from the
 * module's address book and keeps the pointer in s_instance. Making a tree node current refills
 * the list through groupChanged. Every command (new, rename, delete, drag and drop, import) writes
 * straight into book() and then refreshes the tree, the list and the status panels through
 * updateStatus. Drops on the tree's viewport are caught in eventFilter, checked by AcceptsDrop and
 * carried out by DropOn, which renames group paths in the book before it moves any nodes. The
 * destructor saves the book and sends the final count to the mail centre's panel.
 */
#include "mail/client/TFormAddrMain.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <ranges>

#include "mail/client/AddressGroups.h"
#include "mail/client/CaptionEditDelegate.h"
#include "mail/client/ComposeHook.h"
#include "mail/client/FoxmailBook.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TFormAddr.h"
#include "mail/client/TFormAddrSearch.h"
#include "mail/client/TFormAppendAddr.h"
#include "mail/client/TFormGroup.h"
#include "mail/engine/FileDialogs.h"
#include "mail/engine/LoadedLibrary.h"
#include "mail/engine/MailMessageBox.h"
#include "mail/engine/TAddrList.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ToolIcons.h"

namespace {

using mail::TAddrList;

// QPointer clears itself when the window is deleted on close, so instance() returns null until
// Open builds a new window.
QPointer<TFormAddrMain> s_instance;

// The contact columns of the list after the name.
constexpr std::initializer_list<int> ContactColumns = {TAddrList::Email, TAddrList::Mobile, TAddrList::Position};

// True only when OK was pressed; Cancel or closing the box counts as no.
bool askOk(QWidget *parent, const QString &text)
{
    return ui::dialogs().messageBox(parent, QStringLiteral("提示"), text, ui::DialogService::OkCancel)
           == ui::DialogService::Ok;
}

void tell(QWidget *parent, const QString &text)
{
    ui::dialogs().messageBox(parent, QStringLiteral("提示"), text);
}

// The count of contacts in the mail centre's status panel.
QString centreCountText(qsizetype count)
{
    return QStringLiteral("地址薄中共有 ") + QString::number(count) + QStringLiteral(" 条记录");
}

// The hourglass while a long import runs.
struct BusyCursor
{
    // The destructor restores the cursor whenever the object leaves its scope, so the hourglass
    // lasts exactly as long as the enclosing block.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The window is built and filled only on the first call, or after the previous one was closed. It
// is centred on mainForm only then, so a window the user has moved keeps its place on later calls.
TFormAddrMain *TFormAddrMain::Open(QWidget *mainForm, QLabel *statusPanel)
{
    if (!s_instance) {
        s_instance = new TFormAddrMain(statusPanel);
        s_instance->FormShow();
        if (mainForm)
            s_instance->move(mainForm->geometry().center() - s_instance->rect().center());
    }
    s_instance->show();
    s_instance->raise();
    s_instance->activateWindow();
    return s_instance;
}

TFormAddrMain *TFormAddrMain::instance()
{
    return s_instance;
}

// The constructor is private, so Open is the only way to create the window, and it keeps one at a
// time in s_instance.
TFormAddrMain::TFormAddrMain(QLabel *statusPanel)
    : QMainWindow(nullptr), TreeView(new QTreeWidget(this)), ListView(new QTreeWidget(this)),
      PopupMenuGroup(new QMenu(this)), PopupMenuAddr(new QMenu(this)), m_statusPanel(statusPanel)
{
    setObjectName(QStringLiteral("FormAddrMain"));
    setWindowTitle(QStringLiteral("地址薄"));
    // Closing deletes the window, which runs the destructor that saves the book; s_instance then
    // becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    if (MailModuleState *state = MailModuleState::instance())
        state->RegisterWindow(this);

    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setDragEnabled(true);
    TreeView->setDragDropMode(QAbstractItemView::DragDrop);
    // Names open for editing only with the platform's edit key, or with the rename command in the
    // list menu. A double click in the list opens the properties instead.
    TreeView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // When the editor ends, RenameGroupNode decides whether the typed caption is applied, and it
    // renames the matching group paths in the book.
    TreeView->setItemDelegate(new CaptionEditDelegate(
        TreeView, [this](QTreeWidgetItem *node, const QString &text) { RenameGroupNode(node, text); }));
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setHeaderLabels(
        {QStringLiteral("名称"), QStringLiteral("电子信箱"), QStringLiteral("手机"), QStringLiteral("职务")});
    ListView->setColumnWidth(0, 140);
    ListView->setColumnWidth(1, 180);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setDragEnabled(true);
    // The list can start drags but never takes drops. Every drop lands on the tree's viewport and
    // is handled in eventFilter.
    ListView->setDragDropMode(QAbstractItemView::DragOnly);
    ListView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    ListView->setItemDelegate(new CaptionEditDelegate(
        ListView, [this](QTreeWidgetItem *item, const QString &text) { RenameListItem(item, text); }));
    auto *splitter = new QSplitter(this);
    splitter->addWidget(TreeView);
    splitter->addWidget(ListView);
    // Only the list grows when the window is resized.
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    // Fixed widths for panel 0 (total count), panel 1 (shown path and row count) and panel 2 (the
    // drag hint).
    const int widths[] = {170, 350, 150};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setFixedWidth(widths[i]);
        StatusPanel[i]->setTextFormat(Qt::PlainText); // group names as imported
        statusBar()->addWidget(StatusPanel[i]);
    }
    StatusPanel[2]->setText(QStringLiteral("选中后可以拖动到其它组"));

    buildActions();
    // Every change of the current node refills the list, including the setCurrentItem calls in
    // this file. NewAddress blocks the signal while it rearranges nodes.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { groupChanged(); });
    // A click on the group already chosen brings its contents back after a
    // search filled the list with the matches.
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item == shownGroup())
            groupChanged();
    });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemProperty(); });
    for (QTreeWidget *view : {TreeView, ListView}) {
        view->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // Drag events reach the viewport, not the tree widget, so the viewport needs its own filter.
    // Key presses are filtered on the views themselves.
    TreeView->viewport()->installEventFilter(this);
    // A right click on a node makes it current first, so the menu acts on the clicked group. A
    // click on empty space keeps the current group.
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QTreeWidgetItem *node = TreeView->itemAt(at))
            TreeView->setCurrentItem(node);
        PopupMenuGroup->popup(TreeView->viewport()->mapToGlobal(at));
    });
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuAddr->popup(ListView->viewport()->mapToGlobal(at)); });
    resize(680, 440);
}

// Runs when the window is closed, because of WA_DeleteOnClose. The centre's panel is updated only
// if that label still exists, since m_statusPanel is a QPointer.
TFormAddrMain::~TFormAddrMain()
{
    if (MailModuleState *state = MailModuleState::instance(); state && state->AddressBook) {
        state->AddressBook->Save();
        state->AddressBook->FillFrequentList();
        if (m_statusPanel)
            m_statusPanel->setText(centreCountText(state->AddressBook->count()));
    }
}

void TFormAddrMain::buildActions()
{
    auto *tools = addToolBar(QStringLiteral("地址薄"));
    tools->setIconSize(QSize(24, 24));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each action is parented to the window and is connected to its handler when it is created;
    // the caller decides where it appears.
    const auto action = [this](const char *name, const QString &caption, auto handler) {
        QAction *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    const auto tool = [&](ui::ToolIcon icon, QAction *a) {
        a->setIcon(ui::toolIcon(icon));
        tools->addAction(a);
    };
    // The toolbar's send, delete and properties buttons act on the shown group when the tree has
    // keyboard focus, and on the list selection otherwise.
    const auto focusInTree = [this] { return TreeView->hasFocus(); };

    using ui::ToolIcon;
    tool(ToolIcon::NewContact, action("ToolButtonNewAddress", QStringLiteral("新建地址"), [this] { NewAddress(); }));
    tool(ToolIcon::NewGroup, action("ToolButtonNewGroup", QStringLiteral("新建组"), [this] { NewGroup(false); }));
    tool(ToolIcon::Send, action("ToolButtonSendmail", QStringLiteral("发邮件"), [this, focusInTree] {
        focusInTree() ? GroupSendMail() : ItemsSendMail();
    }));
    tool(ToolIcon::Delete, action("ToolButtonDelete", QStringLiteral("删除"), [this, focusInTree] {
        focusInTree() ? DeleteGroup() : DeleteItems();
    }));
    tool(ToolIcon::Properties, action("ToolButtonProperty", QStringLiteral("属性"), [this, focusInTree] {
        focusInTree() ? GroupProperty() : ItemProperty();
    }));
    tool(ToolIcon::Search, action("ToolButtonSearch", QStringLiteral("查找"), [this] { Search(); }));

    const auto dropDown = [&](const char *name, const QString &caption, ToolIcon icon, QList<QAction *> items) {
        auto *menu = new QMenu(this);
        menu->addActions(items);
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setIcon(ui::toolIcon(icon));
        button->setIconSize(tools->iconSize());
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        tools->addWidget(button);
    };
    // Kind 0 is tab-separated text and 1 is CSV; TFormAppendAddr receives the number as given.
    dropDown("ToolButtonImport", QStringLiteral("导入"), ToolIcon::Import,
             {action("NImportTXT", QStringLiteral("文本文件(制表符分隔)(*.txt)"), [this] { ImportDelimited(0); }),
              action("MenuItemImportCSV", QStringLiteral("CSV格式文件"), [this] { ImportDelimited(1); }),
              action("NImportFoxmail", QStringLiteral("Foxmai l地址薄"), [this] { ImportFoxmail(); }),
              action("NImportMSOutLook", QStringLiteral("MS OutLook 通讯薄"), [this] { ImportOutlook(); })});
    dropDown("ToolButtonExport", QStringLiteral("导出"), ToolIcon::Export,
             {action("MenuItemExportTxt", QStringLiteral("文本文件(制表符分隔)(*.txt)"), [this] { Export(false); }),
              action("MenuItemExportCSV", QStringLiteral("CSV格式文件"), [this] { Export(true); })});

    PopupMenuGroup->addAction(action("NNewAddr", QStringLiteral("新建地址"), [this] { NewAddress(); }));
    PopupMenuGroup->addAction(action("NNewGroup", QStringLiteral("新建组"), [this] { NewGroup(false); }));
    PopupMenuGroup->addAction(action("NNewChildGroup", QStringLiteral("新建子组"), [this] { NewGroup(true); }));
    PopupMenuGroup->addAction(action("NGroupSendMail", QStringLiteral("发邮件"), [this] { GroupSendMail(); }));
    PopupMenuGroup->addAction(action("NSendMsg", QStringLiteral("发短信"), [] {}));
    PopupMenuGroup->addAction(action("NGroupDelete", QStringLiteral("删除"), [this] { DeleteGroup(); }));
    PopupMenuGroup->addAction(action("NGroupProperty", QStringLiteral("属性"), [this] { GroupProperty(); }));

    PopupMenuAddr->addAction(action("MenuItem1", QStringLiteral("新建地址"), [this] { NewAddress(); }));
    PopupMenuAddr->addAction(action("MenuItemAddrSendmail", QStringLiteral("发邮件"), [this] { ItemsSendMail(); }));
    PopupMenuAddr->addAction(action("MenuItem4", QStringLiteral("发短信"), [] {}));
    PopupMenuAddr->addAction(action("MenuItemAddrDelete", QStringLiteral("删除"), [this] { DeleteItems(); }));
    // Opens the same in-place editor as the edit key on column 0, so RenameListItem applies the
    // result.
    PopupMenuAddr->addAction(action("NReName", QStringLiteral("改名"), [this] {
        if (QTreeWidgetItem *item = ListView->currentItem())
            ListView->editItem(item, 0);
    }));
    PopupMenuAddr->addAction(action("MenuItemAddrProperty", QStringLiteral("属性"), [this] { ItemProperty(); }));
}

// Every caller relies on MailModuleState::instance() and its AddressBook being set while the
// window exists.
mail::TAddrList &TFormAddrMain::book() const
{
    return *MailModuleState::instance()->AddressBook;
}

// The list normally shows this node's contents. After Search it holds the matches instead, while
// this node stays current.
QTreeWidgetItem *TFormAddrMain::shownGroup() const
{
    return TreeView->currentItem();
}

QString TFormAddrMain::shownPath() const
{
    return addrbook::GroupPathOfNode(shownGroup());
}

QString TFormAddrMain::parentPath() const
{
    return addrbook::ParentPathOfNode(shownGroup());
}

// Also runs after every import, to rebuild the tree from the book.
void TFormAddrMain::FormShow()
{
    addrbook::BuildGroupTree(TreeView, book());
    if (TreeView->topLevelItemCount() > 0) {
        // If the first node is already current, setCurrentItem would emit no change, so the list
        // is filled directly.
        if (TreeView->currentItem() == TreeView->topLevelItem(0))
            groupChanged();
        else
            TreeView->setCurrentItem(TreeView->topLevelItem(0));
    }
    // BuildGroupTree creates fresh nodes, so the personal group's lock must be applied again after
    // every rebuild.
    lockPersonalGroup();
    updateStatus();
}

// Only top-level nodes are checked, so a subgroup with that name stays editable. Removing
// ItemIsEditable keeps the edit key from opening an editor, and RenameGroupNode also refuses the
// name.
void TFormAddrMain::lockPersonalGroup()
{
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        if (TreeView->topLevelItem(i)->text(0) == TAddrList::DefaultGroup)
            TreeView->topLevelItem(i)->setFlags(TreeView->topLevelItem(i)->flags() & ~Qt::ItemIsEditable);
}

void TFormAddrMain::groupChanged()
{
    addrbook::ShowGroupContents(shownGroup(), ListView, book(), ContactColumns);
    updateStatus();
}

void TFormAddrMain::updateStatus()
{
    // Panel 0 counts the contacts in the whole book. Panel 1 counts the list's rows, subgroups
    // included: for example, a shown group A with two contacts and one subgroup reads "A 中共有 3 项".
    StatusPanel[0]->setText(QStringLiteral("共 ") + QString::number(book().count()) + QStringLiteral(" 条记录"));
    // The mail centre's count follows every change made here, not only the
    // window's closing.
    if (m_statusPanel)
        m_statusPanel->setText(centreCountText(book().count()));
    StatusPanel[1]->setText(shownPath() + QStringLiteral(" 中共有 ") + QString::number(ListView->topLevelItemCount())
                            + QStringLiteral(" 项"));
}

void TFormAddrMain::NewAddress()
{
    // With no group chosen (an empty book) the contact goes to the top
    // level: the personal group, as a contact without a group is read.
    QTreeWidgetItem *shown = shownGroup();
    mail::AddrRecord record;
    TFormAddr card(this, QStringLiteral("NEW"), &record);
    card.EditGroup->setText(shown ? shownPath() : QString());
    if (card.exec() != QDialog::Accepted)
        return;
    // An absent field reads as empty, so a record too short to hold the group field is grown to
    // Group + 1 fields before the index write.
    if (record.value(TAddrList::Group).trimmed().isEmpty()) {
        record.resize(std::max<qsizetype>(record.size(), TAddrList::Group + 1));
        record[TAddrList::Group] = TAddrList::DefaultGroup;
    }
    // The card may name other groups than the shown one, and a contact of
    // the same name and group is replaced (its list row with it): the tree
    // gains the new groups and the list is read again from the book.
    const mail::AddrRecord *added = book().AddRecord(std::move(record));
    QTreeWidgetItem *first = nullptr;
    {
        // Sorting takes the nodes out and puts them back, which would show
        // no group meanwhile: the group shown is chosen again afterwards.
        const QSignalBlocker quiet(TreeView);
        bool grown = false;
        // The group field may name several paths separated by ';': for example, "A;B" yields A and
        // B, each looked up and created if missing. first keeps the node of the first path, and it
        // is chosen when no group was shown.
        for (const QString &path : added->value(TAddrList::Group).split(u';', Qt::SkipEmptyParts)) {
            QTreeWidgetItem *node = addrbook::FindGroupNode(TreeView, path.trimmed());
            if (!node) {
                node = addrbook::FindOrAddGroupNode(TreeView, path);
                grown = true;
            }
            first = first ? first : node;
        }
        // Sorting and relocking happen only when a node was actually created.
        if (grown) {
            addrbook::SortGroupTree(TreeView);
            lockPersonalGroup();
        }
        // The blocker still suppresses this change, so groupChanged below refills the list
        // explicitly, even when the same group stays current.
        TreeView->setCurrentItem(shown ? shown : first);
    }
    groupChanged();
}

void TFormAddrMain::NewGroup(bool child)
{
    QTreeWidgetItem *shown = shownGroup();
    // A child group needs a parent. A sibling group gets the parent's path for the dialog and is
    // placed under the shown node's parent, or at the top level.
    if (!shown && child)
        return;
    // Without a chosen group (an empty book) the group is made at the top.
    TFormGroup dialog(this, child ? TFormGroup::NewChildGroup : TFormGroup::NewGroup, shown,
                      child ? shownPath() : parentPath());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTreeWidgetItem *node = addrbook::AddGroupNode(TreeView, child ? shown : shown ? shown->parent() : nullptr,
                                                   dialog.EditGroupName->text());
    // Making the new node current refills the list through currentItemChanged.
    TreeView->setCurrentItem(node);
}

void TFormAddrMain::GroupProperty()
{
    QTreeWidgetItem *shown = shownGroup();
    if (!shown)
        return;
    // The dialog receives the edit mode, the node, its parent path and its current name. On OK
    // only the caption changes, and the list and counts are refreshed.
    TFormGroup dialog(this, TFormGroup::Edit, shown, parentPath(), shown->text(0));
    if (dialog.exec() != QDialog::Accepted)
        return;
    shown->setText(0, dialog.EditGroupName->text());
    groupChanged();
}

// A subgroup row opens by making its tree node current, which refills the list with that subgroup.
void TFormAddrMain::ItemProperty()
{
    addrbook::ListItem *item = addrbook::listItem(ListView->currentItem());
    if (!item)
        return;
    if (item->isGroup()) {
        TreeView->setCurrentItem(item->groupNode());
        return;
    }
    // The card edits the book's own record through the pointer, so on OK only the row is redrawn
    // and the book is marked changed.
    TFormAddr card(this, QStringLiteral("EDIT"), item->record());
    if (card.exec() != QDialog::Accepted)
        return;
    item->refresh();
    book().setDirty();
}

// Paths join group names with '.', as DropOn builds them, and a contact's group field separates
// paths with ';', so neither character may appear in a name. An empty result means the name is
// accepted.
QString TFormAddrMain::groupNameRefusal(const QTreeWidgetItem *node, const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("组名中不能为空");
    if (name.contains(u';') || name.contains(u'.'))
        return QStringLiteral("组名中不能含有字符;.");
    if (addrbook::HasSiblingNamed(node, name))
        return QStringLiteral("已存在此组,请另取新名");
    return {};
}

void TFormAddrMain::RenameGroupNode(QTreeWidgetItem *node, const QString &typed)
{
    const QString name = typed.trimmed();
    // Ending the editor without changing the trimmed text writes nothing.
    if (!node || name == node->text(0))
        return;
    // The top-level personal group is never renamed, even if an editor was somehow opened on it.
    if (!node->parent() && node->text(0) == TAddrList::DefaultGroup)
        return;
    if (const QString refusal = groupNameRefusal(node, name); !refusal.isEmpty()) {
        tell(this, refusal);
        return;
    }
    const QString oldPath = addrbook::GroupPathOfNode(node);
    // The book is renamed before the caption changes, because both paths are read from the node
    // while it still has its old name and its parent.
    book().RenameGroup(oldPath, addrbook::JoinPath(addrbook::ParentPathOfNode(node), name));
    node->setText(0, name);
    // Panel 1 shows the shown path, so only a rename of the shown group needs a refresh.
    if (node == shownGroup())
        updateStatus();
}

// Rows are either subgroups or contacts. The empty check comes first because contacts never reach
// groupNameRefusal.
void TFormAddrMain::RenameListItem(QTreeWidgetItem *item, const QString &typed)
{
    addrbook::ListItem *entry = addrbook::listItem(item);
    const QString name = typed.trimmed();
    if (!entry || name == entry->text(0))
        return;
    if (name.isEmpty()) {
        tell(this, QStringLiteral("名称不能为空"));
        return;
    }
    if (entry->isGroup()) {
        if (const QString refusal = groupNameRefusal(entry->groupNode(), name); !refusal.isEmpty()) {
            tell(this, refusal);
            return;
        }
        // The book, the tree node and the list row all take the new name, so the tree and the list
        // stay in step.
        book().RenameGroup(addrbook::JoinPath(shownPath(), entry->text(0)), addrbook::JoinPath(shownPath(), name));
        entry->groupNode()->setText(0, name);
    } else {
        (*entry->record())[TAddrList::Name] = name;
        book().setDirty();
    }
    entry->setText(0, name);
}

void TFormAddrMain::DeleteItems()
{
    const QList<QTreeWidgetItem *> selected = ListView->selectedItems();
    if (selected.isEmpty())
        return;
    // first starts at the row count, so any selected row lies below it and the loop finds the
    // topmost one by position, not by order of selection. For example, rows 2 and 5 selected, with
    // row 2 named X, ask "你确认要删除X等2项?".
    int first = ListView->topLevelItemCount();
    QString firstCaption;
    for (QTreeWidgetItem *item : selected)
        if (const int index = ListView->indexOfTopLevelItem(item); index < first) {
            first = index;
            firstCaption = item->text(0);
        }
    QString question = QStringLiteral("你确认要删除") + firstCaption;
    question += selected.size() == 1 ? QStringLiteral("?")
                                     : u'等' + QString::number(selected.size()) + QStringLiteral("项?");
    if (!askOk(this, question))
        return;
    // The path is read once before any deletion, because deleting rows does not change the shown
    // group.
    const QString path = shownPath();
    const QList<addrbook::ListItem *> items = addrbook::SelectedListItems(ListView);
    // Each row is removed from the book first, then its subgroup node if it is a group, and then
    // the row itself.
    for (addrbook::ListItem *item : items | std::views::reverse) {
        if (item->isGroup()) {
            book().DeleteGroup(addrbook::JoinPath(path, item->text(0)));
            delete item->groupNode();
        } else {
            book().DeleteRecord(item->record());
        }
        delete item;
    }
    // The row now at the topmost deleted position becomes current, or the last row if the list got
    // shorter. For example, with 6 rows and rows 4 and 5 deleted, first is 4 and the count is 4,
    // so row 3 is chosen.
    if (const int count = ListView->topLevelItemCount(); count > 0)
        ListView->setCurrentItem(ListView->topLevelItem(std::min(first, count - 1)));
    updateStatus();
}

void TFormAddrMain::DeleteGroup()
{
    QTreeWidgetItem *shown = shownGroup();
    if (!shown)
        return;
    // Only the caption is compared, so a group of that name is refused at any depth.
    if (shown->text(0) == TAddrList::DefaultGroup) {
        tell(this, QStringLiteral("不能删除个人地址薄"));
        return;
    }
    if (!askOk(this, QStringLiteral("你确认要删除组 [") + shown->text(0) + QStringLiteral("]?")))
        return;
    // The path is taken before the node is deleted, since the path is built from the node.
    book().DeleteGroup(shownPath());
    delete shown; // the tree selects another group, which refills the list
    // With the last node gone no other group is chosen, so the list is cleared and the counts
    // updated here.
    if (TreeView->topLevelItemCount() == 0) {
        ListView->clear();
        updateStatus();
    }
}

void TFormAddrMain::compose(const QString &recipients)
{
    // A set ComposeHook receives the recipient text instead of a new compose window being opened.
    if (ComposeHook)
        ComposeHook(recipients);
    else
        OpenCompose(ComposeNew, nullptr, {}, recipients, {});
}

void TFormAddrMain::GroupSendMail()
{
    if (shownGroup())
        compose(addrbook::RecipientTextOfPath(shownPath()));
}

// Subgroup rows add their full group path and contacts add their e-mail, joined with ';'. For
// example, subgroup B under A and contact x@y give A's path joined with B, then ";x@y". Nothing is
// composed when nothing is selected.
void TFormAddrMain::ItemsSendMail()
{
    QStringList recipients;
    for (const addrbook::ListItem *item : addrbook::SelectedListItems(ListView))
        recipients << (item->isGroup() ? addrbook::JoinPath(shownPath(), item->text(0))
                                       : item->record()->value(TAddrList::Email));
    if (!recipients.isEmpty())
        compose(recipients.join(u';'));
}

void TFormAddrMain::Search()
{
    TFormAddrSearch dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog has already trimmed all four entries and lower-cased name and e-mail, so lowering
    // the record's fields makes those two matches ignore case. Mobile and QQ match case exactly as
    // typed. An empty entry matches every record, so four empty entries list the whole book.
    const QString name = dialog.EditName->text();
    const QString email = dialog.EditEmail->text();
    const QString mobile = dialog.EditHandset->text();
    const QString qq = dialog.EditOICQ->text();
    ListView->clear();
    QList<QTreeWidgetItem *> found;
    for (qsizetype i = 0; i < book().count(); ++i) {
        mail::AddrRecord *record = book().record(i);
        if ((name.isEmpty() || record->value(TAddrList::Name).toLower().contains(name))
            && (email.isEmpty() || record->value(TAddrList::Email).toLower().contains(email))
            && (mobile.isEmpty() || record->value(TAddrList::Mobile).contains(mobile))
            && (qq.isEmpty() || record->value(TAddrList::QQ).contains(qq)))
            found << new addrbook::ListItem(record, ContactColumns);
    }
    ListView->addTopLevelItems(found);
}

// Nothing happens when the file cannot be loaded. After an accepted preview, FormShow rebuilds the
// tree and list from the book.
void TFormAddrMain::ImportDelimited(int kind)
{
    TFormAppendAddr preview(this, kind);
    if (!preview.LoadImportFile())
        return;
    if (preview.exec() == QDialog::Accepted)
        FormShow();
}

void TFormAddrMain::ImportFoxmail()
{
    // An empty folder means none was found; a message is shown and the import ends.
    const QString folder = foxmail::GetFoxmailFolder();
    if (folder.isEmpty()) {
        mail::ShowMailMessage(QApplication::applicationDisplayName(), QStringLiteral("没有找到Foxmail的安装目录"));
        return;
    }
    {
        // The busy cursor covers only the reading. The tree is then rebuilt and the book saved at
        // once, rather than on close.
        BusyCursor busy;
        foxmail::ImportFoxmailAddressBook(book(), folder);
    }
    FormShow();
    book().Save();
}

void TFormAddrMain::ImportOutlook()
{
    // The reader of the Windows address book is a Windows library; where it
    // cannot be loaded its message has been shown and nothing is imported.
    const mail::LoadedLibrary reader = mail::LoadLibraryChecked(QStringLiteral("readWAB.dll"));
    if (!reader.isLoaded())
        return;
    FormShow();
    book().Save();
}

void TFormAddrMain::Export(bool csv)
{
    // path starts as the suggested file name, and after a successful choice it holds the chosen
    // file. Plain text is written by SaveToFile.
    QString path = csv ? QStringLiteral("地址薄.csv") : QStringLiteral("地址薄.txt");
    if (!mail::ChooseSaveFile(this, {}, path))
        return;
    const bool written = csv ? book().ExportCsv(path) : book().SaveToFile(path);
    if (!written)
        tell(this, QStringLiteral("无法写入文件:") + path);
}

// Refused when no node is under the cursor, when the target is the shown group itself, or when the
// drag comes from outside the two views. A tree drag is taken to move the shown group.
bool TFormAddrMain::AcceptsDrop(QTreeWidgetItem *target, QObject *source) const
{
    if (!target || target == shownGroup() || (source != TreeView && source != ListView))
        return false;
    // A group cannot move into itself or below itself.
    const auto isBelow = [target](const QTreeWidgetItem *group) {
        for (const QTreeWidgetItem *node = target; node; node = node->parent())
            if (node == group)
                return true;
        return false;
    };
    if (source == TreeView)
        return !isBelow(shownGroup());
    const QList<addrbook::ListItem *> items = addrbook::SelectedListItems(ListView);
    return std::none_of(items.begin(), items.end(),
                        [&](const addrbook::ListItem *item) { return item->isGroup() && isBelow(item->groupNode()); });
}

void TFormAddrMain::reparent(QTreeWidgetItem *node, QTreeWidgetItem *target)
{
    QTreeWidgetItem *parent = node->parent();
    // Taking the node keeps its whole subtree attached. A top-level node needs its tree widget,
    // because it has no parent item.
    QTreeWidgetItem *taken = parent ? parent->takeChild(parent->indexOfChild(node))
                                    : node->treeWidget()->takeTopLevelItem(node->treeWidget()->indexOfTopLevelItem(node));
    target->addChild(taken);
}

void TFormAddrMain::DropOn(QTreeWidgetItem *target, QObject *source)
{
    if (!AcceptsDrop(target, source))
        return;
    // The tree drag renames the shown group's path to the target path, '.', and its name: dragging
    // B onto A gives A's path followed by ".B". It then moves the node and keeps it current.
    const QString targetPath = addrbook::GroupPathOfNode(target);
    if (source == TreeView) {
        QTreeWidgetItem *shown = shownGroup();
        book().RenameGroup(shownPath(), targetPath + u'.' + shown->text(0));
        reparent(shown, target);
        TreeView->setCurrentItem(shown);
        groupChanged();
        return;
    }
    const QString path = shownPath();
    const QList<addrbook::ListItem *> items = addrbook::SelectedListItems(ListView);
    for (addrbook::ListItem *item : items | std::views::reverse) {
        if (item->isGroup()) {
            book().RenameGroup(addrbook::JoinPath(path, item->text(0)), targetPath + u'.' + item->text(0));
            reparent(item->groupNode(), target);
        } else {
            (*item->record())[TAddrList::Group] = targetPath;
            book().setDirty();
        }
        // Moved rows no longer belong to the shown group, so they leave the list.
        delete item;
    }
    updateStatus();
}

bool TFormAddrMain::eventFilter(QObject *watched, QEvent *event)
{
    // Enter and move events are answered for each position, so the cursor shows whether the node
    // under it accepts. Returning true keeps the tree's own drag handling from running.
    if (watched == TreeView->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            const bool ok = AcceptsDrop(TreeView->itemAt(drag->position().toPoint()), drag->source());
            ok ? drag->acceptProposedAction() : drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            QObject *source = drop->source();
            DropOn(TreeView->itemAt(drop->position().toPoint()), source);
            drop->setDropAction(Qt::IgnoreAction); // the views must not move rows themselves
            drop->accept();
            return true;
        }
        default:
            break;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // While a name is edited the keys go to its editor, not to the views.
        if (key->key() == Qt::Key_Delete) {
            if (watched == TreeView)
                DeleteGroup();
            else if (watched == ListView && !ListView->selectedItems().isEmpty())
                DeleteItems();
            return true;
        }
        // Only Ctrl alone selects all; any extra modifier passes on.
        if (watched == ListView && key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            ListView->selectAll();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormAddrMain::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window, which deletes it and saves the book.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
