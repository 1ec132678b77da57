/*
 * Shows a grid's total row count in a format text. The label turns on the grid's counting of all
 * rows, updates on rowCountChanged, and shows "…" until the last row is read.
 */
#include "app/core/grid/RowCountLabel.h"

#include "platform/grid/DataGrid.h"

RowCountLabel::RowCountLabel(const QString &format, QWidget *parent) : QLabel(parent), m_format(format)
{
    setTextFormat(Qt::PlainText);
    showCount();
}

void RowCountLabel::setGrid(grid::DataGrid *grid)
{
    if (m_grid == grid)
        return;
    if (m_grid) {
        disconnect(m_grid, nullptr, this, nullptr);
        // The old grid stops reading every row once no label counts it.
        m_grid->setCountsAllRows(false);
    }
    m_grid = grid;
    if (m_grid) {
        m_grid->setCountsAllRows(true);
        connect(m_grid, &grid::DataGrid::rowCountChanged, this, &RowCountLabel::showCount);
    }
    showCount();
}

int RowCountLabel::count() const
{
    if (!m_grid)
        return 0;
    return m_grid->isAllRowsRead() ? m_grid->dataRowCount() : -1;
}

void RowCountLabel::showCount()
{
    const int rows = count();
    setText(m_format.arg(rows < 0 ? QStringLiteral("…") : QString::number(rows)));
}
