#pragma once

#include "mail/client/TMailDialog.h"

class QTreeWidget;
class QTreeWidgetItem;

// The mailbox picker "请双击选择一个邮箱": a read-only copy of the mail
// centre's tree, all open. A double-click on a box picks its path and closes
// with OK; an account node, or nothing selected, is refused.
class TFormSelBox : public TMailDialog
{
    Q_OBJECT

public:
    TFormSelBox(QWidget *owner, const QTreeWidget *source);

    [[nodiscard]] const QString &pickedPath() const { return m_picked; }
    // A double-click on node (null: nothing selected).
    void TreeViewDblClick(QTreeWidgetItem *node);

    QTreeWidget *TreeView;

private:
    QString m_picked;
};
