/*
 * Builds the group dialog, in which contacts move between a member list and a non-member list
 * until OK writes their group fields. showEvent fills both lists once from the address book and
 * notes which records started as members in m_membersAtStart. The buttons and double-clicks only
 * move list items, and ButtonOkClick compares each list against that set to pick which records to
 * change. A focus filter keeps the last focused list for ButtonPropertyClick, while ButtonNewClick
 * adds a new contact to the book and straight into the member list.
 */
#include "mail/client/TFormGroup.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mail/client/AddressGroups.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TFormAddr.h"
#include "platform/ui/DialogService.h"

namespace {

using mail::TAddrList;

// Both lists share this setup: a name column and an e-mail column, several rows selectable,
// nothing editable in place.
QTreeWidget *memberList(const char *name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("电子信箱")});
    list->setColumnWidth(0, 80);
    list->setColumnWidth(1, 180);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QGroupBox *framed(const QString &title, QWidget *content, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

} // namespace

TFormGroup::TFormGroup(QWidget *owner, Mode mode, QTreeWidgetItem *node, const QString &caption, const QString &name)
    : TMailDialog(owner, "FormGroup", caption), EditGroupName(new QLineEdit(name, this)),
      ListViewMember(memberList("ListViewMember", this)), ListViewNotMember(memberList("ListViewNotMember", this)),
      m_mode(mode), m_node(node), m_caption(caption), m_lastFocused(ListViewMember)
{
    EditGroupName->setObjectName(QStringLiteral("EditGroupName"));
    // The caption is the parent group's path; at the top level, where there
    // is none, it says what the dialog does rather than leaving the
    // program's name there.
    if (caption.isEmpty())
        setWindowTitle(mode == Edit ? QStringLiteral("组属性") : QStringLiteral("新建组"));
    // Creates, names and connects a button; the cancel button passes QDialog::reject through the
    // same pointer-to-member type.
    const auto button = [this](const char *objectName, const QString &text, void (TFormGroup::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objectName));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    ButtonAdd = button("ButtonAdd", QStringLiteral("添加 <"), &TFormGroup::ButtonAddClick);
    ButtonDelete = button("ButtonDelete", QStringLiteral("删除 >"), &TFormGroup::ButtonDeleteClick);
    ButtonNew = button("ButtonNew", QStringLiteral("新建"), &TFormGroup::ButtonNewClick);
    ButtonProperty = button("ButtonProperty", QStringLiteral("属性"), &TFormGroup::ButtonPropertyClick);
    ButtonOk = button("ButtonOk", QStringLiteral("确定"), &TFormGroup::ButtonOkClick);
    ButtonOk->setDefault(true);
    QPushButton *cancel = button("ButtonCancel", QStringLiteral("取消"), &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("组名"), this));
    nameRow->addWidget(EditGroupName);
    layout->addLayout(nameRow);
    auto *lists = new QHBoxLayout;
    lists->addWidget(framed(QStringLiteral("成员"), ListViewMember, this));
    auto *middle = new QVBoxLayout;
    for (QPushButton *b : {ButtonAdd, ButtonDelete, ButtonNew, ButtonProperty})
        middle->addWidget(b);
    middle->addStretch();
    lists->addLayout(middle);
    GroupBoxNotMember = framed(QStringLiteral("非成员"), ListViewNotMember, this);
    // The non-member list stays hidden until the first click on "添加 <".
    GroupBoxNotMember->hide();
    lists->addWidget(GroupBoxNotMember);
    layout->addLayout(lists);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ButtonOk);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    for (QTreeWidget *list : {ListViewMember, ListViewNotMember}) {
        list->installEventFilter(this);
        // A double-click moves the item to the other list at once, without the none-selected
        // message the buttons give.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list](QTreeWidgetItem *item) {
            item->setSelected(true);
            QTreeWidget *other = list == ListViewMember ? ListViewNotMember : ListViewMember;
            other->addTopLevelItem(list->takeTopLevelItem(list->indexOfTopLevelItem(item)));
        });
    }
    resize(383, 387);
}

mail::TAddrList *TFormGroup::book() const
{
    MailModuleState *state = MailModuleState::instance();
    return state ? state->AddressBook.get() : nullptr;
}

QString TFormGroup::groupPath() const
{
    // For Edit the caption is the parent's path and the name the group's own, so the result is the
    // group's full path.
    return addrbook::JoinPath(m_caption, EditGroupName->text().trimmed());
}

void TFormGroup::showEvent(QShowEvent *event)
{
    TMailDialog::showEvent(event);
    // showEvent runs on every show; m_shown keeps the lists from being filled twice.
    if (m_shown)
        return;
    m_shown = true;
    // In Edit mode the name is fixed, and the silver background shows it.
    if (m_mode == Edit) {
        EditGroupName->setReadOnly(true);
        EditGroupName->setStyleSheet(QStringLiteral("background: silver"));
    }
    TAddrList *addresses = book();
    const QString path = groupPath();
    for (qsizetype i = 0; addresses && i < addresses->count(); ++i) {
        mail::AddrRecord *record = addresses->record(i);
        // In both new-group modes nobody starts as a member and the set stays empty, so OK gives
        // the new path to everyone moved into the member list.
        const bool member = m_mode == Edit && mail::IsInGroup(record->value(TAddrList::Group), path);
        if (member)
            m_membersAtStart.insert(record);
        (member ? ListViewMember : ListViewNotMember)
            ->addTopLevelItem(new addrbook::ListItem(record, {TAddrList::Email}));
    }
}

void TFormGroup::moveSelected(QTreeWidget *from, QTreeWidget *to, const QString &noneSelected)
{
    if (from->selectedItems().isEmpty()) {
        ui::dialogs().messageBox(this, QStringLiteral("提示"), noneSelected);
        return;
    }
    // Walking backwards means taking an item does not shift the indexes still to be visited.
    for (int i = from->topLevelItemCount() - 1; i >= 0; --i)
        if (from->topLevelItem(i)->isSelected())
            to->addTopLevelItem(from->takeTopLevelItem(i));
}

void TFormGroup::ButtonAddClick()
{
    // The first click only reveals the non-member list and widens the dialog; later clicks move
    // contacts.
    if (GroupBoxNotMember->isHidden()) {
        GroupBoxNotMember->show();
        resize(679, height());
        return;
    }
    moveSelected(ListViewNotMember, ListViewMember, QStringLiteral("请选择一个非成员"));
}

void TFormGroup::ButtonDeleteClick()
{
    moveSelected(ListViewMember, ListViewNotMember, QStringLiteral("请选择一个成员"));
}

void TFormGroup::ButtonNewClick()
{
    TAddrList *addresses = book();
    if (!addresses)
        return;
    mail::AddrRecord record;
    TFormAddr card(this, QStringLiteral("NEW"), &record);
    // The card opens with the group path already filled in.
    card.EditGroup->setText(groupPath());
    if (card.exec() != QDialog::Accepted)
        return;
    // AddRecord returns the stored record, which the list item then points to; the record is not
    // in m_membersAtStart, so OK writes the path to it too.
    ListViewMember->addTopLevelItem(new addrbook::ListItem(addresses->AddRecord(record), {TAddrList::Email}));
}

void TFormGroup::ButtonPropertyClick()
{
    // m_lastFocused starts as the member list, so before any focus change this edits the current
    // member.
    auto *item = addrbook::listItem(m_lastFocused->currentItem());
    if (!item || !item->record())
        return;
    TFormAddr card(this, QStringLiteral("EDIT"), item->record());
    if (card.exec() != QDialog::Accepted)
        return;
    // The item shows the edited card, and the book is marked changed even though only the card
    // moved.
    item->refresh();
    if (TAddrList *addresses = book())
        addresses->setDirty();
}

void TFormGroup::ButtonOkClick()
{
    const QString name = EditGroupName->text().trimmed();
    EditGroupName->setText(name);
    // Edit mode skips the name checks because the name cannot change.
    if (m_mode != Edit) {
        QString refusal;
        if (name.isEmpty())
            refusal = QStringLiteral("请输入组名");
        else if (name.contains(u';') || name.contains(u'.'))
            refusal = QStringLiteral("组名中不能含有字符;.");
        else if (m_mode == NewChildGroup ? addrbook::HasChildNamed(m_node, name)
                                         : addrbook::HasSiblingNamed(m_node, name))
            refusal = QStringLiteral("已存在此组,请另取新名");
        if (!refusal.isEmpty()) {
            ShowMessage(refusal);
            return;
        }
    }
    const QString path = groupPath();
    // Records that started as members keep their field untouched, even when it names a sub-group
    // or other memberships.
    for (int i = 0; i < ListViewMember->topLevelItemCount(); ++i) {
        mail::AddrRecord *record = addrbook::listItem(ListViewMember->topLevelItem(i))->record();
        if (!m_membersAtStart.contains(record))
            (*record)[TAddrList::Group] = path;
    }
    for (int i = 0; i < ListViewNotMember->topLevelItemCount(); ++i) {
        mail::AddrRecord *record = addrbook::listItem(ListViewNotMember->topLevelItem(i))->record();
        // A record moved out loses its whole group field, not only this group.
        if (m_membersAtStart.contains(record))
            (*record)[TAddrList::Group].clear();
    }
    if (TAddrList *addresses = book())
        addresses->setDirty();
    accept();
}

bool TFormGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Tracks which list last had focus, so "属性" acts on that list's current item.
    if (event->type() == QEvent::FocusIn && (watched == ListViewMember || watched == ListViewNotMember))
        m_lastFocused = static_cast<QTreeWidget *>(watched);
    return TMailDialog::eventFilter(watched, event);
}
