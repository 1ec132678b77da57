#pragma once

#include <QList>
#include <QString>

#include "platform/db/Value.h"

// The tables of the account set that are trees, each row naming its parent
// in PARENTID: areas, trader types, goods types and the module list. Every
// statement here names a table and key of this fixed list and binds the
// values.
class TreeTable
{
public:
    // A condition on a column of another statement, with its values to bind
    // in order.
    struct Condition
    {
        QString sql;
        QList<db::Value> values;
    };

    const char16_t *table;
    const char16_t *keyField;
    // Whether the database keeps LCODE, the node's path (its parent's path
    // followed by its own key and a dot).
    bool hasPathCode;

    static const TreeTable &areas();
    static const TreeTable &traderTypes();
    static const TreeTable &goodsTypes();
    static const TreeTable &modules();
    // The tree table of that name (any case); nullptr for any other name.
    [[nodiscard]] static const TreeTable *byName(QStringView table);

    [[nodiscard]] QString tableName() const { return QString::fromUtf16(table); }
    [[nodiscard]] QString keyName() const { return QString::fromUtf16(keyField); }

    // Whether any node names the node as its parent.
    [[nodiscard]] bool hasChildren(const db::Value &node) const;
    // Whether `parent` is the node itself or one of its descendants, read
    // from the database: a node given such a parent would leave the tree.
    [[nodiscard]] bool isSelfOrBelow(const db::Value &parent, const db::Value &node) const;
    // Keeps the rows whose `column` holds the node or any node below it, by
    // the node's path code read by its key and bound as a LIKE prefix (a
    // sibling whose code starts the same is not taken). A node that no
    // longer exists keeps no row. Only for tables with path codes.
    [[nodiscard]] Condition subtree(QStringView column, int node) const;
};
