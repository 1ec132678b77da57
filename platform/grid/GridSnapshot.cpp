/*
 * Reads cells back out of the snapshot's single character buffer, using the stored end offset of
 * each cell, and tells which columns' totals are written as numbers.
 */
#include "platform/grid/GridSnapshot.h"

namespace grid {

QStringView GridSnapshot::cell(int row, int column) const
{
    const size_t i = size_t(row) * size_t(columnCount()) + size_t(column);
    // Cell i starts where cell i-1 ended. With 3 columns, row 1 column 2 is cell i = 5, and cell 0
    // starts at 0.
    const quint32 begin = i == 0 ? 0 : m_ends[i - 1];
    return QStringView(m_chars).mid(begin, m_ends[i] - begin);
}

bool GridSnapshot::totalsAreNumbers(int column) const
{
    return columns.at(column).numeric || size_t(column) >= m_shown.size() || !m_shown[size_t(column)];
}

void GridSnapshot::appendRow(const QStringList &cells, RowKind kind, int level)
{
    appendRowWith([&](int c) { return c < cells.size() ? cells.at(c) : QString(); }, kind, level);
}

void GridSnapshot::reserve(int rows)
{
    m_ends.reserve(size_t(rows) * size_t(columnCount()));
    m_kinds.reserve(size_t(rows));
    m_levels.reserve(size_t(rows));
}

} // namespace grid
