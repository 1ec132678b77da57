/*
 * Lets a tree node's caption be edited in place while the typed text goes to a callback instead of
 * into the model, so the callback's own rules decide the caption.
 */
#include "mail/client/CaptionEditDelegate.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

// QTreeWidget::itemFromIndex is protected; a node is found by its row path.
QTreeWidgetItem *nodeAt(QTreeWidget *tree, const QModelIndex &index)
{
    if (!index.isValid())
        return nullptr;
    // Follows the index's row path from the top: row 2 under top-level row 0 resolves as
    // topLevelItem(0)->child(2), and a missing level gives null.
    if (!index.parent().isValid())
        return tree->topLevelItem(index.row());
    QTreeWidgetItem *parent = nodeAt(tree, index.parent());
    return parent ? parent->child(index.row()) : nullptr;
}

} // namespace

CaptionEditDelegate::CaptionEditDelegate(QTreeWidget *tree, Edited edited)
    : QStyledItemDelegate(tree), m_tree(tree), m_edited(std::move(edited))
{
}

void CaptionEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    // The base class is not called, so the model is never written. An editor that is not a line
    // edit, or an index with no node, ends the edit without a call.
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        if (QTreeWidgetItem *node = nodeAt(m_tree, index))
            m_edited(node, edit->text());
}
