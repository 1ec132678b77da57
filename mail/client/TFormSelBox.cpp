/*
 * Builds the mailbox picker from a clone of each top-level node of the given tree, so the source
 * tree itself is never changed, and turns a double-click on a node below the top level into that
 * node's box path in m_picked, followed by accept().
 */
#include "mail/client/TFormSelBox.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "mail/client/TFormMain.h"

TFormSelBox::TFormSelBox(QWidget *owner, const QTreeWidget *source)
    : TMailDialog(owner, "FormSelBox", QStringLiteral("请双击选择一个邮箱")), TreeView(new QTreeWidget(this))
{
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; source && i < source->topLevelItemCount(); ++i)
        TreeView->addTopLevelItem(source->topLevelItem(i)->clone());
    TreeView->expandAll();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView);
    resize(260, 360);
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) { TreeViewDblClick(node); });
}

void TFormSelBox::TreeViewDblClick(QTreeWidgetItem *node)
{
    // Top-level nodes have no parent and are refused with a message, and so is a null node;
    // m_picked keeps its old value then.
    if (!node || !node->parent()) {
        ShowMessage(QStringLiteral("请选中一个邮箱"));
        return;
    }
    m_picked = TFormMain::NodeBoxPath(node);
    accept();
}
