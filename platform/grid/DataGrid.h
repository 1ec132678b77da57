#pragma once

#include "platform/grid/GridColumn.h"
#include "platform/grid/GridProxyModel.h"
#include "platform/ui/EnterMovesOn.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTableView>

#include <functional>
#include <memory>

namespace db {
class DataSet;
class DbError;
class Decimal;
} // namespace db

namespace grid {

class GridSnapshot;

// The data grid of the program's windows, over any item model and notably a
// data set's model (db::DataSetModel), whose current row it follows both
// ways. It never copies rows: the model is read as the view scrolls.
//
// Columns are GridColumn values in display order, each bound to a field by
// name. Besides a table view it offers: a footer row with sums, averages,
// counts, a field's value or a fixed text per column; alternate row colours;
// sorting on a title click (again to reverse); a filter row under the titles;
// a title menu (columns shown, sort, filter row); whole-row and multi-row
// selection; copy and paste of rows as tab-separated text; group rows with
// group and footer summaries (report grids); Enter moving to the next column
// and, after the last, to the next row or a new one.
//
// Footers cover every row: while a footer sums and the model has rows left
// to read, the grid reads them in small slices between events, so the sum
// completes without blocking the window (isFooterComplete()).
//
// Stored layouts: layoutName() names the grid for them; the application
// installs the routines that save and restore (setLayoutHooks()).
class DataGrid : public QTableView, public ui::EnterNavigable
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The model shown (not owned). A db::DataSetModel makes the grid follow
    // and move its data set's current row.
    void setSourceModel(QAbstractItemModel *model);
    [[nodiscard]] QAbstractItemModel *sourceModel() const;
    [[nodiscard]] db::DataSet *dataSet() const;
    [[nodiscard]] GridProxyModel *proxy() const { return m_proxy; }

    // Columns, in display order.
    [[nodiscard]] const QList<GridColumn> &columns() const { return m_columns; }
    [[nodiscard]] int columnCount() const { return int(m_columns.size()); }
    [[nodiscard]] const GridColumn &column(int i) const { return m_columns.at(i); }
    void setColumns(const QList<GridColumn> &columns);
    void setColumn(int i, const GridColumn &column);
    int appendColumn(const GridColumn &column);
    void moveColumn(int from, int to);
    void removeColumn(int i);
    // The first column of that field, ignoring case; -1 when none.
    [[nodiscard]] int findColumn(const QString &fieldName) const;
    // One column per field of the model (a data set's visible fields, titled
    // by their display labels).
    void setColumnsFromSource();
    [[nodiscard]] int frozenColumns() const { return m_frozenColumns; }
    void setFrozenColumns(int n) { m_frozenColumns = qMax(0, n); }

    // Behaviour.
    void setReadOnly(bool on);
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    void setMultiSelect(bool on);
    void setSortOnTitleClick(bool on) { m_sortOnTitleClick = on; }
    void setFooterVisible(bool on);
    [[nodiscard]] bool isFooterVisible() const { return m_footerVisible; }
    void setFilterRowVisible(bool on);
    [[nodiscard]] bool isFilterRowVisible() const { return m_filterVisible; }
    // Sorts the rows on a column (none: the rows' own order). The titles'
    // marker tells the order the rows have: this sort's, else that of the
    // data set's select (its ORDER BY's first term, when the grid shows
    // that field), else none.
    void sortByField(const QString &fieldName, Qt::SortOrder order);

    // Grouping (see GridProxyModel::setGrouping); the group rows span the grid.
    void setGrouping(const QString &fieldName, const QList<GroupSummary> &summaries = {}, bool groupFooters = true);

    // The footer cell of a column as shown, and its number (sums and averages
    // as exact decimals, counts as integers).
    [[nodiscard]] QString footerText(int column) const;
    [[nodiscard]] db::Decimal footerValue(int column) const;
    [[nodiscard]] bool isFooterComplete() const;
    // Reads every row the model has left (the footers then cover them all).
    void fetchAllRows();

    // Row counts. dataRowCount() is the data rows read so far (group rows
    // left out). While counting is on, the grid reads whatever rows the
    // model has left in slices between events, as it does for footers, after
    // every new query, refresh or filter, so that the count comes to cover
    // every row (isAllRowsRead()) without blocking the window;
    // rowCountChanged() tells each change of the count or of its
    // completeness.
    void setCountsAllRows(bool on);
    [[nodiscard]] int dataRowCount() const;
    [[nodiscard]] bool isAllRowsRead() const;

    // The visible columns, every row (reading all) and the footer, as shown.
    [[nodiscard]] GridSnapshot snapshot(const std::function<bool(int)> &progress = {});

    // Stored layouts. A grid's layout name begins with its window's class
    // name: the C++ class, or the name set here on a window whose one C++
    // class serves several window classes (each report of the report table),
    // before its grids save or restore.
    [[nodiscard]] QString layoutName() const;
    static void setWindowClassName(QWidget *window, const QString &className);
    void setLayoutName(const QString &name) { m_layoutName = name; }
    using LayoutHook = std::function<void(DataGrid &)>;
    static void setLayoutHooks(LayoutHook save, LayoutHook restore);
    // Restore the stored layout when first shown.
    void setRestoreLayoutOnShow(bool on) { m_restoreOnShow = on; }
    void saveLayout();
    void restoreLayout();

    // A delegate of this grid for every column of a kind, in place of the
    // registry's (DelegateRegistry); owned by the grid.
    void setKindDelegate(ColumnKind kind, QAbstractItemDelegate *delegate);

    // The selected rows (whole rows) as tab-separated text, and pasting it
    // into the rows from the current one on (not on a read-only grid).
    void copySelection();
    void paste();

    bool moveOnEnter() override;

Q_SIGNALS:
    void footersChanged();
    void rowCountChanged();
    // A database error while following or moving the data set's row, or
    // one its data set model reports (a value typed that is refused).
    void databaseError(const db::DbError &error);
    // The operator moved or resized a column, or changed which are shown.
    void columnsChangedByUser();

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    // An editor left as it opened writes nothing back.
    void commitData(QWidget *editor) override;
    void showEvent(QShowEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class FooterBar;
    class FilterRow;

    void syncColumns();
    void showOrder();
    void applyDelegates();
    void onRowsRebuilt();
    // Group rows in first..last span the whole row.
    void spanGroupRows(int first, int last);
    // Runs of equal cells in first..last (and the runs they continue) of the
    // columns that merge them span their rows.
    void mergeEqualCells(int first, int last);
    void followDataSetRow(int sourceRow);
    void scheduleFooters();
    void computeFooters();
    void addFooterRows(int first, int last);
    void continueFetch();
    void showTitleMenu(const QPoint &pos);
    [[nodiscard]] bool hasAggregateFooter() const;
    // Footers or a count need every row read.
    [[nodiscard]] bool readsAllRows() const;
    [[nodiscard]] QWidget *form() const;

    GridProxyModel *m_proxy;
    QPointer<QAbstractItemModel> m_source;
    QPointer<db::DataSet> m_dataSet;
    QList<GridColumn> m_columns;
    int m_frozenColumns = 0;
    bool m_readOnly = false;
    bool m_sortOnTitleClick = true;
    bool m_footerVisible = false;
    bool m_countsAllRows = false;
    bool m_filterVisible = false;
    bool m_restoreOnShow = false;
    bool m_shownOnce = false;
    bool m_followingDataSet = false;
    bool m_syncingHeader = false;
    QString m_layoutName;
    FooterBar *m_footer;
    FilterRow *m_filterRow;
    struct Footer;
    std::unique_ptr<std::vector<Footer>> m_footerValues;
    bool m_footersDirty = false;
    bool m_fetching = false;
    QHash<int, QAbstractItemDelegate *> m_kindDelegates;
    QList<QAbstractItemDelegate *> m_ownDelegates;
};

} // namespace grid
