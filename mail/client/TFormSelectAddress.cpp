/*
 * Builds the recipient picker around the address book held by MailModuleState. The group tree
 * drives the contents list through currentItemChanged, and the add buttons and their menu twins,
 * tagged 1 to 3, feed MenuItemToClick, which fills the To, Cc or Bcc list box. The boxes are
 * seeded from the public To, Cc and Bcc strings on the first show and joined back into them by
 * BitBtn_OKClick. An event filter records whether the tree or the list had the focus last and
 * removes selected box lines on Delete. The group mode is set up in showEvent, so it takes effect
 * only once the dialog is shown.
 */
#include "mail/client/TFormSelectAddress.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "mail/client/AddressGroups.h"
#include "mail/client/MailModuleState.h"
#include "mail/engine/RecipientList.h"
#include "mail/engine/TextFunctions.h"

namespace {

// Null when there is no module state or it holds no address book; callers then skip the steps that
// need the book.
mail::TAddrList *addressBook()
{
    MailModuleState *state = MailModuleState::instance();
    return state ? state->AddressBook.get() : nullptr;
}

// Several lines can be selected at once, so a single Delete key press (see eventFilter) removes
// all of them.
QListWidget *recipientBox(const char *name, QWidget *parent)
{
    auto *box = new QListWidget(parent);
    box->setObjectName(QLatin1String(name));
    box->setSelectionMode(QAbstractItemView::ExtendedSelection);
    box->setToolTip(QStringLiteral("按Delete键可删除"));
    return box;
}

} // namespace

TFormSelectAddress::TFormSelectAddress(QWidget *owner, Mode mode)
    : TMailDialog(owner, "FormSelectAddress", QStringLiteral("选择收件地址")), TreeView(new QTreeWidget(this)),
      ListView(new QTreeWidget(this)), ListBoxTo(recipientBox("ListBoxTo", this)),
      ListBoxCc(recipientBox("ListBoxCc", this)), ListBoxBcc(recipientBox("ListBoxBcc", this)), m_mode(mode),
      m_menu(new QMenu(this))
{
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setAutoExpandDelay(0);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("电子信箱")});
    ListView->setColumnWidth(0, 120);
    ListView->setColumnWidth(1, 170);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setToolTip(QStringLiteral("请点右键"));

    // Indexed by tag minus one: the object names and the caption of the button and of the menu
    // item that add to To, Cc and Bcc.
    const struct
    {
        const char *button, *menuItem;
        const char16_t *caption;
    } adders[] = {{"BitBtn1", "MenuItemTo", u"添加到收件人"},
                  {"BitBtn2", "MenuItemCc", u"添加到抄送"},
                  {"BitBtn3", "MenuItemBcc", u"添加到暗送"}};
    auto *grid = new QGridLayout(this);
    grid->addWidget(TreeView, 0, 0, 4, 1);
    grid->addWidget(ListView, 0, 1, 4, 1);
    QListWidget *boxes[] = {ListBoxTo, ListBoxCc, ListBoxBcc};
    // Tags start at 1 to match box(): tag 1 goes to grid row 0 and ListBoxTo, tag 2 to row 1 and
    // ListBoxCc, tag 3 to row 2 and ListBoxBcc. The button and the menu entry call the same
    // handler.
    for (int tag = 1; tag <= 3; ++tag) {
        const auto &adder = adders[tag - 1];
        auto *button = new QPushButton(QString::fromUtf16(adder.caption), this);
        button->setObjectName(QLatin1String(adder.button));
        connect(button, &QPushButton::clicked, this, [this, tag] { MenuItemToClick(tag); });
        QAction *item = m_menu->addAction(QString::fromUtf16(adder.caption), this, [this, tag] { MenuItemToClick(tag); });
        item->setObjectName(QLatin1String(adder.menuItem));
        grid->addWidget(button, tag - 1, 2);
        // Collected so that the group mode can hide every add button and recipient box in one
        // loop.
        m_recipientSide << button << boxes[tag - 1];
        grid->addWidget(boxes[tag - 1], tag - 1, 3);
        // The filter on each box is what makes Delete remove its selected lines.
        boxes[tag - 1]->installEventFilter(this);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn_OK = addOkCancel(buttons, "BitBtn_OK", "BitBtn_Cancel");
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    TreeView->setMaximumWidth(160); // the group mode lets it fill the window
    connect(BitBtn_OK, &QPushButton::clicked, this, &TFormSelectAddress::BitBtn_OKClick);

    // Both views are filtered so that their FocusIn events set m_listHadFocus; the shared menu
    // pops up at the click point of whichever view asked for it.
    for (QTreeWidget *view : {TreeView, ListView}) {
        view->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { m_menu->popup(view->viewport()->mapToGlobal(at)); });
    }
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { treeChanged(node); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { listDoubleClicked(item); });

    // Without an address book the tree stays empty and no group is selected at start.
    if (mail::TAddrList *book = addressBook())
        addrbook::BuildGroupTree(TreeView, *book);
    // Making the first node current fires currentItemChanged, which fills the list and sets
    // m_groupPath before the user clicks anything.
    if (TreeView->topLevelItemCount() > 0)
        TreeView->setCurrentItem(TreeView->topLevelItem(0));
    resize(575, 399);
}

void TFormSelectAddress::showEvent(QShowEvent *event)
{
    TMailDialog::showEvent(event);
    // Only the first show sets up the mode; on a later show the connection and the box lines would
    // otherwise be added again.
    if (m_shown)
        return;
    m_shown = true;
    // The double-click connection is made here and only in the group mode, so only that mode
    // accepts on a double-click; SelectedGroup then returns the path of the current node.
    if (m_mode == SelectGroupMode) {
        connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
        TreeView->setContextMenuPolicy(Qt::NoContextMenu);
        ListView->hide();
        TreeView->setMaximumWidth(QWIDGETSIZE_MAX);
        for (QWidget *other : std::as_const(m_recipientSide))
            other->hide();
        resize(400, height());
        setWindowTitle(QStringLiteral("双击即可选择一个组"));
        return;
    }
    // Each preset string is split by mail::SplitRecipients, and each entry becomes one line of the
    // box for its tag.
    const QString texts[] = {To, Cc, Bcc};
    for (int tag = 1; tag <= 3; ++tag)
        for (const QString &line : mail::SplitRecipients(texts[tag - 1]))
            box(tag)->addItem(line);
}

QListWidget *TFormSelectAddress::box(int tag) const
{
    // Any tag other than 2 or 3, out-of-range ones included, maps to ListBoxTo.
    return tag == 2 ? ListBoxCc : tag == 3 ? ListBoxBcc : ListBoxTo;
}

void TFormSelectAddress::treeChanged(QTreeWidgetItem *node)
{
    // A null current item leaves both the list and the stored group path as they were.
    if (!node)
        return;
    node->setExpanded(true);
    m_groupPath = addrbook::GroupPathOfNode(node);
    if (mail::TAddrList *book = addressBook())
        addrbook::ShowGroupContents(node, ListView, *book, {mail::TAddrList::Email});
}

void TFormSelectAddress::listDoubleClicked(QTreeWidgetItem *item)
{
    const addrbook::ListItem *entry = addrbook::listItem(item);
    // Double-clicking a sub-group row moves into it by making its tree node current, which refills
    // the list in turn; contact rows do nothing here.
    if (entry && entry->isGroup())
        TreeView->setCurrentItem(entry->groupNode());
}

void TFormSelectAddress::MenuItemToClick(int tag)
{
    QStringList texts;
    // With the tree focused last, the whole current group is added by its path. With the list
    // focused last, each selected row is added: a sub-group as the group path, a dot and its
    // trimmed name, and a contact as its trimmed Email value.
    if (!m_listHadFocus) {
        texts << m_groupPath;
    } else {
        for (const addrbook::ListItem *entry : addrbook::SelectedListItems(ListView))
            texts << (entry->isGroup() ? m_groupPath + u'.' + entry->text(0).trimmed()
                                       : entry->record()->value(mail::TAddrList::Email).trimmed());
    }
    // RecipientTextOfPath turns each path or address into a box line; empty results are skipped,
    // and a line that exactly matches one already in the box is not added again.
    QListWidget *target = box(tag);
    for (const QString &text : std::as_const(texts)) {
        const QString recipient = addrbook::RecipientTextOfPath(text);
        if (!recipient.isEmpty() && target->findItems(recipient, Qt::MatchExactly).isEmpty())
            target->addItem(recipient);
    }
}

void TFormSelectAddress::BitBtn_OKClick()
{
    // The box lines are joined with commas and a trailing comma is stripped, e.g. the lines "a"
    // and "b" give "a,b".
    const auto joined = [](const QListWidget *list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return mail::StripTrailingComma(lines.join(u','));
    };
    To = joined(ListBoxTo);
    Cc = joined(ListBoxCc);
    Bcc = joined(ListBoxBcc);
    accept();
}

bool TFormSelectAddress::eventFilter(QObject *watched, QEvent *event)
{
    // FocusIn records which of the two views was used last. MenuItemToClick reads this flag
    // because clicking an add button takes the focus away from both views.
    if (event->type() == QEvent::FocusIn) {
        if (watched == TreeView)
            m_listHadFocus = false;
        else if (watched == ListView)
            m_listHadFocus = true;
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Delete on any of the three list boxes deletes that box's selected lines and consumes the
        // key; for any other watched object the event is passed on.
        if (auto *list = qobject_cast<QListWidget *>(watched)) {
            qDeleteAll(list->selectedItems());
            return true;
        }
    }
    return TMailDialog::eventFilter(watched, event);
}
