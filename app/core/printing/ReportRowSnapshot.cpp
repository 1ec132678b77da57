/*
 * Converts report rows into a GridSnapshot for the exporters. For each column it takes the
 * caption, then scans the values to set its numeric and date flags; afterwards it appends every
 * row as text through cellText.
 */
#include "app/core/printing/ReportRowSnapshot.h"

#include "platform/grid/GridSnapshot.h"
#include "platform/report/DataSource.h"

namespace {

bool isNumber(db::Value::Type type)
{
    // Only Int, Decimal and Double count as numbers.
    return type == db::Value::Type::Int || type == db::Value::Type::Decimal || type == db::Value::Type::Double;
}

QString cellText(const db::Value &value)
{
    switch (value.type()) {
    case db::Value::Type::Null: return {};
    case db::Value::Type::Date: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case db::Value::Type::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case db::Value::Type::Bytes: return {}; // pictures and blobs have no text
    default: return value.toString();
    }
}

} // namespace

grid::GridSnapshot ReportRowSnapshot(const report::DataSource &rows, const QString &title,
                                     const QList<PrintColumn> &shown)
{
    grid::GridSnapshot snapshot;
    snapshot.title = title;
    const int columns = rows.columnCount();
    for (int c = 0; c < columns; ++c) {
        grid::GridSnapshot::Column column;
        column.title = rows.columnName(c);
        // The field is matched case-insensitively, and the last matching column with a non-empty
        // title wins.
        for (const PrintColumn &p : shown)
            if (p.field.compare(column.title, Qt::CaseInsensitive) == 0 && !p.title.isEmpty())
                column.title = p.title;
        // A column is numeric (a date) when every value it holds is a number
        // (a date).
        bool numeric = true, date = true, seen = false;
        // Nulls are skipped, and the scan stops once the column can be neither numeric nor a date.
        // For example the values 1, null, "x" give neither flag, and a column with no rows or only
        // nulls has both flags false because seen stays false.
        for (int r = 0; r < rows.rowCount() && (numeric || date); ++r) {
            const db::Value v = rows.value(r, c);
            if (v.isNull())
                continue;
            seen = true;
            numeric = numeric && isNumber(v.type());
            date = date && (v.type() == db::Value::Type::Date || v.type() == db::Value::Type::DateTime);
        }
        // Numeric columns are also right-aligned.
        column.numeric = column.alignRight = numeric && seen;
        column.date = date && seen;
        snapshot.columns.append(column);
    }
    snapshot.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        snapshot.appendRowWith([&](int c) { return cellText(rows.value(r, c)); });
    return snapshot;
}
