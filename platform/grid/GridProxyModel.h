#pragma once

#include "platform/db/Decimal.h"
#include "platform/grid/GridColumn.h"

#include <QtCore/QAbstractProxyModel>
#include <QtCore/QStringList>

#include <vector>

namespace grid {

// A summary of a group, shown in the group's row or in its footer row.
struct GroupSummary
{
    enum class Place { GroupRow, GroupFooter };
    Place place = Place::GroupRow;
    QString fieldName;       // the field summed or counted
    FooterType type = FooterType::Sum;
    QString format;          // number format: "共有##条交易记录", "进货总金额:0.##", "合计"
};

// Roles a data grid reads besides Qt's.
enum GridRole {
    FieldNameRole = Qt::UserRole + 100, // header: the field name of a column
    RowKindRole,                        // int: 0 data row, 1 group row, 2 group footer
    SourceRowRole,                      // int: the source row of a data row, -1 otherwise
};

// The rows and columns a data grid shows over any source model, without
// copying its rows:
// - columns: one per grid column, in grid order, found in the source by field
//   name (a field the source lacks gives an empty column);
// - rows: the source's rows as they are, read lazily as the view scrolls,
//   while nothing is sorted, filtered or grouped. Sorting on a column, the
//   filter row or grouping reads every source row and keeps only an index
//   of row numbers (plus the group and group-footer rows).
// Rows the source adds at its end while filtered or grouped (not sorted) are
// filtered and placed in their groups alone, the group summaries adding them
// up, so that a result arriving in batches is not read again with each one.
// Any other change of the source's rows while sorted, filtered or grouped
// rebuilds that index; a change of a value keeps rows in place and refreshes
// the group summaries.
//
// Number formats of summaries are those of db::DisplayFormat.
class GridProxyModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    enum class RowKind { Data = 0, Group = 1, GroupFooter = 2 };

    explicit GridProxyModel(QObject *parent = nullptr);
    ~GridProxyModel() override;

    void setSourceModel(QAbstractItemModel *source) override;
    // The grid's columns: field names and titles, in order.
    void setColumns(const QList<GridColumn> &columns);
    [[nodiscard]] int sourceColumn(int column) const;
    // The field name of a source column (a data set model's field name, else
    // the header's FieldNameRole, else its DisplayRole).
    [[nodiscard]] QString sourceFieldName(int sourceColumn) const;
    [[nodiscard]] int sourceColumnOf(const QString &fieldName) const;

    // Sorting; column -1 restores the source order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    [[nodiscard]] int sortColumn() const { return m_sortColumn; }
    [[nodiscard]] Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The filter row: one text per column ("" no filter). A text starting
    // with =, <>, >, >=, < or <= compares (as numbers when both sides are
    // numbers); any other text is contained, ignoring case.
    void setFilterTexts(const QStringList &texts);
    [[nodiscard]] const QStringList &filterTexts() const { return m_filters; }
    [[nodiscard]] static bool filterAccepts(const QString &filter, const QString &cell);

    // Grouping by one field: groups ordered by their text, each a group row
    // (the text and the group-row summaries), its rows, and a footer row with
    // the group-footer summaries. An empty field name ends grouping.
    void setGrouping(const QString &fieldName, const QList<GroupSummary> &summaries = {}, bool groupFooters = true);
    [[nodiscard]] const QString &groupField() const { return m_groupField; }
    [[nodiscard]] const QList<GroupSummary> &groupSummaries() const { return m_summaries; }
    [[nodiscard]] bool hasGroupFooters() const { return m_groupFooters; }

    [[nodiscard]] bool isMapped() const { return m_mapped; }
    [[nodiscard]] RowKind rowKind(int row) const;
    // The source row of a data row, -1 for group rows.
    [[nodiscard]] int sourceRow(int row) const;
    // The row showing a source row, -1 when filtered out.
    [[nodiscard]] int rowOfSource(int sourceRow) const;
    // The typed value of a data row's cell (EditRole of the source).
    [[nodiscard]] QVariant value(int row, int column) const;

    // A number format applied to a value (db::DisplayFormat).
    [[nodiscard]] static QString formatNumber(const db::Decimal &value, const QString &format);
    // The format a count shows in: a count is never blank, so a format whose
    // digits are all "#" gains a zero section with its last digit a "0"
    // ("共##.##条" shows no rows as "共0条", not "共条").
    [[nodiscard]] static QString countFormat(const QString &format);
    // The average of `count` values summing to `sum`, to four more places.
    [[nodiscard]] static db::Decimal average(const db::Decimal &sum, int count);
    // Whether a model value is a number (Decimal, integers, doubles), not text.
    [[nodiscard]] static bool isNumber(const QVariant &value);
    // Decimal of a model value: Decimal, integers, doubles and number texts.
    [[nodiscard]] static bool toDecimal(const QVariant &value, db::Decimal *out);

    // QAbstractProxyModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // The rows were rebuilt (sorted, filtered, grouped) or reset.
    void rowsRebuilt();

private:
    // What a group summary has read of its group's rows.
    struct Tally
    {
        db::Decimal sum;
        int values = 0;     // values summed
        QString firstText;  // the first row's text (FieldValue)
        bool read = false;  // a row was read
    };
    struct Group
    {
        QString text;
        int header = 0;  // row of the group row
        int first = 0;   // first data row
        int count = 0;
        std::vector<Tally> tallies; // by summary
        QStringList texts;          // by summary
    };

    void connectSource();
    void remapColumns();
    void rebuild();
    void rebuildSummaries();
    [[nodiscard]] bool passesFilters(int sourceRow) const;
    void appendSourceRows(int first, int last);
    // Adds source rows to a group's tallies and writes its summary texts.
    void tally(int group, const qint32 *rows, size_t count);
    [[nodiscard]] QString groupRowText(const Group &g) const;
    [[nodiscard]] QString groupFooterText(const Group &g, int column) const;
    [[nodiscard]] QString summaryText(const GroupSummary &s, const Tally &t, int count) const;
    [[nodiscard]] int groupOfRow(int row) const;

    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns;
    QStringList m_filters;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_groupField;
    QList<GroupSummary> m_summaries;
    QList<int> m_summarySources; // the source column of each summary's field
    bool m_groupFooters = true;

    bool m_mapped = false;
    // >= 0 a source row; -1 a group row, -2 a group footer.
    std::vector<qint32> m_rows;
    std::vector<qint32> m_sourceToRow;
    QList<Group> m_groups;
    QList<QMetaObject::Connection> m_connections;
    bool m_rebuilding = false;
};

} // namespace grid
