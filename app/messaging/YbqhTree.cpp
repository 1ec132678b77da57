/*
 * A tree widget of directory nodes, each with its id in IdRole and its last accepted name in
 * NameRole. load builds the nodes from pre-order records and directories() walks them back out;
 * addDirectory, removeDirectory and moveDirectory change the structure and keep the folder and
 * page icons current. m_loading is raised around every change made in code, so the itemChanged it
 * causes is not taken for a user's rename. The drag handlers accept this tree's own nodes and
 * items from m_entrySource, and accepts() decides which targets may take them.
 */
#include "app/messaging/YbqhTree.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>
#include <QStyle>

#include "app/core/bases/EditRoutines.h"
#include "platform/win/Gbk.h"

namespace {

// Restored when a rename is refused, and compared in nameEdited to tell a text edit from other
// item changes.
constexpr int NameRole = Qt::UserRole + 1; // the name last accepted
// Pixels from the viewport's top or bottom edge within which a drag scrolls the tree.
constexpr int ScrollMargin = 5;

// A node counts as within itself.
bool isWithin(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

} // namespace

YbqhTree::YbqhTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(SingleSelection);
    setEditTriggers(EditKeyPressed);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    connect(this, &QTreeWidget::itemChanged, this, &YbqhTree::nameEdited);
    connect(this, &QTreeWidget::itemExpanded, this, &YbqhTree::updateIcon);
    connect(this, &QTreeWidget::itemCollapsed, this, &YbqhTree::updateIcon);
}

void YbqhTree::load(const QList<YbqhDirectory> &directories)
{
    clear();
    QTreeWidgetItem *previous = nullptr;
    int previousLevel = -1;
    for (const YbqhDirectory &d : directories) {
        // The parent is the nearest node above the previous one whose level
        // is one less; a record that skips levels goes below the deepest
        // such node, one at level 0 (or with no node above) to the top.
        QTreeWidgetItem *parent = previous;
        int parentLevel = previousLevel;
        while (parent && parentLevel >= d.level) {
            parent = parent->parent();
            --parentLevel;
        }
        previous = addDirectory(d.name, d.id, d.level > 0 ? parent : nullptr);
        // The level is taken from where the node landed, not from the record, so a skipped level
        // does not carry into the records that follow.
        previousLevel = previous->parent() ? parentLevel + 1 : 0;
    }
}

QList<YbqhDirectory> YbqhTree::directories() const
{
    QList<YbqhDirectory> out;
    // Levels come from depth alone, so loading the result rebuilds the same tree.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *node, int level) {
        out.append({node->text(0), level, idOf(node)});
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), level + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i), 0);
    return out;
}

QTreeWidgetItem *YbqhTree::node(int id) const
{
    // A linear pre-order search; the first node with the id wins. The iterator takes a non-const
    // widget, hence the cast.
    for (QTreeWidgetItemIterator it(const_cast<YbqhTree *>(this)); *it; ++it)
        if (idOf(*it) == id)
            return *it;
    return nullptr;
}

int YbqhTree::idOf(const QTreeWidgetItem *node)
{
    // A null node gives 0.
    return node ? node->data(0, IdRole).toInt() : 0;
}

QString YbqhTree::nameOf(int id) const
{
    const QTreeWidgetItem *n = node(id);
    return n ? n->text(0) : QString();
}

QTreeWidgetItem *YbqhTree::addDirectory(const QString &name, int id, QTreeWidgetItem *parent, int index)
{
    // Inserting the item and updating icons change items already in the tree, which emits
    // itemChanged.
    m_loading = true;
    auto *item = new QTreeWidgetItem(QStringList(name));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, IdRole, id);
    item->setData(0, NameRole, name);
    if (parent) {
        parent->insertChild(index < 0 ? parent->childCount() : index, item);
        // The parent may just have turned from a page into a folder.
        updateIcon(parent);
    } else {
        insertTopLevelItem(index < 0 ? topLevelItemCount() : index, item);
    }
    updateIcon(item);
    m_loading = false;
    return item;
}

void YbqhTree::removeDirectory(QTreeWidgetItem *node)
{
    QTreeWidgetItem *parent = node->parent();
    // Deleting the item takes it and its subtree out of the tree; the parent may become a page.
    delete node;
    if (parent)
        updateIcon(parent);
}

bool YbqhTree::moveDirectory(QTreeWidgetItem *node, QTreeWidgetItem *target)
{
    // A target within the node, the node itself included, would make a cycle; the current parent
    // as target changes nothing.
    if (!node || !target || node->parent() == target || isWithin(target, node))
        return false;
    QTreeWidgetItem *oldParent = node->parent();
    // Taking the node out may move the current item, so it is set back afterwards.
    const bool wasCurrent = currentItem() == node;
    if (oldParent)
        oldParent->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    target->addChild(node);
    if (oldParent)
        updateIcon(oldParent);
    updateIcon(target);
    if (wasCurrent)
        setCurrentItem(node);
    Q_EMIT changed();
    return true;
}

void YbqhTree::nameEdited(QTreeWidgetItem *node)
{
    if (m_loading)
        return;
    const QString name = node->text(0);
    const QString accepted = node->data(0, NameRole).toString();
    // itemChanged comes for any data change; only a text that differs from NameRole is a rename.
    if (name == accepted)
        return;
    const qsizetype bytes = win::Gbk::byteLength(name);
    QString refusal;
    // A name of 13 two-byte characters takes 26 bytes and is refused.
    if (bytes < 1 || bytes > YbqhImage::NameBytes)
        refusal = QStringLiteral("标题不能为空，长度不能超过25！");
    else if (!win::Gbk::canEncode(name))
        refusal = QStringLiteral("标题含有无法保存的字符！");
    // The text is set under m_loading, so this handler does not run again for it.
    m_loading = true;
    node->setText(0, refusal.isEmpty() ? name : accepted);
    node->setData(0, NameRole, refusal.isEmpty() ? name : accepted);
    m_loading = false;
    if (!refusal.isEmpty()) {
        AppMessageBox(refusal);
        return;
    }
    Q_EMIT renamed(idOf(node), name);
    Q_EMIT changed();
}

void YbqhTree::updateIcon(QTreeWidgetItem *node)
{
    const QStyle::StandardPixmap icon = node->childCount() == 0 ? QStyle::SP_FileIcon
                                      : node->isExpanded()      ? QStyle::SP_DirOpenIcon
                                                                : QStyle::SP_DirClosedIcon;
    // Saved and restored rather than cleared, since addDirectory calls this while its own guard is
    // raised.
    const bool loading = m_loading;
    m_loading = true;
    node->setIcon(0, style()->standardIcon(icon));
    m_loading = loading;
}

bool YbqhTree::accepts(const QDropEvent *event) const
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    if (!target)
        return false;
    // In single selection the current item is the dragged node, refused by the same rules as
    // moveDirectory.
    if (event->source() == this)
        return currentItem() && currentItem()->parent() != target && !isWithin(target, currentItem());
    return m_entrySource && event->source() == m_entrySource && target != currentItem();
}

void YbqhTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the source is checked here; the target is checked on each move.
    if (event->source() == this || (m_entrySource && event->source() == m_entrySource))
        event->acceptProposedAction();
    else
        event->ignore();
}

void YbqhTree::dragMoveEvent(QDragMoveEvent *event)
{
    const int y = event->position().toPoint().y();
    if (y < ScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y > viewport()->height() - ScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (accepts(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void YbqhTree::dropEvent(QDropEvent *event)
{
    if (!accepts(event)) {
        event->ignore();
        return;
    }
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    // The move is done here; a copy action keeps the drag's source from
    // removing anything itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->source() == this)
        moveDirectory(currentItem(), target);
    else
        Q_EMIT entriesDropped(target);
}
