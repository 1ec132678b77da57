/*
 * Describes the tree tables, each by table name, key column and a flag that subtree requires, and
 * builds the SQL that queries their trees through the application's data module. The queries
 * answer whether a node has children and whether one node lies on another's line of ancestors, and
 * build a condition that selects a node's subtree by an LCODE prefix.
 */
#include "app/core/bases/TreeTable.h"

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Statement.h"

namespace {

constexpr TreeTable Tables[] = {
    {u"BAS_AREAINF", u"AREAID", true},
    {u"BAS_COMPANYTYPE", u"TRADETYPEID", true},
    {u"BAS_WARETYPE", u"GDTYPEID", true},
    {u"BAS_MODNAME", u"MODID", false},
};

} // namespace

const TreeTable &TreeTable::areas() { return Tables[0]; }
const TreeTable &TreeTable::traderTypes() { return Tables[1]; }
const TreeTable &TreeTable::goodsTypes() { return Tables[2]; }
const TreeTable &TreeTable::modules() { return Tables[3]; }

const TreeTable *TreeTable::byName(QStringView table)
{
    // The match ignores case and spaces around the given name; an unknown name gives nullptr.
    for (const TreeTable &t : Tables)
        if (table.trimmed().compare(QStringView(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool TreeTable::hasChildren(const db::Value &node) const
{
    // A null node has no children, and no query is run.
    if (node.isNull())
        return false;
    return appContext()
               .dataModule()
               ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM ") + tableName() + QStringLiteral(" WHERE PARENTID = ?"),
                             {node})
               .toInt()
        > 0;
}

bool TreeTable::isSelfOrBelow(const db::Value &parent, const db::Value &node) const
{
    // True when node is parent itself or one of parent's ancestors. Example: with 3 under 2 under
    // 1, (3, 1) walks 3, 2, 1 and counts one match for 1; either value null gives false without a
    // query.
    if (parent.isNull() || node.isNull())
        return false;
    // The parent's line of ancestors, the parent included; the depth bound
    // keeps the walk finite even on a damaged tree.
    const QString key = keyName();
    const QString sql = QStringLiteral("WITH RECURSIVE UP (ID, PARENTID, DEPTH) AS (SELECT ") + key
        + QStringLiteral(", PARENTID, 0 FROM ") + tableName() + QStringLiteral(" WHERE ") + key
        + QStringLiteral(" = ? UNION ALL SELECT T.") + key + QStringLiteral(", T.PARENTID, UP.DEPTH + 1 FROM ")
        + tableName() + QStringLiteral(" T JOIN UP ON T.") + key
        + QStringLiteral(" = UP.PARENTID WHERE UP.DEPTH < 1000) SELECT COUNT(*) FROM UP WHERE ID = ?");
    return appContext().dataModule()->SelectValue(sql, {parent, node}).toInt() > 0;
}

TreeTable::Condition TreeTable::subtree(QStringView column, int node) const
{
    Q_ASSERT(hasPathCode);
    QString path;
    bool found = false;
    Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(),
                            QStringLiteral("SELECT LCODE FROM ") + tableName() + QStringLiteral(" WHERE ") + keyName()
                                + QStringLiteral(" = ?"),
                            {node}, [&](db::Statement &row) {
                                // A row whose LCODE is null counts as not found.
                                found = !row.isNull(0);
                                path = row.value(0).toString();
                            });
    // A missing node or an empty path yields a condition that matches nothing, instead of
    // selecting by an empty prefix.
    if (!found || path.isEmpty())
        return {QStringLiteral("1=0"), {}};
    // The subtree is every row whose LCODE starts with the node's own LCODE, the node included;
    // the caller's column is tested against those keys, and the pattern is passed as a bound
    // value.
    return {column + QStringLiteral(" IN (SELECT ") + keyName() + QStringLiteral(" FROM ") + tableName()
                + QStringLiteral(" WHERE ") + db::LikePattern::condition(u"LCODE") + u')',
            {db::LikePattern::pattern(path, db::LikePattern::Match::StartsWith)}};
}
