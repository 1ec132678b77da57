#pragma once

#include <QLabel>
#include <QPointer>

namespace grid {
class DataGrid;
}

// A label that tells how many rows a grid's list has: every row of the
// query, not only those read so far. The grid reads the rest between events
// (DataGrid::setCountsAllRows) and the label follows each change: another
// query, a refresh, a filter, rows added or deleted. Until the last row is
// read the number shows as "…".
class RowCountLabel : public QLabel
{
    Q_OBJECT
public:
    // The text with "%1" where the number goes ("共%1条").
    explicit RowCountLabel(const QString &format, QWidget *parent = nullptr);

    // The grid counted; none shows 0.
    void setGrid(grid::DataGrid *grid);
    // The rows, -1 while they are still being read.
    [[nodiscard]] int count() const;

private:
    void showCount();

    QString m_format;
    QPointer<grid::DataGrid> m_grid;
};
