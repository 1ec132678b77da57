/*
 * Appends and posts one line whose fields are copied from a row of another dataset by a
 * FIELD=COLUMN list, then set from fixed values.
 */
#include "app/trade/MoneyLines.h"

#include "platform/db/DataSet.h"

void MoneyLines::append(db::DataSet &lines, const db::DataSet &bills, int row, const QString &copies,
                        const QList<QPair<QString, db::Value>> &fixed)
{
    if (!lines.isActive())
        lines.open();
    lines.append();
    for (const QString &c : copies.split(u';', Qt::SkipEmptyParts)) {
        const QString field = c.section(u'=', 0, 0).trimmed();
        // Everything after the first '=' is the column name.
        const QString column = c.section(u'=', 1).trimmed();
        lines.setValue(field, bills.value(row, bills.fieldIndex(column)));
    }
    // Fixed values are set after the copies, so a field named in both takes the fixed value.
    for (const auto &[field, value] : fixed)
        lines.setValue(field, value);
    lines.post();
}
