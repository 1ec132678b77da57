/*
 * Implements the column lookups of DataSource. The base class scans every column by name without
 * case, and MemoryDataSource answers the same question from an upper-case hash that it builds
 * lazily.
 */
#include "platform/report/DataSource.h"

namespace report {

DataSource::~DataSource() = default;

int DataSource::columnIndex(QStringView name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (QStringView(columnName(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList DataSource::columnNames() const
{
    QStringList names;
    const int n = columnCount();
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names.append(columnName(i));
    return names;
}

void MemoryDataSource::setColumns(const QStringList &columns)
{
    m_columns = columns;
    m_index.clear();
}

db::Value MemoryDataSource::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const QList<db::Value> &r = m_rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : db::Value();
}

int MemoryDataSource::columnIndex(QStringView name) const
{
    if (m_index.isEmpty() && !m_columns.isEmpty()) {
        // The hash is filled from the last column to the first, so that with duplicate names the
        // lowest index is inserted last and wins. For example, columns ID, Name, id map ID to 0.
        // setColumns empties the hash so that the next lookup rebuilds it.
        for (int i = int(m_columns.size()) - 1; i >= 0; --i)
            m_index.insert(m_columns.at(i).toUpper(), i);
    }
    return m_index.value(name.toString().toUpper(), -1);
}

} // namespace report
