#pragma once

#include <QList>
#include <QString>

#include <utility>

#include "platform/db/Value.h"

class QTreeWidgetItem;

// A select of a list that follows a tree (goods types, areas) or quick
// search boxes, with its named values: the node's path and the typed texts
// are bound, never pasted into the statement.
struct ListSelect
{
    QString sql;
    QList<std::pair<QString, db::Value>> values;

    // head + " and " + the condition, its "?" named prefix0, prefix1, ...
    [[nodiscard]] static ListSelect withCondition(const QString &head, const QString &condition,
                                                  const QList<db::Value> &values, const QString &prefix);
    // head + the goods of the node's type and of every type below it +
    // order; the root ("所有类型") gives head + order.
    [[nodiscard]] static ListSelect ofTypeNode(const QTreeWidgetItem &node, const QString &head,
                                                    const QString &order);
    // head + for each (column, typed text) with a text the condition that the
    // column starts with it + order. `conditions` tells whether any text was
    // typed.
    [[nodiscard]] static ListSelect startingWith(const QString &head,
                                                      const QList<std::pair<QString, QString>> &typed,
                                                      const QString &order, bool *conditions = nullptr);
};
