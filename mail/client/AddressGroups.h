#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTreeWidgetItem>

#include <initializer_list>

#include "mail/engine/TAddrList.h"

class QTreeWidget;

// The contact groups of the address book as a tree, and the contents of one
// group as a list. Groups have no store of their own: they are the paths in
// the contacts' group fields (paths separated by ";", levels by "."), so the
// tree is built from the contacts whenever a window shows it. The address
// book window, the recipient picker and the group dialog share these.
namespace addrbook {

// A top-level group whose name begins with this keeps its insertion order and
// loses its first segment in recipient texts.
inline constexpr QStringView EnterprisePrefix = u"企业组织";

// An item of a group's contents: a sub-group (linked to its tree node) or a
// contact (linked to its record in the address book).
class ListItem : public QTreeWidgetItem
{
public:
    enum : int { Type = QTreeWidgetItem::UserType + 17 };

    explicit ListItem(QTreeWidgetItem *groupNode);
    ListItem(mail::AddrRecord *record, std::initializer_list<int> columnFields);

    [[nodiscard]] bool isGroup() const { return m_node != nullptr; }
    [[nodiscard]] QTreeWidgetItem *groupNode() const { return m_node; }
    [[nodiscard]] mail::AddrRecord *record() const { return m_record; }
    // Shows the record's name and column fields again after an edit.
    void refresh();

private:
    QTreeWidgetItem *m_node = nullptr;
    mail::AddrRecord *m_record = nullptr;
    QList<int> m_fields;
};

// The ListItem of a list row, null for anything else.
[[nodiscard]] ListItem *listItem(QTreeWidgetItem *item);
// The selected items of a list, in list order.
[[nodiscard]] QList<ListItem *> SelectedListItems(const QTreeWidget *list);

// The names of the node and its ancestors from the top, joined by "."; empty
// for null.
[[nodiscard]] QString GroupPathOfNode(const QTreeWidgetItem *node);
// The path of the node's parent; empty for a top-level node.
[[nodiscard]] QString ParentPathOfNode(const QTreeWidgetItem *node);
// parent + "." + name, or name alone when parent is empty.
[[nodiscard]] QString JoinPath(const QString &parent, const QString &name);

[[nodiscard]] bool IsEnterprisePath(QStringView path);
// The text a group path gives among the recipients: for a path in an
// enterprise group everything before its first "." is cut (the "." stays).
[[nodiscard]] QString RecipientTextOfPath(const QString &path);

// Adds the groups of path (its names trimmed) below the nodes that already
// match it exactly; the node of the path's last group (null for an empty
// path). New nodes are appended.
QTreeWidgetItem *FindOrAddGroupNode(QTreeWidget *tree, const QString &path);
// A new group node named name, appended below parent (at the top level when
// null).
QTreeWidgetItem *AddGroupNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &name);
// Adds every group path of every contact (nodes already present stay), then
// sorts the whole tree.
void BuildGroupTree(QTreeWidget *tree, const mail::TAddrList &book);
// Sorts the nodes by name without case, level by level; below an enterprise
// group the insertion order stays.
void SortGroupTree(QTreeWidget *tree);
// The node of a group path, null when the tree has none.
[[nodiscard]] QTreeWidgetItem *FindGroupNode(const QTreeWidget *tree, const QString &path);

// The names of the node's siblings (the top-level names for a top-level
// node), the node itself included.
[[nodiscard]] QStringList SiblingNames(const QTreeWidgetItem *node);
[[nodiscard]] QStringList ChildNames(const QTreeWidgetItem *node);
// Whether a node among the node's siblings (itself included) is named name,
// without case.
[[nodiscard]] bool HasSiblingNamed(const QTreeWidgetItem *node, QStringView name);
[[nodiscard]] bool HasChildNamed(const QTreeWidgetItem *node, QStringView name);

// Fills list with the contents of the group of node: one item per child node,
// in tree order, then one per contact whose group field holds the group's path
// exactly, with the fields of columnFields in the columns after the name; then
// sorts it.
void ShowGroupContents(QTreeWidgetItem *node, QTreeWidget *list, const mail::TAddrList &book,
                       std::initializer_list<int> columnFields);
// Sub-groups before contacts; within a kind by caption without case, or in
// insertion order when the shown path is in an enterprise group.
void SortGroupContents(QTreeWidget *list, const QString &shownPath);

} // namespace addrbook
