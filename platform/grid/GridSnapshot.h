#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace grid {

// The texts of a grid as it shows them, taken once on the GUI thread so that
// an export can be written on a worker: the visible columns with their
// captions, every row (data rows, group rows and group footers), and the
// footer. Cells are kept in one buffer, not one string each, so a snapshot
// of a million rows stays small.
class GridSnapshot
{
public:
    enum class RowKind : quint8 { Data, Group, GroupFooter };

    struct Column
    {
        QString title;
        int width = 64;         // pixels
        bool alignRight = false;
        bool numeric = false;   // numbers may be written as numbers
        bool date = false;      // and dates as dates
    };

    QString title;
    QList<Column> columns;
    // The footer row (empty: the grid shows none), one text per column.
    QStringList footer;

    [[nodiscard]] int rowCount() const { return int(m_kinds.size()); }
    [[nodiscard]] int columnCount() const { return int(columns.size()); }
    [[nodiscard]] RowKind rowKind(int row) const { return m_kinds[size_t(row)]; }
    [[nodiscard]] int rowLevel(int row) const { return m_levels[size_t(row)]; }
    // A group row has one text, which spans the row; its other cells are empty.
    [[nodiscard]] QStringView cell(int row, int column) const;
    // Whether the totals under a column (its cells in group footers and the
    // footer) are numbers where they read as numbers: under a numeric
    // column, and under one whose data rows show no text at all (all empty,
    // or no rows), whose values nothing typed, yet whose sums are numbers
    // all the same (a sum of nothing is 0).
    [[nodiscard]] bool totalsAreNumbers(int column) const;

    // Appends a row; cells beyond the column count are dropped, missing ones
    // are empty.
    void appendRow(const QStringList &cells, RowKind kind = RowKind::Data, int level = 0);
    // Appends a row whose cells come one by one through cellText(column).
    template<typename CellText>
    void appendRowWith(CellText cellText, RowKind kind = RowKind::Data, int level = 0)
    {
        if (m_shown.size() < size_t(columnCount()))
            m_shown.resize(size_t(columnCount()), false);
        for (int c = 0; c < columnCount(); ++c) {
            const qsizetype begin = m_chars.size();
            m_chars += cellText(c);
            m_ends.push_back(quint32(m_chars.size()));
            if (kind == RowKind::Data && m_chars.size() > begin)
                m_shown[size_t(c)] = true;
        }
        m_kinds.push_back(kind);
        m_levels.push_back(quint8(qBound(0, level, 255)));
    }
    void reserve(int rows);

private:
    QString m_chars;
    std::vector<quint32> m_ends; // end of each cell in m_chars, row by row
    std::vector<RowKind> m_kinds;
    std::vector<quint8> m_levels;
    std::vector<bool> m_shown; // per column: a data row shows a text in it
};

} // namespace grid
