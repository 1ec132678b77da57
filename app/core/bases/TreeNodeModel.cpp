/*
 * Keeps the tree as a flat list of items with a hash from id to list position; every index carries
 * its item's position as internal id, so parent, data and idOf reach the item directly. setNodes
 * replaces the whole list under a model reset. setDataSet ties the data set's change signals to a
 * queued rebuild, which reads every row and passes them to setNodes.
 */
#include "app/core/bases/TreeNodeModel.h"

#include <QScopedValueRollback>

#include "platform/db/DataSet.h"

TreeNodeModel::TreeNodeModel(QObject *parent) : QAbstractItemModel(parent) {}

TreeNodeModel::~TreeNodeModel() = default;

void TreeNodeModel::setNodes(const QList<Node> &nodes)
{
    beginResetModel();
    build(nodes);
    endResetModel();
}

void TreeNodeModel::build(const QList<Node> &nodes)
{
    m_items.clear();
    m_top.clear();
    m_byId.clear();
    m_items.reserve(nodes.size());
    for (const Node &n : nodes) {
        // A repeated id keeps its first row; later rows with the same id are dropped.
        if (m_byId.contains(n.id))
            continue;
        m_byId.insert(n.id, int(m_items.size()));
        m_items.append({n});
    }
    // A node hangs under its parent unless following its parents leads back
    // to itself (a loop) or to a missing row.
    const auto rooted = [this](int i) {
        int steps = 0;
        for (int at = i; m_items[at].node.parentId; ++steps) {
            const auto p = m_byId.constFind(*m_items[at].node.parentId);
            if (p == m_byId.cend() || *p == i || steps > m_items.size())
                return false;
            at = *p;
        }
        return true;
    };
    // Items are placed in input order, so each row is the child's position at the moment it is
    // appended, and siblings keep the order the rows came in.
    for (int i = 0; i < m_items.size(); ++i) {
        Item &item = m_items[i];
        if (item.node.parentId && rooted(i)) {
            item.parent = m_byId.value(*item.node.parentId);
            item.row = int(m_items[item.parent].children.size());
            m_items[item.parent].children.append(i);
        } else {
            item.parent = -1;
            item.row = int(m_top.size());
            m_top.append(i);
        }
    }
}

void TreeNodeModel::setDataSet(db::DataSet *dataSet, const QString &keyField, const QString &parentField,
                               const QString &textField)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    m_keyField = keyField;
    m_parentField = parentField;
    m_textField = textField;
    if (dataSet) {
        // Built again once the data set's own operation has ended: a rebuild
        // inside its signals would read rows (and let views move its cursor)
        // while it is still changing them. The rows a rebuild itself fetches
        // are read by that rebuild and call for no other.
        const auto changed = [this] {
            // m_rebuildQueued folds the several signals of one operation into a single queued
            // rebuild.
            if (m_rebuildQueued || m_rebuilding)
                return;
            m_rebuildQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_rebuildQueued = false;
                    // A data set still in edit or insert state is not read; the stateChanged it
                    // emits on leaving that state queues the next attempt.
                    if (m_dataSet && m_dataSet->state() != db::DataSet::State::Edit
                        && m_dataSet->state() != db::DataSet::State::Insert)
                        rebuild();
                },
                Qt::QueuedConnection);
        };
        m_connections << connect(dataSet, &db::DataSet::stateChanged, this, changed)
                      << connect(dataSet, &db::DataSet::resetDone, this, changed)
                      << connect(dataSet, &db::DataSet::rowsRemoved, this, changed)
                      << connect(dataSet, &db::DataSet::rowsInserted, this, changed)
                      << connect(dataSet, &db::DataSet::rowChanged, this, changed)
                      << connect(dataSet, &QObject::destroyed, this, [this] { setNodes({}); });
    }
    // Builds at once, also for a null data set, which leaves the tree empty.
    rebuild();
}

void TreeNodeModel::rebuild()
{
    // Reading the remaining rows reports them one block at a time.
    if (m_rebuilding)
        return;
    // The rollback restores m_rebuilding however the function returns.
    const QScopedValueRollback guard(m_rebuilding, true);
    QList<Node> nodes;
    db::DataSet *ds = m_dataSet;
    if (ds && ds->isActive()) {
        // All remaining rows are fetched first, so rowCount covers the whole result and not just
        // the blocks read so far.
        ds->fetchAll();
        const int key = ds->fieldIndex(m_keyField);
        const int parent = ds->fieldIndex(m_parentField);
        const int text = ds->fieldIndex(m_textField);
        // If any of the three fields is missing, the tree is emptied instead of being built from
        // partial columns.
        if (key >= 0 && parent >= 0 && text >= 0) {
            nodes.reserve(ds->rowCount());
            for (int r = 0; r < ds->rowCount(); ++r) {
                const db::Value id = ds->value(r, key);
                // Rows with a null key are skipped; a null parent makes a top-level node.
                if (id.isNull())
                    continue;
                const db::Value p = ds->value(r, parent);
                nodes.append({id.toInt(), p.isNull() ? std::nullopt : std::optional<int>(p.toInt()),
                              ds->value(r, text).toString()});
            }
        }
    }
    setNodes(nodes);
}

std::optional<int> TreeNodeModel::idOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return std::nullopt;
    // The internal id is the item's position in m_items, as set by createIndex.
    return m_items[int(index.internalId())].node.id;
}

QModelIndex TreeNodeModel::indexOf(int id) const
{
    const auto i = m_byId.constFind(id);
    // The row comes from the item itself, so this index equals the one index() creates for the
    // same node through its parent.
    return i == m_byId.cend() ? QModelIndex() : createIndex(m_items[*i].row, 0, quintptr(*i));
}

bool TreeNodeModel::isWithin(int id, int ancestorId) const
{
    // Walks the stored parent positions rather than parentId, so a node placed at the top because
    // of a loop or a missing parent has no ancestors here. Example: isWithin(5, 5) is true at the
    // first step.
    for (auto i = m_byId.constFind(id); i != m_byId.cend();) {
        const Item &item = m_items[*i];
        if (item.node.id == ancestorId)
            return true;
        if (item.parent < 0)
            return false;
        i = m_byId.constFind(m_items[item.parent].node.id);
    }
    return false;
}

const QList<int> &TreeNodeModel::childrenOf(const QModelIndex &parent) const
{
    // An invalid parent stands for the root, whose children are the top-level items.
    return parent.isValid() ? m_items[int(parent.internalId())].children : m_top;
}

QModelIndex TreeNodeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 exists, under the root or under a column-0 parent.
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const QList<int> &children = childrenOf(parent);
    return row < children.size() ? createIndex(row, 0, quintptr(children[row])) : QModelIndex();
}

QModelIndex TreeNodeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const int p = m_items[int(child.internalId())].parent;
    return p < 0 ? QModelIndex() : createIndex(m_items[p].row, 0, quintptr(p));
}

int TreeNodeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent).size());
}

int TreeNodeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TreeNodeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node &n = m_items[int(index.internalId())].node;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return n.text;
    case IdRole: return n.id;
    default: return {};
    }
}
