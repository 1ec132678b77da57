/*
 * Turns a grid into print input: its visible columns become PrintColumns and its shown data rows
 * become a report data source. The constructor fetches the rows, takes the columns from columnsOf,
 * then records three parallel lists per visible column (field name, grid column index, data-set
 * field index) and the proxy rows of kind Data. value maps a print row to its proxy row and reads
 * the typed data-set value where the field exists, else the proxy's value. GridOrderedRows keeps
 * every field of a given source and only reorders and filters it by the proxy's source rows.
 */
#include "app/core/printing/GridPrintRows.h"

#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

QList<PrintColumn> GridPrintRows::columnsOf(const grid::DataGrid &grid)
{
    const db::DataSet *ds = grid.dataSet();
    QList<PrintColumn> columns;
    for (const grid::GridColumn &g : grid.columns()) {
        if (!g.visible)
            continue;
        // -1 when the grid has no data set or the field is not in it; such a column then gets no
        // format from the data set.
        const int field = ds ? ds->fieldIndex(g.fieldName) : -1;
        PrintColumn p;
        p.title = g.shownTitle();
        p.field = g.fieldName;
        p.width = g.width;
        p.alignment = g.alignment;
        p.displayFormat = g.displayFormat;
        p.hideRepeats = g.mergeEqual;
        // A Check column always prints the flag format, whatever its own format; any other column
        // falls back to its data-set field's format only when the grid gives none.
        if (g.kind == grid::ColumnKind::Check)
            p.displayFormat = PrintFlagFormat();
        else if (p.displayFormat.isEmpty() && field >= 0)
            p.displayFormat = ds->field(field).displayFormat;
        // Any footer type not listed leaves the column without a footer.
        switch (g.footerType) {
        case grid::FooterType::Sum:
            p.footerSum = true;
            // The format the grid's footer shows it in, when it has one.
            p.footerText = g.footerValue.isEmpty() ? g.displayFormat : g.footerValue;
            break;
        case grid::FooterType::Count:
            p.footerCount = true;
            p.footerText = grid::GridProxyModel::countFormat(g.footerValue);
            break;
        case grid::FooterType::StaticText:
            p.footerText = g.footerValue;
            break;
        default:
            break;
        }
        columns.append(p);
    }
    return columns;
}

PrintGrouping GridPrintRows::groupingOf(const grid::DataGrid &grid)
{
    const grid::GridProxyModel *proxy = grid.proxy();
    return {proxy->groupField(), proxy->groupSummaries(), proxy->hasGroupFooters()};
}

GridPrintRows::GridPrintRows(grid::DataGrid &grid) : m_grid(grid)
{
    grid.fetchAllRows();
    m_columns = columnsOf(grid);
    const db::DataSet *ds = grid.dataSet();
    // The three lists are appended together, so index i of each describes the same visible column.
    for (int c = 0; c < grid.columnCount(); ++c) {
        const grid::GridColumn &g = grid.column(c);
        if (!g.visible)
            continue;
        m_fields.append(g.fieldName);
        m_gridColumns.append(c);
        m_dataSetFields.append(ds ? ds->fieldIndex(g.fieldName) : -1);
    }
    const grid::GridProxyModel *proxy = grid.proxy();
    // m_rows holds proxy row numbers; group rows and any other non-Data rows are skipped, so print
    // row 0 is the first data row shown.
    for (int r = 0; r < proxy->rowCount(); ++r)
        if (proxy->rowKind(r) == grid::GridProxyModel::RowKind::Data)
            m_rows.append(r);
}

db::Value GridPrintRows::value(int row, int column) const
{
    // An out-of-range row or column gives a default db::Value.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    const grid::GridProxyModel *proxy = m_grid.proxy();
    const int shown = m_rows[row];
    // Reading the data set through sourceRow keeps numbers and dates typed; a field the data set
    // lacks falls back to the proxy's value for that grid column.
    if (const db::DataSet *ds = m_grid.dataSet(); ds && m_dataSetFields[column] >= 0)
        return ds->value(proxy->sourceRow(shown), m_dataSetFields[column]);
    return db::Value::fromVariant(proxy->value(shown, m_gridColumns[column]));
}

GridOrderedRows::GridOrderedRows(const report::DataSource &rows, grid::DataGrid &grid) : m_rows(rows)
{
    grid.fetchAllRows();
    const grid::GridProxyModel *proxy = grid.proxy();
    m_order.reserve(proxy->rowCount());
    for (int r = 0; r < proxy->rowCount(); ++r) {
        // Rows whose source row is outside `rows` are dropped; for example proxy row 0 with source
        // row 5 becomes print row 0 reading row 5 of `rows`.
        const int source = proxy->sourceRow(r);
        if (proxy->rowKind(r) == grid::GridProxyModel::RowKind::Data && source >= 0 && source < rows.rowCount())
            m_order.append(source);
    }
}

db::Value GridOrderedRows::value(int row, int column) const
{
    // Rows outside the order give a default db::Value; columns pass straight to `rows`.
    return row >= 0 && row < m_order.size() ? m_rows.value(m_order[row], column) : db::Value();
}
