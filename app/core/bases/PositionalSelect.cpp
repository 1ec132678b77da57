/*
 * Rewrites each positional "?" as a named parameter P0, P1… and binds the value at the same index.
 */
#include "app/core/bases/PositionalSelect.h"

#include "platform/db/DataSet.h"

void SetSelectWithValues(db::DataSet &dataSet, QString sql, const QList<db::Value> &values)
{
    for (int i = 0, at = 0; i < values.size(); ++i) {
        at = sql.indexOf(u'?', at);
        if (at < 0)
            break;
        const QString name = QStringLiteral("P%1").arg(i);
        // Searching on from `at` stays correct, because the inserted ":P0" holds no "?".
        sql.replace(at, 1, u':' + name);
        dataSet.setParam(name, values[i]);
    }
    dataSet.setSelectSql(sql);
}
