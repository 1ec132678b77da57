/*
 * Builds selects whose conditions use named placeholders, collecting each value under its name in
 * placeholder order, so ids and typed texts are bound rather than pasted.
 */
#include "app/masterdata/ListSelect.h"

#include <QTreeWidgetItem>

#include "app/core/bases/TreeTable.h"
#include "platform/db/LikePattern.h"

ListSelect ListSelect::ofTypeNode(const QTreeWidgetItem &node, const QString &head, const QString &order)
{
    // A top-level node has no parent and adds no type condition.
    if (!node.parent())
        return {head + order, {}};
    const TreeTable::Condition types = TreeTable::goodsTypes().subtree(u"GDTYPEID", node.data(0, Qt::UserRole).toInt());
    ListSelect select = withCondition(head, types.sql, types.values, QStringLiteral("TYPE"));
    select.sql += order;
    return select;
}

ListSelect ListSelect::withCondition(const QString &head, const QString &condition, const QList<db::Value> &values,
                                     const QString &prefix)
{
    ListSelect select{condition, {}};
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        // Each pass renames the first remaining "?": condition "GDTYPEID in (?,?)" with prefix
        // "TYPE" becomes "GDTYPEID in (:TYPE0,:TYPE1)", values TYPE0 and TYPE1.
        select.sql.replace(select.sql.indexOf(u'?'), 1, u':' + name);
        select.values.append({name, values.at(i)});
    }
    select.sql = head + QStringLiteral(" and ") + select.sql;
    return select;
}

ListSelect ListSelect::startingWith(const QString &head, const QList<std::pair<QString, QString>> &typed,
                                              const QString &order, bool *conditions)
{
    ListSelect select{head, {}};
    for (const auto &[column, text] : typed) {
        if (text.isEmpty())
            continue;
        // Names count bound texts only: code empty and name "x" gives one condition on name with
        // :P0, and conditions set true.
        const QString name = QStringLiteral("P%1").arg(select.values.size());
        select.sql += QStringLiteral(" and ") + db::LikePattern::startingWith(column).replace(u'?', u':' + name);
        select.values.append({name, text});
    }
    if (conditions)
        *conditions = !select.values.isEmpty();
    select.sql += order;
    return select;
}
