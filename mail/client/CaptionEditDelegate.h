#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// Ends an in-place caption edit of a tree node through the window's rename
// rules instead of writing the text into the node: the rules set the caption
// themselves when they accept the name.
class CaptionEditDelegate : public QStyledItemDelegate
{
public:
    using Edited = std::function<void(QTreeWidgetItem *node, const QString &text)>;

    CaptionEditDelegate(QTreeWidget *tree, Edited edited);

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QTreeWidget *m_tree;
    Edited m_edited;
};
