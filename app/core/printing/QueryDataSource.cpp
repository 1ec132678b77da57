/*
 * Copies an executed statement into a MemoryDataSource: first the column names, then each fetched
 * row's values in column order, until fetch returns false.
 */
#include "app/core/printing/QueryDataSource.h"

#include "platform/db/Statement.h"

report::MemoryDataSource QueryDataSource(db::Statement &select)
{
    QStringList columns;
    for (int c = 0; c < select.columnCount(); ++c)
        columns.append(select.column(c).name);
    report::MemoryDataSource rows(columns);
    while (select.fetch()) {
        QList<db::Value> row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row.append(select.value(c));
        rows.addRow(std::move(row));
    }
    return rows;
}
