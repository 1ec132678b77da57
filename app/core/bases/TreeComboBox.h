#pragma once

#include <functional>

#include "platform/ui/LookupComboBox.h"

class QTreeView;
class TreeNodeModel;

// A drop-down tree: a lookup box (the key of the chosen row, its text from
// the flat list of setList(), bound like any lookup box) whose drop-down
// shows the rows as a tree. Any node may be chosen, parents included.
class TreeComboBox : public ui::LookupComboBox
{
    Q_OBJECT
public:
    explicit TreeComboBox(QWidget *parent = nullptr);
    ~TreeComboBox() override;

    // The tree the drop-down shows (not owned).
    void setTree(TreeNodeModel *tree);
    // Runs before each drop-down, e.g. to read the list again.
    void setBeforeDrop(std::function<void()> beforeDrop);

    void showPopup() override;
    void hidePopup() override;
    [[nodiscard]] QTreeView *treeView() const { return m_tree; }
    // Chooses the node as the operator's click does.
    void chooseNode(const QModelIndex &node);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_treePopup;
    QTreeView *m_tree;
    TreeNodeModel *m_model = nullptr;
    std::function<void()> m_beforeDrop;
};
