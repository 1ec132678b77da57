#pragma once

#include <QList>
#include <QStringList>

#include "app/core/printing/PrintColumn.h"
#include "platform/report/DataSource.h"

namespace grid {
class DataGrid;
}

// The rows of a grid as it shows them, for printing: the data rows in the
// grid's order and filter (group rows left out) and only the fields of its
// visible columns, so a field the grid hides (a password hash) is never
// printed or exported. Values are the typed values of the grid's data set
// (numbers stay numbers for formats and totals); a grid over another model
// gives its texts. Every row is read when it is made; the grid must stay
// unchanged while it is used.
class GridPrintRows : public report::DataSource
{
public:
    explicit GridPrintRows(grid::DataGrid &grid);

    // The visible columns as the grid shows them, in its order: titles,
    // widths, alignment, display formats (a flag column as "√"), footers in
    // the formats the grid shows them in, merged runs of equal cells.
    [[nodiscard]] const QList<PrintColumn> &columns() const { return m_columns; }
    // The same without reading the rows: what a default layout prints of
    // another data set with these fields (a report's whole result).
    [[nodiscard]] static QList<PrintColumn> columnsOf(const grid::DataGrid &grid);
    // The grid's groups with their summaries; no field when it groups none.
    [[nodiscard]] static PrintGrouping groupingOf(const grid::DataGrid &grid);

    [[nodiscard]] int rowCount() const override { return int(m_rows.size()); }
    [[nodiscard]] int columnCount() const override { return int(m_fields.size()); }
    [[nodiscard]] QString columnName(int column) const override { return m_fields.value(column); }
    [[nodiscard]] db::Value value(int row, int column) const override;

private:
    grid::DataGrid &m_grid;
    QList<PrintColumn> m_columns;
    QStringList m_fields;
    QList<int> m_gridColumns;   // the grid column of each field
    QList<int> m_dataSetFields; // the data set's field of each, -1 when none
    QList<int> m_rows;          // the grid's rows that hold data
};

// The rows of the grid's model with every field kept, in the order and
// filter the grid shows them (its data rows: sorted, filtered, by group):
// what a report prints of its whole result. `rows` are the model's rows one
// for one (a report's result). Every row is read when it is made; the grid
// and the rows must stay unchanged while it is used.
class GridOrderedRows : public report::DataSource
{
public:
    GridOrderedRows(const report::DataSource &rows, grid::DataGrid &grid);

    [[nodiscard]] int rowCount() const override { return int(m_order.size()); }
    [[nodiscard]] int columnCount() const override { return m_rows.columnCount(); }
    [[nodiscard]] QString columnName(int column) const override { return m_rows.columnName(column); }
    [[nodiscard]] int columnIndex(QStringView name) const override { return m_rows.columnIndex(name); }
    [[nodiscard]] db::Value value(int row, int column) const override;

private:
    const report::DataSource &m_rows;
    QList<int> m_order; // the rows' index of each row shown
};
