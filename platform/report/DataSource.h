#pragma once

#include "platform/db/Value.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace report {

// The rows a report reads: a table of named columns with random access, so
// that group totals can be shown in group headers. The renderer only reads;
// the rows must not change while a report is being laid out. The program
// adapts its data sets and statements to this (the engine never touches the
// database).
class DataSource
{
public:
    virtual ~DataSource();

    [[nodiscard]] virtual int rowCount() const = 0;
    [[nodiscard]] virtual int columnCount() const = 0;
    [[nodiscard]] virtual QString columnName(int column) const = 0;
    [[nodiscard]] virtual db::Value value(int row, int column) const = 0;

    // The column of that name, without case; -1 when there is none.
    [[nodiscard]] virtual int columnIndex(QStringView name) const;
    [[nodiscard]] QStringList columnNames() const;
};

// Rows held in memory: for tests, prepared lists and adapters that copy.
class MemoryDataSource : public DataSource
{
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(QStringList columns) : m_columns(std::move(columns)) {}

    void setColumns(const QStringList &columns);
    // A row shorter than the columns reads as null in the missing ones.
    void addRow(QList<db::Value> row) { m_rows.append(std::move(row)); }
    void clear() { m_rows.clear(); }

    [[nodiscard]] int rowCount() const override { return int(m_rows.size()); }
    [[nodiscard]] int columnCount() const override { return int(m_columns.size()); }
    [[nodiscard]] QString columnName(int column) const override { return m_columns.value(column); }
    [[nodiscard]] db::Value value(int row, int column) const override;
    [[nodiscard]] int columnIndex(QStringView name) const override;

private:
    QStringList m_columns;
    mutable QHash<QString, int> m_index; // upper-case name -> column, built on first use
    QList<QList<db::Value>> m_rows;
};

} // namespace report
