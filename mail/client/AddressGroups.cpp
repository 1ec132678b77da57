/*
 * Builds the group tree of the address book from the contacts' group paths and fills a contents
 * list for one group node. Paths are walked segment by segment over the tree's nodes, where a null
 * parent stands for the top level. Sorting is done by taking the children out, stable-sorting them
 * and adding them back. Anything below an enterprise group keeps its insertion order. Contents
 * items link back to either their tree node or their contact record, and ListItem::Type tells them
 * apart from other rows.
 */
#include "mail/client/AddressGroups.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

#include "mail/engine/TextFunctions.h"

namespace addrbook {

namespace {

// Top-level groups get the drive icon and nested groups the folder icon.
QIcon groupIcon(bool topLevel)
{
    return QApplication::style()->standardIcon(topLevel ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon);
}

QIcon contactIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

QTreeWidgetItem *newGroupNode(const QString &name, QTreeWidgetItem *parent)
{
    auto *node = new QTreeWidgetItem(QStringList{name});
    node->setIcon(0, groupIcon(parent == nullptr));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

// A null parent stands for the tree's top level, here and in child().
int childCount(const QTreeWidget *tree, const QTreeWidgetItem *parent)
{
    return parent ? parent->childCount() : tree->topLevelItemCount();
}

QTreeWidgetItem *child(const QTreeWidget *tree, const QTreeWidgetItem *parent, int i)
{
    return parent ? parent->child(i) : tree->topLevelItem(i);
}

bool lessWithoutCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Climbs to the top-level ancestor; enterprise status is decided by that node's name alone.
QString topLevelName(const QTreeWidgetItem *node)
{
    while (node && node->parent())
        node = node->parent();
    return node ? node->text(0) : QString();
}

// Sorts the children of parent (top level when null) and below, keeping the
// order under enterprise groups.
void sortLevel(QTreeWidget *tree, QTreeWidgetItem *parent)
{
    // Under an enterprise group the children are left in place, but the recursion below still
    // visits them.
    const bool keepOrder = parent && IsEnterprisePath(topLevelName(parent));
    if (!keepOrder) {
        // The children are taken out so that addChildren can put them back in sorted order.
        QList<QTreeWidgetItem *> nodes = parent ? parent->takeChildren() : tree->invisibleRootItem()->takeChildren();
        std::stable_sort(nodes.begin(), nodes.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            // Top-level enterprise groups keep their place among themselves too.
            if (IsEnterprisePath(topLevelName(a)) && IsEnterprisePath(topLevelName(b)))
                return false;
            return lessWithoutCase(a->text(0), b->text(0));
        });
        (parent ? parent : tree->invisibleRootItem())->addChildren(nodes);
    }
    // childCount is read again on each pass; sorting has kept the count the same.
    for (int i = 0; i < childCount(tree, parent); ++i)
        sortLevel(tree, child(tree, parent, i));
}

QStringList names(const QTreeWidget *tree, const QTreeWidgetItem *parent)
{
    QStringList result;
    for (int i = 0; i < childCount(tree, parent); ++i)
        result << child(tree, parent, i)->text(0);
    return result;
}

} // namespace

// A group entry in the contents list takes its caption from the tree node when it is built; it
// does not follow a later rename of that node.
ListItem::ListItem(QTreeWidgetItem *groupNode) : QTreeWidgetItem(Type), m_node(groupNode)
{
    setText(0, groupNode->text(0));
    setIcon(0, groupIcon(false));
    setFlags(flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
}

// columnFields gives the record fields shown in columns 1 onward; column 0 is always the name.
ListItem::ListItem(mail::AddrRecord *record, std::initializer_list<int> columnFields)
    : QTreeWidgetItem(Type), m_record(record), m_fields(columnFields)
{
    setIcon(0, contactIcon());
    setFlags(flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    refresh();
}

void ListItem::refresh()
{
    // Group entries have no record, so refresh leaves them unchanged.
    if (!m_record)
        return;
    setText(0, m_record->value(mail::TAddrList::Name));
    // For example, fields {Email, Phone} fill column 1 with the email and column 2 with the phone.
    for (int i = 0; i < m_fields.size(); ++i)
        setText(i + 1, m_record->value(m_fields[i]));
}

ListItem *listItem(QTreeWidgetItem *item)
{
    return item && item->type() == ListItem::Type ? static_cast<ListItem *>(item) : nullptr;
}

QList<ListItem *> SelectedListItems(const QTreeWidget *list)
{
    QList<ListItem *> selected;
    // Only top-level rows are looked at; the contents list is flat.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (ListItem *item = listItem(list->topLevelItem(i)); item && item->isSelected())
            selected << item;
    return selected;
}

QString GroupPathOfNode(const QTreeWidgetItem *node)
{
    QStringList parts;
    // Prepending while climbing gives the path in top-down order, for example "A.B.C" for node C.
    for (; node; node = node->parent())
        parts.prepend(node->text(0));
    return parts.join(u'.');
}

QString ParentPathOfNode(const QTreeWidgetItem *node)
{
    return node ? GroupPathOfNode(node->parent()) : QString();
}

QString JoinPath(const QString &parent, const QString &name)
{
    return parent.isEmpty() ? name : parent + u'.' + name;
}

bool IsEnterprisePath(QStringView path)
{
    return path.startsWith(EnterprisePrefix);
}

QString RecipientTextOfPath(const QString &path)
{
    if (!IsEnterprisePath(path))
        return path;
    // For example, "企业组织.Sales.East" gives ".Sales.East". An enterprise path without a dot is
    // returned whole.
    const qsizetype dot = path.indexOf(u'.');
    return dot < 0 ? path : path.mid(dot);
}

QTreeWidgetItem *FindOrAddGroupNode(QTreeWidget *tree, const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    // Segments are trimmed, so "A . B" finds or makes the nodes "A" and "B".
    QStringList parts = path.split(u'.');
    for (QString &part : parts)
        part = part.trimmed();
    QTreeWidgetItem *parent = nullptr;
    qsizetype matched = 0;
    // Descends through the existing nodes as far as the names match exactly, with case.
    while (matched < parts.size()) {
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < childCount(tree, parent) && !found; ++i)
            if (child(tree, parent, i)->text(0) == parts[matched])
                found = child(tree, parent, i);
        if (!found)
            break;
        parent = found;
        ++matched;
    }
    // Each segment that was not found is added as a new child of the last node.
    for (; matched < parts.size(); ++matched)
        parent = AddGroupNode(tree, parent, parts[matched]);
    return parent;
}

QTreeWidgetItem *AddGroupNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &name)
{
    QTreeWidgetItem *node = newGroupNode(name, parent);
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
    return node;
}

void BuildGroupTree(QTreeWidget *tree, const mail::TAddrList &book)
{
    for (qsizetype i = 0; i < book.count(); ++i) {
        // A contact can be in several groups, separated by ";". An empty path from a trailing ";"
        // adds nothing, because FindOrAddGroupNode returns null for it.
        const QStringList paths = book.record(i)->value(mail::TAddrList::Group).split(u';');
        for (const QString &path : paths)
            FindOrAddGroupNode(tree, path);
    }
    SortGroupTree(tree);
}

void SortGroupTree(QTreeWidget *tree)
{
    sortLevel(tree, nullptr);
}

QTreeWidgetItem *FindGroupNode(const QTreeWidget *tree, const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QTreeWidgetItem *parent = nullptr;
    // Unlike FindOrAddGroupNode, segments are not trimmed here, so "A . B" does not find "A.B".
    for (const QString &name : path.split(u'.')) {
        const QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < childCount(tree, parent) && !found; ++i)
            if (child(tree, parent, i)->text(0) == name)
                found = child(tree, parent, i);
        if (!found)
            return nullptr;
        parent = found;
    }
    return const_cast<QTreeWidgetItem *>(parent);
}

QStringList SiblingNames(const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    // names ignores the tree when it is given a parent, so only the top level needs
    // node->treeWidget().
    return node->parent() ? names(nullptr, node->parent()) : names(node->treeWidget(), nullptr);
}

QStringList ChildNames(const QTreeWidgetItem *node)
{
    return node ? names(nullptr, node) : QStringList();
}

bool HasSiblingNamed(const QTreeWidgetItem *node, QStringView name)
{
    return mail::HasChildNamed(SiblingNames(node), name);
}

bool HasChildNamed(const QTreeWidgetItem *node, QStringView name)
{
    return mail::HasChildNamed(ChildNames(node), name);
}

void ShowGroupContents(QTreeWidgetItem *node, QTreeWidget *list, const mail::TAddrList &book,
                       std::initializer_list<int> columnFields)
{
    // clear deletes the previous items, and any ListItem pointers held from them become invalid.
    list->clear();
    if (!node)
        return;
    QList<QTreeWidgetItem *> items;
    // Sub-groups are added first, in tree order, then matching contacts in address-book order.
    for (int i = 0; i < node->childCount(); ++i)
        items << new ListItem(node->child(i));
    const QString path = GroupPathOfNode(node);
    for (qsizetype i = 0; i < book.count(); ++i) {
        mail::AddrRecord *record = book.record(i);
        // The last argument asks for the exact path, so contacts in sub-groups are not listed
        // here.
        if (mail::IsInGroup(record->value(mail::TAddrList::Group), path, true))
            items << new ListItem(record, columnFields);
    }
    list->addTopLevelItems(items);
    SortGroupContents(list, path);
}

void SortGroupContents(QTreeWidget *list, const QString &shownPath)
{
    const bool keepOrder = IsEnterprisePath(shownPath);
    QList<QTreeWidgetItem *> items = list->invisibleRootItem()->takeChildren();
    // Group entries sort before contacts. Within a kind, a false result under keepOrder leaves the
    // insertion order, because the sort is stable.
    std::stable_sort(items.begin(), items.end(), [keepOrder](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const bool groupA = listItem(a) && listItem(a)->isGroup();
        const bool groupB = listItem(b) && listItem(b)->isGroup();
        if (groupA != groupB)
            return groupA;
        return !keepOrder && lessWithoutCase(a->text(0), b->text(0));
    });
    list->addTopLevelItems(items);
}

} // namespace addrbook
