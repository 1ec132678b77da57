/*
 * Replaces the combo's own drop-down with a popup widget of its own that holds a header-less,
 * read-only tree view. A click, an activation or Return on a node sets the lookup key to the
 * node's id, closes the popup and emits keyChosen. Without a model set through setTree, the box
 * never drops down.
 */
#include "app/core/bases/TreeComboBox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/core/bases/TreeNodeModel.h"

TreeComboBox::TreeComboBox(QWidget *parent)
    : ui::LookupComboBox(parent), m_treePopup(new QWidget(this, Qt::Popup)), m_tree(new QTreeView(m_treePopup))
{
    m_tree->header()->hide();
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = new QVBoxLayout(m_treePopup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_tree);
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeView::clicked, this, &TreeComboBox::chooseNode);
    connect(m_tree, &QTreeView::activated, this, &TreeComboBox::chooseNode);
}

TreeComboBox::~TreeComboBox() = default;

void TreeComboBox::setTree(TreeNodeModel *tree)
{
    m_model = tree;
    m_tree->setModel(tree);
}

void TreeComboBox::setBeforeDrop(std::function<void()> beforeDrop) { m_beforeDrop = std::move(beforeDrop); }

void TreeComboBox::showPopup()
{
    if (!isEnabled() || !m_model)
        return;
    if (m_beforeDrop)
        m_beforeDrop();
    m_tree->expandAll();
    // Starts the tree at the current key's node; an id the model lacks gives an invalid index,
    // which leaves no current row.
    if (key().isValid() && !key().isNull())
        m_tree->setCurrentIndex(m_model->indexOf(key().toInt()));
    m_treePopup->resize(qMax(width(), 240), 260);
    m_treePopup->move(mapToGlobal(QPoint(0, height())));
    m_treePopup->show();
    m_tree->setFocus();
}

void TreeComboBox::hidePopup()
{
    m_treePopup->hide();
    ui::LookupComboBox::hidePopup();
}

void TreeComboBox::chooseNode(const QModelIndex &node)
{
    // An invalid index or one from another model yields no id, so nothing is chosen and the popup
    // stays open.
    const std::optional<int> id = m_model ? m_model->idOf(node) : std::nullopt;
    if (!id)
        return;
    setKey(*id);
    hidePopup();
    Q_EMIT keyChosen(*id);
}

bool TreeComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // Escape and Return are handled here and consumed, so they close the popup or choose the
    // current node instead of reaching the tree; every other event goes to the base filter.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Escape) {
            hidePopup();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            chooseNode(m_tree->currentIndex());
            return true;
        }
    }
    return ui::LookupComboBox::eventFilter(watched, event);
}
