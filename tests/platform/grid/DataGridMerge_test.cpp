#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardItemModel>

#include "platform/grid/DataGrid.h"

using grid::DataGrid;
using grid::GridColumn;

namespace {

GridColumn column(const char *field, bool merge)
{
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.mergeEqual = merge;
    return c;
}

void append(QStandardItemModel &m, const char *group, const char *name, const char *date)
{
    m.appendRow({new QStandardItem(QString::fromLatin1(group)), new QStandardItem(QString::fromLatin1(name)),
                 new QStandardItem(QString::fromLatin1(date))});
}

} // namespace

// Equal neighbours of a merging column become one cell, rows added later
// continue the run they meet, other columns keep their cells.
TEST(DataGridMergeTest, EqualNeighbouringCellsOfAMergingColumnSpanTheirRows)
{
    QStandardItemModel m(0, 3);
    m.setHorizontalHeaderLabels({QStringLiteral("GRP"), QStringLiteral("NAME"), QStringLiteral("DATE")});
    for (const char *name : {"a", "a", "b", "b", "b", "a"})
        append(m, "x", name, "d");
    DataGrid g;
    g.setColumns({column("GRP", false), column("NAME", true), column("DATE", false)});
    g.setSourceModel(&m);
    EXPECT_EQ(g.rowSpan(0, 1), 2);
    EXPECT_EQ(g.rowSpan(2, 1), 3);
    EXPECT_EQ(g.rowSpan(5, 1), 1);
    EXPECT_EQ(g.rowSpan(0, 2), 1);
    append(m, "x", "a", "d");
    append(m, "x", "a", "d");
    EXPECT_EQ(g.rowSpan(5, 1), 3);
}

// In a grouped grid a run ends at its group: the group's row and footer
// stand between runs of equal cells.
TEST(DataGridMergeTest, RunsStayInsideTheirGroup)
{
    QStandardItemModel m(0, 3);
    m.setHorizontalHeaderLabels({QStringLiteral("GRP"), QStringLiteral("NAME"), QStringLiteral("DATE")});
    for (const char *group : {"A", "A", "B", "B"})
        append(m, group, "same", "d");
    DataGrid g;
    g.setColumns({column("GRP", false), column("NAME", true), column("DATE", false)});
    g.setSourceModel(&m);
    g.setGrouping(QStringLiteral("GRP"));
    // A's row, two rows, A's footer; B's row, two rows, B's footer.
    ASSERT_EQ(g.proxy()->rowCount(), 8);
    EXPECT_EQ(g.rowSpan(1, 1), 2);
    EXPECT_EQ(g.rowSpan(5, 1), 2);
    EXPECT_EQ(g.rowSpan(3, 1), 1);
}
