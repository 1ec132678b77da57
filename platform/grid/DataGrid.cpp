/*
 * Shows a data set or other item model as a table of GridColumn columns, through a GridProxyModel
 * that sorts, filters and groups the rows. The grid keeps its column list in logical order and
 * pushes every change through syncColumns to the proxy, the header, the delegates and the filter
 * edits. With a db::DataSetModel source, the grid's current row and the data set's record number
 * follow each other both ways, and m_followingDataSet keeps each side from echoing the other.
 * Footer totals are kept lazily: scheduleFooters queues one recompute, inserted rows are added as
 * they arrive, and when totals need every row the rest are fetched in short slices. The filter row
 * and the footer bar are child widgets placed in the viewport margins, and layouts are saved and
 * restored through hooks shared by every grid in the process.
 */
#include "platform/grid/DataGrid.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/db/SelectOrder.h"
#include "platform/grid/DelegateRegistry.h"
#include "platform/grid/GridSnapshot.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStyledItemDelegate>

namespace grid {

namespace {

// The titles' sort marker points up over rows in ascending order and down
// over rows in descending order, whatever the platform's style draws for
// them. (A header gives the style "sort down" for ascending rows.)
class SortMarkerStyle : public QProxyStyle
{
public:
    // Only header sort arrows are redrawn. Everything else goes to the proxied style unchanged,
    // including a header that has no sort indicator.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // qstyleoption_cast yields null when the option is not a header option, and such an option
        // is drawn by the default path.
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
        if (element != PE_IndicatorHeaderArrow || !header || header->sortIndicator == QStyleOptionHeader::None) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A header reports SortDown for ascending rows, so SortDown is drawn as an up arrow and
        // SortUp as a down arrow.
        const bool ascending = header->sortIndicator == QStyleOptionHeader::SortDown;
        QProxyStyle::drawPrimitive(ascending ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, option, painter, widget);
    }
};

// A function-local static, so one hook is shared by every DataGrid and is built on first use.
// setLayoutHooks replaces it, and saveLayout calls it.
DataGrid::LayoutHook &saveHook()
{
    static DataGrid::LayoutHook hook;
    return hook;
}

DataGrid::LayoutHook &restoreHook()
{
    static DataGrid::LayoutHook hook;
    return hook;
}

// The grid's own delegate, for the columns no kind's delegate takes: group
// rows in bold on a tinted background, and editors that keep what they
// opened with (DelegateRegistry::rememberOpening).
class GroupRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row kind comes from RowKindRole. Data rows paint as usual, group rows paint bold on one
    // background, and every other non-data row (such as a group footer) paints bold on a grey one.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(RowKindRole).toInt() == int(GridProxyModel::RowKind::Data)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        o.font.setBold(true);
        o.backgroundBrush = index.data(RowKindRole).toInt() == int(GridProxyModel::RowKind::Group)
                                ? QColor(0xE8, 0xEE, 0xF8)
                                : QColor(0xF4, 0xF4, 0xF4);
        QStyledItemDelegate::paint(painter, o, index);
    }
    // Recording the editor's opening value lets DataGrid::commitData skip an editor that was left
    // as it opened.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        DelegateRegistry::rememberOpening(editor);
    }
};

// What a column's cells hold, for the exports: numbers and dates by the
// column's kind, else by the type of its field's values (the first value a
// data row holds: group rows and footers are texts).
void setValueKind(const GridProxyModel &proxy, const GridColumn &col, int column, GridSnapshot::Column &out)
{
    // These kinds decide the class without reading any row. A Check column is neither a number nor
    // a date, because the export shows its tick as text.
    switch (col.kind) {
    case ColumnKind::Money:
    case ColumnKind::Quantity:
    case ColumnKind::Price: out.numeric = true; return;
    case ColumnKind::Date: out.date = true; return;
    case ColumnKind::Check: return; // its tick
    default: break;
    }
    // Walks down to the first data row whose value is set. If a column is all NULL, every row is
    // read and out is left as it came in.
    for (int r = 0; r < proxy.rowCount(); ++r) {
        if (proxy.rowKind(r) != GridProxyModel::RowKind::Data)
            continue;
        const QVariant v = proxy.index(r, column).data(Qt::EditRole);
        if (!v.isValid() || v.isNull())
            continue;
        // Both flags come from that single value, so a column whose values mix types is classed by
        // its first non-null value.
        out.numeric = GridProxyModel::isNumber(v);
        out.date = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
        return;
    }
}

// Name of a dynamic property on a window. setWindowClassName writes it, and layoutName uses it in
// place of the window's meta-class name.
constexpr char kWindowClass[] = "gridWindowClass";

} // namespace

// Running totals for one column: sum and values give the average, and rows gives the count.
struct DataGrid::Footer
{
    db::Decimal sum;
    int values = 0; // non-null values summed
    int rows = 0;   // data rows seen
};

// The footer row: one cell under each visible column, scrolled with them.
class DataGrid::FooterBar : public QWidget
{
public:
    // A child of the grid rather than of the viewport, so it can sit in the bottom viewport margin
    // that updateGeometries reserves.
    explicit FooterBar(DataGrid *grid) : QWidget(grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        QHeaderView *header = m_grid->horizontalHeader();
        // Converts the header's viewport positions into this bar's coordinates.
        // sectionViewportPosition already moves with horizontal scrolling, so scrolling only needs
        // a repaint.
        const int offset = m_grid->viewport()->x() - x();
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            if (m_grid->isColumnHidden(c))
                continue;
            // For example, a section at viewport position 40 and 80 wide, with the viewport and
            // the bar both at x 2, gives a cell from 40 to 119.
            const QRect cell(header->sectionViewportPosition(c) + offset, 0, header->sectionSize(c), height());
            p.setPen(palette().color(QPalette::Mid));
            // Shrinking the rect by one pixel keeps its right and bottom border lines inside the
            // cell, so neighbouring cells share no line.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            // The text is inset 3 px on each side. It takes the column's footerAlignment, always
            // centred vertically.
            p.drawText(cell.adjusted(3, 0, -3, 0), int(m_grid->column(c).footerAlignment | Qt::AlignVCenter),
                       m_grid->footerText(c));
        }
    }

private:
    DataGrid *m_grid;
};

// The filter row: an edit under each visible title; typing filters the rows
// a moment after the last key.
class DataGrid::FilterRow : public QWidget
{
public:
    // The timer is single-shot and restarted by every edit, so apply runs once, 300 ms after the
    // last key.
    explicit FilterRow(DataGrid *grid) : QWidget(grid), m_grid(grid)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(300);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { apply(); });
    }

    // Drops and recreates one edit per column, hidden columns included, so edit index equals
    // column index. Each edit is seeded from the proxy's current filter texts, so a rebuild keeps
    // the active filter.
    void rebuild()
    {
        qDeleteAll(m_edits);
        m_edits.clear();
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            auto *edit = new QLineEdit(this);
            edit->setFrame(false);
            edit->setText(m_grid->proxy()->filterTexts().value(c));
            // textEdited fires only for user typing, not for setText, so seeding the edits above
            // never starts a filter pass.
            QObject::connect(edit, &QLineEdit::textEdited, &m_timer, qOverload<>(&QTimer::start));
            m_edits << edit;
        }
        place();
    }

    // Hidden columns' edits are hidden but keep their geometry. Width minus one leaves a one-pixel
    // gap between neighbouring edits.
    void place()
    {
        QHeaderView *header = m_grid->horizontalHeader();
        const int offset = m_grid->viewport()->x() - x();
        for (int c = 0; c < m_edits.size(); ++c) {
            m_edits[c]->setVisible(!m_grid->isColumnHidden(c));
            m_edits[c]->setGeometry(header->sectionViewportPosition(c) + offset, 0, header->sectionSize(c) - 1, height());
        }
    }

    // Sends one text per column, in column order, including the texts of hidden columns.
    void apply()
    {
        QStringList texts;
        for (QLineEdit *e : std::as_const(m_edits))
            texts << e->text();
        m_grid->proxy()->setFilterTexts(texts);
    }

private:
    DataGrid *m_grid;
    QList<QLineEdit *> m_edits;
    QTimer m_timer;
};

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), m_proxy(new GridProxyModel(this)), m_footer(new FooterBar(this)), m_filterRow(new FilterRow(this))
{
    setModel(m_proxy);
    // The default delegate for every column whose kind has no delegate of its own (see
    // applyDelegates).
    setItemDelegate(new GroupRowDelegate(this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // With tab navigation off, Tab leaves the grid. Moving on within the grid is done by Enter
    // through moveOnEnter.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of font height plus 6. The footer bar's height in updateGeometries
    // is derived from it.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // QWidget::setStyle does not take ownership of the style, so the header is made its parent to
    // delete it.
    auto *markers = new SortMarkerStyle;
    markers->setParent(horizontalHeader());
    horizontalHeader()->setStyle(markers);
    m_footer->hide();
    m_filterRow->hide();

    // Clicking the title that is already sorted ascending sorts it descending, and any other click
    // sorts ascending. For example, column 2 ascending, clicked, becomes descending, and a further
    // click makes it ascending again. Sorting goes by field name, so it lands on the first column
    // with that field.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_sortOnTitleClick || section < 0 || section >= columnCount())
            return;
        const Qt::SortOrder order = m_proxy->sortColumn() == section && m_proxy->sortOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        sortByField(m_columns.at(section).fieldName, order);
    });
    // A user's drag stores the width in the column, so later syncs and saved layouts keep it. The
    // m_syncingHeader guard stops syncColumns' own resizes from being taken for user changes.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (m_syncingHeader || section < 0 || section >= columnCount())
            return;
        m_columns[section].width = size;
        m_footer->update();
        m_filterRow->place();
        Q_EMIT columnsChangedByUser();
    });
    // The header's visual order is kept equal to the logical order. The move is done in m_columns
    // instead, and the guard makes the undoing moveSection's own sectionMoved signal be ignored.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        if (m_syncingHeader)
            return;
        // Columns stay in logical order: undo the header's move and move the column.
        m_syncingHeader = true;
        horizontalHeader()->moveSection(newVisual, oldVisual);
        m_syncingHeader = false;
        moveColumn(oldVisual, newVisual);
        Q_EMIT columnsChangedByUser();
    });
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &DataGrid::showTitleMenu);
    connect(m_proxy, &GridProxyModel::rowsRebuilt, this, &DataGrid::onRowsRebuilt);
    // Newly inserted rows, such as a fetched batch, are spanned, merged and added to the footer
    // totals on their own, without a full rebuild.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        spanGroupRows(first, last);
        mergeEqualCells(first, last);
        addFooterRows(first, last);
    });
    // Removed rows cannot be subtracted from the totals, so removals and resets recompute the
    // totals from scratch later.
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::scheduleFooters);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::scheduleFooters);
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_proxy, changed, this, &DataGrid::rowCountChanged);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::rowCountChanged);
    connect(m_proxy, &GridProxyModel::rowsRebuilt, this, &DataGrid::rowCountChanged);
    // Changes spanning several rows, and any change to a data row, reschedule the footers.
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        // A group row's or a group footer's summaries changing leave the footers as they are.
        if (topLeft.row() == bottomRight.row() && m_proxy->rowKind(topLeft.row()) != GridProxyModel::RowKind::Data)
            return;
        scheduleFooters();
    });
}

DataGrid::~DataGrid() = default;

// The old data set's and old model's connections are cut before the swap. Only a db::DataSetModel
// supplies a data set. With any other model, row following, appending on Enter and the
// select-order sort marker stay off.
void DataGrid::setSourceModel(QAbstractItemModel *model)
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    if (auto *old = qobject_cast<db::DataSetModel *>(m_source.data()))
        disconnect(old, &db::DataSetModel::databaseError, this, &DataGrid::databaseError);
    m_source = model;
    auto *dsm = qobject_cast<db::DataSetModel *>(model);
    m_dataSet = dsm ? dsm->dataSet() : nullptr;
    if (dsm)
        connect(dsm, &db::DataSetModel::databaseError, this, &DataGrid::databaseError);
    m_proxy->setSourceModel(model);
    if (m_dataSet)
        connect(m_dataSet, &db::DataSet::currentRowChanged, this, &DataGrid::followDataSetRow);
    // Columns are derived from the source only when none are set, so a configured column list
    // survives a change of model.
    if (m_columns.isEmpty())
        setColumnsFromSource();
    scheduleFooters();
}

QAbstractItemModel *DataGrid::sourceModel() const { return m_source; }

db::DataSet *DataGrid::dataSet() const { return m_dataSet; }

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    syncColumns();
}

// An index out of range is ignored without notice, as in moveColumn and removeColumn.
void DataGrid::setColumn(int i, const GridColumn &column)
{
    if (i < 0 || i >= columnCount())
        return;
    m_columns[i] = column;
    syncColumns();
}

// The new column is always last, and its index is returned.
int DataGrid::appendColumn(const GridColumn &column)
{
    m_columns.append(column);
    syncColumns();
    return columnCount() - 1;
}

// The target is clamped and the source is not. For example, with 5 columns, moveColumn(1, 9) moves
// column 1 to index 4, while moveColumn(7, 0) does nothing.
void DataGrid::moveColumn(int from, int to)
{
    if (from < 0 || from >= columnCount())
        return;
    to = qBound(0, to, columnCount() - 1);
    if (from == to)
        return;
    m_columns.move(from, to);
    syncColumns();
}

void DataGrid::removeColumn(int i)
{
    if (i < 0 || i >= columnCount())
        return;
    m_columns.removeAt(i);
    syncColumns();
}

// Matching ignores case and returns the first match, or -1 when no column has the field.
int DataGrid::findColumn(const QString &fieldName) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (m_columns.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Builds one text column per source column. Visibility and read-only come from the data set field
// at the same index when there is one. Without a source, the grid ends up with no columns.
void DataGrid::setColumnsFromSource()
{
    QList<GridColumn> columns;
    if (m_source) {
        for (int c = 0; c < m_source->columnCount(); ++c) {
            GridColumn col;
            col.fieldName = m_proxy->sourceFieldName(c);
            col.title = m_source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (m_dataSet && c < m_dataSet->fieldCount()) {
                col.visible = m_dataSet->field(c).visible;
                col.readOnly = m_dataSet->field(c).readOnly;
            }
            columns << col;
        }
    }
    setColumns(columns);
}

// The proxy gets the columns first, so the column count is right before the header sections are
// hidden and resized. Widths are floored at 1 px. The guard keeps the sectionResized handler from
// copying widths back and signalling a user change.
void DataGrid::syncColumns()
{
    m_syncingHeader = true;
    m_proxy->setColumns(m_columns);
    for (int c = 0; c < columnCount(); ++c) {
        setColumnHidden(c, !m_columns.at(c).visible);
        horizontalHeader()->resizeSection(c, qMax(1, m_columns.at(c).width));
    }
    m_syncingHeader = false;
    applyDelegates();
    m_filterRow->rebuild();
    showOrder();
    scheduleFooters();
    updateGeometries();
}

// A Text column with no registered delegate gets null, which falls back to the view's
// GroupRowDelegate. Any other kind's delegate is created once through DelegateRegistry and then
// reused. If the registry returns null, the column uses the default, and creation is tried again
// on the next call.
void DataGrid::applyDelegates()
{
    for (int c = 0; c < columnCount(); ++c) {
        const ColumnKind kind = m_columns.at(c).kind;
        QAbstractItemDelegate *d = m_kindDelegates.value(int(kind));
        if (!d && kind != ColumnKind::Text) {
            d = DelegateRegistry::create(kind, this);
            if (d) {
                m_kindDelegates.insert(int(kind), d);
                m_ownDelegates << d;
            }
        }
        setItemDelegateForColumn(c, d);
    }
}

// The delegate is reparented so it is deleted with the grid. Passing null for a non-Text kind
// makes applyDelegates create the registry's delegate again.
void DataGrid::setKindDelegate(ColumnKind kind, QAbstractItemDelegate *delegate)
{
    if (delegate)
        delegate->setParent(this);
    m_kindDelegates.insert(int(kind), delegate);
    applyDelegates();
}

// Besides the edit triggers, m_readOnly also blocks paste, appending a row on Enter and the move
// after an editor closes.
void DataGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    setEditTriggers(on ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed));
}

void DataGrid::setMultiSelect(bool on) { setSelectionMode(on ? ExtendedSelection : SingleSelection); }

void DataGrid::setFooterVisible(bool on)
{
    m_footerVisible = on;
    m_footer->setVisible(on);
    scheduleFooters();
    updateGeometries();
}

// Hiding the filter row clears the proxy's filter only when some filter text is non-empty. An
// unused filter row is hidden without re-filtering the rows.
void DataGrid::setFilterRowVisible(bool on)
{
    m_filterVisible = on;
    m_filterRow->setVisible(on);
    if (!on && !m_proxy->filterTexts().join(QString()).isEmpty())
        m_proxy->setFilterTexts({});
    m_filterRow->rebuild();
    updateGeometries();
}

void DataGrid::sortByField(const QString &fieldName, Qt::SortOrder order)
{
    // An unknown field gives -1 to the proxy's sort.
    m_proxy->sort(findColumn(fieldName), order);
    showOrder();
}

// While the proxy has no sort column, the marker shows the first ORDER BY term of the data set's
// select. For example, a select ordered first by some field descending puts a down marker on the
// first column with that field. If no column has it, no marker is shown.
void DataGrid::showOrder()
{
    int column = m_proxy->sortColumn();
    Qt::SortOrder order = m_proxy->sortOrder();
    if (column < 0 && m_dataSet) {
        // Unsorted here: the rows have the order of their select.
        const QList<db::OrderTerm> terms = db::SelectOrder(m_dataSet->selectSql());
        if (!terms.isEmpty() && !terms.first().field.isEmpty()) {
            column = findColumn(terms.first().field);
            order = terms.first().descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
    }
    QHeaderView *header = horizontalHeader();
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, order);
}

void DataGrid::setGrouping(const QString &fieldName, const QList<GroupSummary> &summaries, bool groupFooters)
{
    m_proxy->setGrouping(fieldName, summaries, groupFooters);
}

// Group rows span every column so that their caption reads across the grid. This happens only
// while grouped and mapped, and with more than one column. If the view's delegate was replaced, a
// GroupRowDelegate is put back.
void DataGrid::spanGroupRows(int first, int last)
{
    if (m_proxy->groupField().isEmpty() || !m_proxy->isMapped())
        return;
    for (int r = first; r <= last; ++r)
        if (m_proxy->rowKind(r) == GridProxyModel::RowKind::Group && columnCount() > 1)
            setSpan(r, 0, 1, columnCount());
    if (!dynamic_cast<GroupRowDelegate *>(itemDelegate()))
        setItemDelegate(new GroupRowDelegate(this));
}

// In mergeEqual columns, a run of adjacent data rows with equal display values becomes one spanned
// cell. Group and footer rows break a run.
void DataGrid::mergeEqualCells(int first, int last)
{
    auto same = [this](int a, int b, int c) {
        using Kind = GridProxyModel::RowKind;
        return m_proxy->rowKind(a) == Kind::Data && m_proxy->rowKind(b) == Kind::Data
               && m_proxy->index(a, c).data() == m_proxy->index(b, c).data();
    };
    for (int c = 0; c < columnCount(); ++c) {
        if (!m_columns.at(c).mergeEqual)
            continue;
        // The start is walked back so that inserted rows continuing a run above extend that run.
        // For example, rows 0 to 2 hold "A" and rows 3 and 4 arrive holding "A": row goes back to
        // 0, and one span covers rows 0 to 4.
        int row = first;
        while (row > 0 && row <= last && same(row - 1, row, c))
            --row; // the new rows continue the run above them
        while (row <= last) {
            int end = row;
            // A run may extend past last into rows that already exist below the inserted ones.
            while (end + 1 < m_proxy->rowCount() && same(end, end + 1, c))
                ++end;
            if (end > row)
                setSpan(row, c, end - row + 1, 1);
            row = end + 1;
        }
    }
}

// After a full rebuild, every span is cleared and redone, and the selection returns to the data
// set's current row.
void DataGrid::onRowsRebuilt()
{
    showOrder();
    clearSpans();
    spanGroupRows(0, m_proxy->rowCount() - 1);
    mergeEqualCells(0, m_proxy->rowCount() - 1);
    if (m_dataSet)
        followDataSetRow(m_dataSet->recNo());
    scheduleFooters();
}

void DataGrid::followDataSetRow(int sourceRow)
{
    if (m_followingDataSet)
        return;
    // A data set row with no grid row, because it is filtered out or not yet mapped, leaves the
    // selection as it is.
    const int row = m_proxy->rowOfSource(sourceRow);
    if (row < 0)
        return;
    m_followingDataSet = true;
    // The current column is kept, clamped to the last column, or column 0 when nothing is current.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_proxy->index(row, qMin(column, qMax(0, columnCount() - 1))));
    m_followingDataSet = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Only row changes move the data set. Moves within the row, and changes caused by
    // followDataSetRow, are ignored.
    if (!m_dataSet || m_followingDataSet || !current.isValid() || current.row() == previous.row())
        return;
    const int sourceRow = m_proxy->sourceRow(current.row());
    if (sourceRow < 0 || sourceRow == m_dataSet->recNo())
        return;
    m_followingDataSet = true;
    try {
        m_dataSet->setRecNo(sourceRow);
    } catch (const db::DbError &error) {
        m_followingDataSet = false;
        followDataSetRow(m_dataSet->recNo());
        Q_EMIT databaseError(error);
        return;
    }
    m_followingDataSet = false;
    if (hasAggregateFooter())
        m_footer->update();
}

bool DataGrid::hasAggregateFooter() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const GridColumn &c) {
        return c.footerType == FooterType::Sum || c.footerType == FooterType::Average || c.footerType == FooterType::Count;
    });
}

// All rows are needed when a visible footer sums, averages or counts, or when counting all rows
// was asked for.
bool DataGrid::readsAllRows() const { return (m_footerVisible && hasAggregateFooter()) || m_countsAllRows; }

// Requests are coalesced into one computeFooters on the next event-loop pass. m_footersDirty both
// marks the totals stale and stops a second queueing. Nothing is queued while the footer is hidden
// and all-row counting is off.
void DataGrid::scheduleFooters()
{
    if ((!m_footerVisible && !m_countsAllRows) || m_footersDirty)
        return;
    m_footersDirty = true;
    QTimer::singleShot(0, this, [this] {
        if (m_footersDirty)
            computeFooters();
    });
}

// Starts from zeroed totals sized to the columns and adds the rows loaded so far. Rows fetched
// later come in through rowsInserted and addFooterRows. m_fetching keeps a single fetch chain
// running.
void DataGrid::computeFooters()
{
    m_footersDirty = false;
    m_footerValues = std::make_unique<std::vector<Footer>>(size_t(columnCount()));
    addFooterRows(0, m_proxy->rowCount() - 1);
    if (readsAllRows() && m_proxy->canFetchMore({}) && !m_fetching) {
        m_fetching = true;
        QTimer::singleShot(0, this, &DataGrid::continueFetch);
    }
}

void DataGrid::addFooterRows(int first, int last)
{
    if (!m_footerVisible)
        return;
    // Missing totals, or totals sized for another column count, are rebuilt from scratch instead
    // of added to.
    if (!m_footerValues || m_footerValues->size() != size_t(columnCount())) {
        scheduleFooters();
        return;
    }
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn &col = m_columns.at(c);
        if (col.footerType != FooterType::Sum && col.footerType != FooterType::Average && col.footerType != FooterType::Count)
            continue;
        Footer &f = (*m_footerValues)[size_t(c)];
        const int sc = m_proxy->sourceColumnOf(col.footerFieldName.isEmpty() ? col.fieldName : col.footerFieldName);
        for (int r = first; r <= last; ++r) {
            // Rows without a source row, such as group rows and group footers, are skipped.
            const int sr = m_proxy->sourceRow(r);
            if (sr < 0)
                continue;
            ++f.rows;
            // Count counts every data row. A footer field that is not in the source still counts
            // rows but sums nothing.
            if (col.footerType == FooterType::Count || sc < 0)
                continue;
            db::Decimal d;
            // Only values that toDecimal accepts are summed. For example, 10, NULL and 5 give rows
            // 3, values 2 and sum 15, and the average is taken from 15 and 2.
            if (GridProxyModel::toDecimal(m_source->index(sr, sc).data(Qt::EditRole), &d)) {
                f.sum += d;
                ++f.values;
            }
        }
    }
    m_footer->update();
    Q_EMIT footersChanged();
}

// Fetches for about 15 ms, then yields through a zero timer so the window stays responsive. It
// stops when the source is exhausted or all rows are no longer needed, for example once the footer
// is hidden.
void DataGrid::continueFetch()
{
    QElapsedTimer clock;
    clock.start();
    while (m_proxy->canFetchMore({}) && clock.elapsed() < 15)
        m_proxy->fetchMore({});
    if (m_proxy->canFetchMore({}) && readsAllRows()) {
        QTimer::singleShot(0, this, &DataGrid::continueFetch);
        return;
    }
    m_fetching = false;
    // The last slice may have found the end without a row.
    Q_EMIT rowCountChanged();
}

void DataGrid::setCountsAllRows(bool on)
{
    if (m_countsAllRows == on)
        return;
    m_countsAllRows = on;
    scheduleFooters();
}

int DataGrid::dataRowCount() const
{
    // Without grouping, every proxy row is a data row. With grouping, the data rows are counted by
    // scanning. Either way, only rows loaded so far are counted.
    const int rows = m_proxy->rowCount();
    if (m_proxy->groupField().isEmpty())
        return rows;
    int data = 0;
    for (int r = 0; r < rows; ++r)
        data += m_proxy->rowKind(r) == GridProxyModel::RowKind::Data;
    return data;
}

bool DataGrid::isAllRowsRead() const { return !m_proxy->canFetchMore({}); }

// The totals are final only when no recompute is pending and the source has no more rows.
bool DataGrid::isFooterComplete() const { return !m_footersDirty && !m_proxy->canFetchMore({}); }

// Blocks until the source has nothing more to fetch, then settles any pending recompute so the
// totals are current.
void DataGrid::fetchAllRows()
{
    while (m_proxy->canFetchMore({}))
        m_proxy->fetchMore({});
    if (m_footersDirty)
        computeFooters();
}

db::Decimal DataGrid::footerValue(int column) const
{
    // Gives an empty Decimal for a column out of range, when no totals exist, or for a
    // non-aggregate footer.
    if (!m_footerValues || column < 0 || size_t(column) >= m_footerValues->size())
        return {};
    const Footer &f = (*m_footerValues)[size_t(column)];
    switch (m_columns.at(column).footerType) {
    case FooterType::Sum: return f.sum;
    case FooterType::Average: return GridProxyModel::average(f.sum, f.values);
    case FooterType::Count: return db::Decimal(f.rows);
    default: return {};
    }
}

QString DataGrid::footerText(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const GridColumn &col = m_columns.at(column);
    switch (col.footerType) {
    case FooterType::None: return {};
    case FooterType::StaticText: return col.footerValue;
    // Shows the current row's value of the footer field, or of the column's own field when none is
    // set. It is empty when nothing is current or the current row is not a data row.
    case FooterType::FieldValue: {
        const int row = currentIndex().isValid() ? currentIndex().row() : -1;
        const int sr = m_proxy->sourceRow(row);
        const int sc = m_proxy->sourceColumnOf(col.footerFieldName.isEmpty() ? col.fieldName : col.footerFieldName);
        return sr >= 0 && sc >= 0 ? m_source->index(sr, sc).data(Qt::DisplayRole).toString() : QString();
    }
    // For a Count footer, footerValue is a format handed to countFormat. For Sum and Average it is
    // the number format itself, falling back to the column's displayFormat.
    case FooterType::Count:
        return GridProxyModel::formatNumber(footerValue(column), GridProxyModel::countFormat(col.footerValue));
    case FooterType::Sum:
    case FooterType::Average:
        return GridProxyModel::formatNumber(footerValue(column),
                                            col.footerValue.isEmpty() ? col.displayFormat : col.footerValue);
    }
    return {};
}

GridSnapshot DataGrid::snapshot(const std::function<bool(int)> &progress)
{
    // Every row is read first, so the snapshot holds the whole result rather than only the loaded
    // part.
    fetchAllRows();
    GridSnapshot s;
    s.title = form() ? form()->windowTitle() : QString();
    QList<int> shown;
    // Only shown columns are exported, in logical order, and shown maps each export index to its
    // grid column.
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        shown << c;
        const GridColumn &col = m_columns.at(c);
        GridSnapshot::Column column{col.shownTitle(), horizontalHeader()->sectionSize(c)};
        setValueKind(*m_proxy, col, c, column);
        column.alignRight = column.numeric || (col.alignment & Qt::AlignRight);
        s.columns.append(column);
    }
    const int rows = m_proxy->rowCount();
    s.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const auto kind = m_proxy->rowKind(r);
        s.appendRowWith(
            [&](int i) {
                // A group row exports only its caption, in the first cell.
                if (kind == GridProxyModel::RowKind::Group)
                    return i == 0 ? m_proxy->index(r, 0).data(Qt::DisplayRole).toString() : QString();
                const QModelIndex index = m_proxy->index(r, shown.at(i));
                // A flag as the tick the grid draws.
                if (kind == GridProxyModel::RowKind::Data && m_columns.at(shown.at(i)).kind == ColumnKind::Check)
                    return index.data(Qt::EditRole).toInt() != 0 ? QStringLiteral("√") : QString();
                return index.data(Qt::DisplayRole).toString();
            },
            GridSnapshot::RowKind(int(kind)));
        // progress is called every 4096 rows with the count so far. A false return stops the loop,
        // leaving a partial snapshot.
        if (progress && (r + 1) % 4096 == 0 && !progress(r + 1))
            break;
    }
    if (m_footerVisible) {
        // Totals still queued are computed now, so the exported footer matches the rows.
        if (m_footersDirty)
            computeFooters();
        for (int c : std::as_const(shown))
            s.footer << footerText(c);
    }
    return s;
}

QWidget *DataGrid::form() const
{
    QWidget *w = const_cast<DataGrid *>(this);
    // Climbs to the enclosing window, or to the widget placed directly in an MDI subwindow. The
    // result is null when the grid itself is that widget.
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w == this ? nullptr : w;
}

QString DataGrid::layoutName() const
{
    if (!m_layoutName.isEmpty())
        return m_layoutName;
    const QWidget *f = form();
    // The window's class, each named container between the window and the
    // grid followed by ".", then the grid's name, so that two grids of one
    // window never share a layout. An unnamed grid is told apart by its
    // place among the window's unnamed grids.
    QStringList path;
    // Containers named with the "qt_" prefix are skipped. For example, window class "OrderDialog",
    // a container "tabs" and a grid "lines" give "OrderDialogtabs.lines".
    for (const QWidget *w = parentWidget(); w && w != f; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            path.prepend(w->objectName() + u'.');
    QString own = objectName();
    if (own.isEmpty() && f) {
        int n = 1;
        // An unnamed grid is numbered from 1 by how many unnamed grids without a layout name
        // findChildren returns before it.
        for (const DataGrid *g : f->findChildren<const DataGrid *>()) {
            if (g == this)
                break;
            if (g->objectName().isEmpty() && g->m_layoutName.isEmpty())
                ++n;
        }
        own = QStringLiteral("DataGrid%1").arg(n);
    }
    QString windowClass;
    if (f)
        windowClass = f->property(kWindowClass).isValid() ? f->property(kWindowClass).toString()
                                                          : QString::fromLatin1(f->metaObject()->className());
    return windowClass + path.join(QString()) + own;
}

void DataGrid::setWindowClassName(QWidget *window, const QString &className)
{
    window->setProperty(kWindowClass, className);
}

// The hooks are process-wide, so one call serves every grid. saveLayout and restoreLayout do
// nothing while a hook is empty.
void DataGrid::setLayoutHooks(LayoutHook save, LayoutHook restore)
{
    saveHook() = std::move(save);
    restoreHook() = std::move(restore);
}

void DataGrid::saveLayout()
{
    if (saveHook())
        saveHook()(*this);
}

void DataGrid::restoreLayout()
{
    if (restoreHook())
        restoreHook()(*this);
}

// The layout is restored only on the first show, and only if m_restoreOnShow is set. Later shows
// keep the current layout.
void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_restoreOnShow)
            restoreLayout();
    }
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // For example, a 20 px row height gives a 22 px footer, and a 14 px font gives a 20 px filter
    // row.
    const int footer = m_footerVisible ? verticalHeader()->defaultSectionSize() + 2 : 0;
    const int filter = m_filterVisible ? fontMetrics().height() + 6 : 0;
    const QMargins m = viewportMargins();
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // The top margin covers the header plus the filter row, and the bottom margin covers the
    // footer. The margins are reset only when they differ, so an unchanged layout is not redone.
    if (m.top() != headerHeight + filter || m.bottom() != footer)
        setViewportMargins(m.left(), headerHeight + filter, m.right(), footer);
    const QRect vp = viewport()->geometry();
    // The filter row sits directly above the viewport and the footer directly below it, both as
    // wide as the viewport.
    if (m_filterVisible)
        m_filterRow->setGeometry(vp.left(), vp.top() - filter, vp.width(), filter);
    if (m_footerVisible)
        m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), footer);
    m_filterRow->place();
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal scrolling moves the sections, so only then do the footer cells and filter
    // edits need to follow.
    if (dx) {
        m_footer->update();
        m_filterRow->place();
    }
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter outside an editor moves on through moveOnEnter instead of reaching QTableView. Inside
    // an editor, Enter goes to the editor.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        moveOnEnter();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::commitData(QWidget *editor)
{
    // An editor left with the value it opened with writes nothing, so opening and leaving a cell
    // does not change the model.
    if (!DelegateRegistry::isUntouched(editor))
        QTableView::commitData(editor);
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // A cell editor ends with this hint on Enter: the cell is kept and Enter
    // moves on as it does outside an editor.
    if (hint == QAbstractItemDelegate::SubmitModelCache && !m_readOnly)
        moveOnEnter();
}

// Returns false when no column is shown. The move is handed to ui::EnterMovesOn::moveInView while
// a shown column lies to the right of the current one.
bool DataGrid::moveOnEnter()
{
    const QModelIndex current = currentIndex();
    int lastShown = -1, firstShown = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        if (firstShown < 0)
            firstShown = c;
        lastShown = c;
    }
    if (firstShown < 0)
        return false;
    if (current.isValid() && current.column() < lastShown)
        return ui::EnterMovesOn::moveInView(this);
    const int row = current.isValid() ? current.row() : -1;
    // The comma expression fetches one more batch and checks again, so Enter on the last loaded
    // row reaches the first row of the next batch.
    if (row + 1 < m_proxy->rowCount() || (m_proxy->canFetchMore({}) && (m_proxy->fetchMore({}), row + 1 < m_proxy->rowCount()))) {
        setCurrentIndex(m_proxy->index(row + 1, firstShown));
        return true;
    }
    // After the last row: a new row when the data set can take one.
    if (m_readOnly || !m_dataSet || m_dataSet->state() == db::DataSet::State::Inactive)
        return false;
    try {
        // A refused or failed append gives false, and a thrown error is also reported. On success,
        // the grid follows the new row at its first shown column.
        if (!m_dataSet->append())
            return false;
    } catch (const db::DbError &error) {
        Q_EMIT databaseError(error);
        return false;
    }
    followDataSetRow(m_dataSet->recNo());
    setCurrentIndex(m_proxy->index(currentIndex().row(), firstShown));
    return true;
}

void DataGrid::copySelection()
{
    QList<int> rows;
    // Uses the selected rows in grid order, or the current row when nothing is selected.
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && currentIndex().isValid())
        rows << currentIndex().row();
    std::sort(rows.begin(), rows.end());
    QString text;
    for (int r : std::as_const(rows)) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            if (!isColumnHidden(c))
                cells << m_proxy->index(r, c).data(Qt::DisplayRole).toString().replace(u'\t', u' ').replace(u'\n', u' ');
        text += cells.join(u'\t') + u'\n';
    }
    QGuiApplication::clipboard()->setText(text);
}

void DataGrid::paste()
{
    if (m_readOnly || !currentIndex().isValid())
        return;
    // Empty lines are dropped. Each remaining line fills the next row down from the current one,
    // and pasting stops after the last loaded row.
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    int row = currentIndex().row();
    for (const QString &line : lines) {
        if (row >= m_proxy->rowCount())
            break;
        const QStringList cells = line.split(u'\t');
        int i = 0;
        // Cells go into shown columns rightward from the current column. A hidden column takes no
        // cell, and a read-only shown column takes one without writing it. For example, from
        // column 1 with column 2 hidden, "x\ty\tz" writes x, y and z to columns 1, 3 and 4.
        for (int c = currentIndex().column(); c < columnCount() && i < cells.size(); ++c) {
            if (isColumnHidden(c))
                continue;
            const QModelIndex index = m_proxy->index(row, c);
            if (m_proxy->flags(index) & Qt::ItemIsEditable)
                m_proxy->setData(index, cells.at(i));
            ++i;
        }
        ++row;
    }
    // The pasted rows are posted once at the end, unless the data set is only browsing, and a
    // failure is reported.
    if (m_dataSet && m_dataSet->state() != db::DataSet::State::Browse) {
        try {
            m_dataSet->post();
        } catch (const db::DbError &error) {
            Q_EMIT databaseError(error);
        }
    }
}

void DataGrid::showTitleMenu(const QPoint &pos)
{
    QMenu menu(this);
    const int section = horizontalHeader()->logicalIndexAt(pos);
    // The two sort entries appear only over a column title and while title-click sorting is on.
    if (section >= 0 && m_sortOnTitleClick) {
        const QString field = m_columns.at(section).fieldName;
        menu.addAction(QStringLiteral("升序排列"), this, [this, field] { sortByField(field, Qt::AscendingOrder); });
        menu.addAction(QStringLiteral("降序排列"), this, [this, field] { sortByField(field, Qt::DescendingOrder); });
    }
    if (m_proxy->sortColumn() >= 0)
        menu.addAction(QStringLiteral("取消排序"), this, [this] { sortByField({}, Qt::AscendingOrder); });
    menu.addSeparator();
    // The checkable entry shows or hides the filter row, and its tick reflects the current state.
    QAction *filter = menu.addAction(QStringLiteral("过滤行"), this, [this](bool on) { setFilterRowVisible(on); });
    filter->setCheckable(true);
    filter->setChecked(m_filterVisible);
    QMenu *shown = menu.addMenu(QStringLiteral("显示列"));
    for (int c = 0; c < columnCount(); ++c) {
        QAction *a = shown->addAction(m_columns.at(c).shownTitle().trimmed());
        a->setCheckable(true);
        a->setChecked(m_columns.at(c).visible);
        // Each entry toggles one column's visibility. The change is synced at once and signalled
        // as a user change, so it can be saved with the layout.
        connect(a, &QAction::toggled, this, [this, c](bool on) {
            m_columns[c].visible = on;
            syncColumns();
            Q_EMIT columnsChangedByUser();
        });
    }
    menu.exec(horizontalHeader()->mapToGlobal(pos));
}

} // namespace grid
