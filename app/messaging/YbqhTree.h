#pragma once

#include <QList>
#include <QTreeWidget>

#include "app/messaging/YbqhImage.h"

// The directory tree of the postcode tool. Each node carries its directory
// id; a leaf shows a page, a node with children a folder, open while it is
// expanded. Names are edited in place and must take 1 to 25 bytes of GBK, or
// the old name stays. A node dragged onto another becomes the target's last
// child; entries dragged from the entry list onto a node are announced for
// the tool to move.
class YbqhTree : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;

    explicit YbqhTree(QWidget *parent = nullptr);
    Q_DISABLE_COPY(YbqhTree)

    // Replaces the nodes by the directory records, read in pre-order.
    void load(const QList<YbqhDirectory> &directories);
    // Every node in pre-order with its level.
    [[nodiscard]] QList<YbqhDirectory> directories() const;
    [[nodiscard]] QTreeWidgetItem *node(int id) const;
    [[nodiscard]] static int idOf(const QTreeWidgetItem *node);
    // The name of the directory with the id; empty when no node has it.
    [[nodiscard]] QString nameOf(int id) const;

    // A new node below parent (nullptr: at the top) at index (-1: last).
    QTreeWidgetItem *addDirectory(const QString &name, int id, QTreeWidgetItem *parent, int index = -1);
    void removeDirectory(QTreeWidgetItem *node);
    // Makes node the last child of target; false when target is its parent,
    // the node itself or one of its descendants.
    bool moveDirectory(QTreeWidgetItem *node, QTreeWidgetItem *target);

    // The entry list whose items may be dropped on the tree.
    void setEntrySource(QWidget *list) { m_entrySource = list; }

Q_SIGNALS:
    // A node was renamed or moved.
    void changed();
    void renamed(int id, const QString &name);
    // Entries of the entry list were dropped on target.
    void entriesDropped(QTreeWidgetItem *target);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void nameEdited(QTreeWidgetItem *node);
    void updateIcon(QTreeWidgetItem *node);
    [[nodiscard]] bool accepts(const QDropEvent *event) const;

    QWidget *m_entrySource = nullptr;
    bool m_loading = false;
};
