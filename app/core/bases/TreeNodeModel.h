#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace db {
class DataSet;
}

// A tree of rows that each name their parent row (areas, trader types, goods
// types, the module list). Every node carries its row's id (IdRole), so a
// view, a drop-down tree or a filter works with ids, never with the texts
// shown. One column: the node's text, also its tool tip.
//
// Siblings keep the order in which the rows came. A node whose parent does
// not exist, or that lies on a loop of parents, is shown at the top level,
// so that it stays reachable and can be mended.
//
// Following a data set, the model is built again from its rows whenever the
// data set is back in browse state after a change (a post, a delete, a
// reopen); rows being edited or inserted show once they are posted.
class TreeNodeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;

    struct Node
    {
        int id = 0;
        std::optional<int> parentId;
        QString text;
    };

    explicit TreeNodeModel(QObject *parent = nullptr);
    ~TreeNodeModel() override;

    void setNodes(const QList<Node> &nodes);
    // Follows the data set (not owned): key, parent and text fields by name.
    void setDataSet(db::DataSet *dataSet, const QString &keyField, const QString &parentField, const QString &textField);
    // Builds the nodes again from the data set's rows.
    void rebuild();

    [[nodiscard]] std::optional<int> idOf(const QModelIndex &index) const;
    [[nodiscard]] QModelIndex indexOf(int id) const;
    // Whether the node `id` is `ancestorId` itself or lies below it.
    [[nodiscard]] bool isWithin(int id, int ancestorId) const;
    [[nodiscard]] int nodeCount() const { return int(m_items.size()); }

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex &child) const override;
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Item
    {
        Node node;
        int parent = -1;    // position in m_items; -1 at the top level
        int row = 0;        // among its siblings
        QList<int> children;
    };
    void build(const QList<Node> &nodes);
    [[nodiscard]] const QList<int> &childrenOf(const QModelIndex &parent) const;

    QList<Item> m_items;
    QList<int> m_top;
    QHash<int, int> m_byId;
    QPointer<db::DataSet> m_dataSet;
    QString m_keyField, m_parentField, m_textField;
    QList<QMetaObject::Connection> m_connections;
    bool m_rebuilding = false;
    bool m_rebuildQueued = false;
};
