/*
 * Presents a source model as a grid whose columns are picked by field name from a GridColumn list,
 * and whose rows may be filtered, sorted and grouped, with group header and footer rows showing
 * summaries. With no filter, sort or group active, rows pass through one to one and source signals
 * are forwarded. Otherwise rebuild() fetches every source row and lays out m_rows: 0 or more is a
 * source row, -1 a group header, -2 a group footer, and m_sourceToRow is the inverse. While
 * mapped, source changes rebuild the layout, except appends to an unsorted grid, which
 * appendSourceRows() adds in place.
 */
#include "platform/grid/GridProxyModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Decimal.h"
#include "platform/db/DisplayFormat.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace grid {

namespace {

// Nulls first, then numbers as exact decimals, dates, texts.
int compareValues(const QVariant &a, const QVariant &b)
{
    // A null or invalid value sorts first. With a null and b not, int(bn) - int(an) is 0 - 1 = -1,
    // and two nulls are equal.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return int(bn) - int(an);
    db::Decimal da, dbv;
    // Numbers compare as exact decimals only if neither side is a string, so the texts "10" and
    // "9" still compare as text.
    if (GridProxyModel::toDecimal(a, &da) && GridProxyModel::toDecimal(b, &dbv) && a.typeId() != QMetaType::QString
        && b.typeId() != QMetaType::QString)
        return da < dbv ? -1 : (dbv < da ? 1 : 0);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Values that QVariant cannot order fall back to comparing their texts.
    return a.toString().compare(b.toString());
}

// Decides the default right alignment, and whether a display format applies to a value as a
// number.
bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return v.userType() == qMetaTypeId<db::Decimal>();
    }
}

} // namespace

namespace {
constexpr int kFloatPlaces = 8;
} // namespace

GridProxyModel::GridProxyModel(QObject *parent) : QAbstractProxyModel(parent) {}

GridProxyModel::~GridProxyModel() = default;

// A null or invalid value gives false and leaves out untouched. Integers convert exactly. Strings
// and byte arrays convert only if they parse as a decimal. Other types, dates among them, give
// false.
bool GridProxyModel::toDecimal(const QVariant &value, db::Decimal *out)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.userType() == qMetaTypeId<db::Decimal>()) {
        *out = value.value<db::Decimal>();
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt: *out = db::Decimal::fromInteger(value.toLongLong()); return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        // A floating-point value carries up to 17 digits ("30.76923076923077"):
        // eight places are what it means to a footer or a sort, and they keep
        // a sum over a million rows inside the exact numbers.
        const db::Decimal d = db::Decimal::fromDouble(value.toDouble());
        *out = d.scale() > kFloatPlaces ? d.rounded(kFloatPlaces) : d;
        return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (const auto d = db::Decimal::parse(value.toString())) {
            *out = *d;
            return true;
        }
        return false;
    default: return false;
    }
}

// A zero count gives a default-constructed Decimal rather than dividing.
db::Decimal GridProxyModel::average(const db::Decimal &sum, int count)
{
    if (!count)
        return {};
    // Four places more than the sum's, as many as fit beside its whole digits
    // (the average has no more of them): a sum of floating-point values
    // carries many places ("31.111111111111111").
    const qint64 whole = qAbs(sum.toInteger());
    // Whole digits are counted from the text of the integer part, so 31.1 has 2 and 0.5 has 0.
    const int wholeDigits = whole ? int(QString::number(whole).size()) : 0;
    // At least 2 + 4 places: a sum of 100.50 over 3 values asks for 6 places unless MaxScale - 3
    // is smaller. qMax(places, 0) keeps a sum with more whole digits than MaxScale from asking for
    // negative places.
    const int places = qMin(db::Decimal::MaxScale - wholeDigits, qMax(2, sum.scale()) + 4);
    return sum.divided(db::Decimal(count), qMax(places, 0));
}

// An empty format shows the decimal's own text.
QString GridProxyModel::formatNumber(const db::Decimal &value, const QString &format)
{
    if (format.isEmpty())
        return value.toString();
    // A format without a digit ("合计") is a caption.
    if (!format.contains(u'0') && !format.contains(u'#'))
        return format;
    return db::DisplayFormat::formatNumber(value, format);
}

// For a format whose integer part uses only #, adds a third section: the format with its last #
// before the point turned into 0, so a count of zero still shows a digit. For example, #,##
// becomes #,##;;#,#0. Quoted text is skipped, so # or 0 inside quotes does not count, and the scan
// stops at the first point outside quotes.
QString GridProxyModel::countFormat(const QString &format)
{
    if (format.contains(u';'))
        return format; // its own sections say how zero shows
    qsizetype lastDigit = -1;
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0') {
            return format; // a zero shows already
        } else if (c == u'.') {
            break;
        } else if (c == u'#') {
            lastDigit = i;
        }
    }
    if (lastDigit < 0)
        return format; // a caption, or the plain number
    QString zero = format;
    zero[lastDigit] = u'0';
    return format + QStringLiteral(";;") + zero;
}

// Old connections are dropped before the switch, so the previous source can no longer drive this
// model. The sort is cleared, and columns are remapped by field name against the new source before
// the rows are rebuilt.
void GridProxyModel::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    m_sortColumn = -1;
    remapColumns();
    connectSource();
    m_mapped = false;
    rebuild();
    endResetModel();
    Q_EMIT rowsRebuilt();
}

void GridProxyModel::connectSource()
{
    QAbstractItemModel *src = sourceModel();
    if (!src)
        return;
    // While mapped or rebuilding, proxy rows do not match source rows, so source inserts and
    // removals are not forwarded as row changes.
    auto resetting = [this] { return m_mapped || m_rebuilding; };
    m_connections << connect(src, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             [this, resetting](const QModelIndex &, int first, int last) {
                                 if (!resetting())
                                     beginInsertRows({}, first, last);
                             });
    m_connections << connect(src, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (m_rebuilding)
            return;
        if (!m_mapped) {
            endInsertRows();
            return;
        }
        // m_sourceToRow holds one entry per source row known so far, so first equal to its size
        // means the rows were appended at the end. With no sort, they can be placed without a
        // reset.
        if (m_sortColumn < 0 && size_t(first) == m_sourceToRow.size()) {
            appendSourceRows(first, last);
            return;
        }
        beginResetModel();
        rebuild();
        endResetModel();
        Q_EMIT rowsRebuilt();
    });
    m_connections << connect(src, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this, resetting](const QModelIndex &, int first, int last) {
                                 if (!resetting())
                                     beginRemoveRows({}, first, last);
                             });
    // A removal while mapped rebuilds the layout, because m_rows and m_sourceToRow are indexed by
    // source row and those rows shift.
    m_connections << connect(src, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int, int) {
        if (m_rebuilding)
            return;
        if (!m_mapped) {
            endRemoveRows();
            return;
        }
        beginResetModel();
        rebuild();
        endResetModel();
        Q_EMIT rowsRebuilt();
    });
    // The begin here pairs with the end in modelReset; both are skipped while rebuilding.
    m_connections << connect(src, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!m_rebuilding)
            beginResetModel();
    });
    // The reset source may carry different fields, so columns are remapped before the rows.
    m_connections << connect(src, &QAbstractItemModel::modelReset, this, [this] {
        if (m_rebuilding)
            return;
        remapColumns();
        rebuild();
        endResetModel();
        Q_EMIT rowsRebuilt();
    });
    // A source relayout moves source rows, so the proxy resets and rebuilds even when unmapped.
    m_connections << connect(src, &QAbstractItemModel::layoutChanged, this, [this] {
        if (m_rebuilding)
            return;
        beginResetModel();
        rebuild();
        endResetModel();
        Q_EMIT rowsRebuilt();
    });
    // Unmapped, a source range maps to the same rows across every proxy column. Mapped, each
    // source row is translated on its own and filtered-out rows are skipped. The rows stay in
    // place even when the new value would move them in the sort or into another group.
    m_connections << connect(src, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                                 if (m_rebuilding || columnCount() == 0)
                                     return;
                                 if (!m_mapped) {
                                     Q_EMIT dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1), roles);
                                     return;
                                 }
                                 for (int r = tl.row(); r <= br.row(); ++r) {
                                     const int row = rowOfSource(r);
                                     if (row >= 0)
                                         Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), roles);
                                 }
                                 // Edited values can change sums and averages, so all group
                                 // summaries are recounted and every group header and footer row
                                 // is refreshed. The footer sits at g.first + g.count.
                                 if (!m_groups.isEmpty()) {
                                     rebuildSummaries();
                                     for (const Group &g : std::as_const(m_groups)) {
                                         Q_EMIT dataChanged(index(g.header, 0), index(g.header, columnCount() - 1));
                                         if (m_groupFooters)
                                             Q_EMIT dataChanged(index(g.first + g.count, 0),
                                                                index(g.first + g.count, columnCount() - 1));
                                     }
                                 }
                             });
    m_connections << connect(src, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int, int) {
        if (o == Qt::Horizontal && columnCount() > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
    // Inserting or removing source columns shifts source column numbers, so m_sourceColumns is
    // rebuilt.
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved}) {
        m_connections << connect(src, signal, this, [this](const QModelIndex &, int, int) {
            beginResetModel();
            remapColumns();
            rebuild();
            endResetModel();
            Q_EMIT rowsRebuilt();
        });
    }
}

// When the new list names the same fields, case-insensitively and in the same order, the column
// map stays valid and a header refresh is enough. Otherwise the model resets. The filter list is
// replaced by empty filters only when its length differs, so a same-length list keeps its filters
// by position.
void GridProxyModel::setColumns(const QList<GridColumn> &columns)
{
    const bool sameFields = columns.size() == m_columns.size()
                            && std::equal(columns.begin(), columns.end(), m_columns.begin(),
                                          [](const GridColumn &a, const GridColumn &b) {
                                              return a.fieldName.compare(b.fieldName, Qt::CaseInsensitive) == 0;
                                          });
    if (sameFields) {
        m_columns = columns;
        if (!m_columns.isEmpty())
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
        return;
    }
    beginResetModel();
    m_columns = columns;
    if (m_filters.size() != m_columns.size())
        m_filters = QStringList(m_columns.size(), QString());
    remapColumns();
    rebuild();
    endResetModel();
    Q_EMIT rowsRebuilt();
}

// Each proxy column gets the source column of its field, or -1; m_sourceColumns is indexed by
// proxy column.
void GridProxyModel::remapColumns()
{
    m_sourceColumns.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_sourceColumns << sourceColumnOf(c.fieldName);
}

// A proxy column past the map gives -1.
int GridProxyModel::sourceColumn(int column) const { return m_sourceColumns.value(column, -1); }

// A DataSetModel source names its columns after its data set's fields. Other sources use
// FieldNameRole header data, falling back to the display header. Out-of-range columns give an
// empty name.
QString GridProxyModel::sourceFieldName(int sc) const
{
    QAbstractItemModel *src = sourceModel();
    if (!src || sc < 0 || sc >= src->columnCount())
        return {};
    if (auto *dsm = qobject_cast<db::DataSetModel *>(src); dsm && dsm->dataSet() && sc < dsm->dataSet()->fieldCount())
        return dsm->dataSet()->field(sc).name;
    const QVariant name = src->headerData(sc, Qt::Horizontal, FieldNameRole);
    return name.isValid() ? name.toString() : src->headerData(sc, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The first source column whose name matches case-insensitively wins. An empty name or no source
// gives -1, which switches sorting, grouping or a summary off for that field.
int GridProxyModel::sourceColumnOf(const QString &fieldName) const
{
    QAbstractItemModel *src = sourceModel();
    if (!src || fieldName.isEmpty())
        return -1;
    for (int c = 0; c < src->columnCount(); ++c)
        if (sourceFieldName(c).compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// column is a proxy column. rebuild() turns it into a source column, and -1, or a column with no
// source field, sorts nothing.
void GridProxyModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    rebuild();
    endResetModel();
    Q_EMIT rowsRebuilt();
}

// texts are indexed by proxy column. A blank or whitespace-only text filters nothing.
void GridProxyModel::setFilterTexts(const QStringList &texts)
{
    beginResetModel();
    m_filters = texts;
    rebuild();
    endResetModel();
    Q_EMIT rowsRebuilt();
}

// A field name that matches no source column leaves the rows ungrouped.
void GridProxyModel::setGrouping(const QString &fieldName, const QList<GroupSummary> &summaries, bool groupFooters)
{
    beginResetModel();
    m_groupField = fieldName;
    m_summaries = summaries;
    m_groupFooters = groupFooters;
    rebuild();
    endResetModel();
    Q_EMIT rowsRebuilt();
}

// A leading operator compares the whole cell with the rest of the filter. Two-character operators
// are tried first, so >= is not read as > followed by =. Both sides compare as decimals when both
// parse after commas are removed, and otherwise as case-insensitive text: >=1,000 accepts
// 1,200.50. Without an operator, the filter is a case-insensitive substring test.
bool GridProxyModel::filterAccepts(const QString &filter, const QString &cell)
{
    const QString f = filter.trimmed();
    if (f.isEmpty())
        return true;
    static const QStringList ops = {QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<="),
                                    QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<")};
    for (const QString &op : ops) {
        if (!f.startsWith(op))
            continue;
        const QString operand = f.mid(op.size()).trimmed();
        int cmp = 0;
        const auto a = db::Decimal::parse(QString(cell).remove(u',')), b = db::Decimal::parse(QString(operand).remove(u','));
        if (a && b)
            cmp = *a < *b ? -1 : (*b < *a ? 1 : 0);
        else
            cmp = cell.compare(operand, Qt::CaseInsensitive);
        if (op == u"=")
            return cmp == 0;
        if (op == u"<>")
            return cmp != 0;
        if (op == u">")
            return cmp > 0;
        if (op == u">=")
            return cmp >= 0;
        if (op == u"<")
            return cmp < 0;
        // Only <= is left by this point.
        return cmp <= 0;
    }
    return cell.contains(f, Qt::CaseInsensitive);
}

// With no active filter, sort or group, m_mapped stays false, m_rows stays empty, and the proxy
// passes source rows through unchanged.
void GridProxyModel::rebuild()
{
    m_rows.clear();
    m_sourceToRow.clear();
    m_groups.clear();
    QAbstractItemModel *src = sourceModel();
    const bool filtered = std::any_of(m_filters.begin(), m_filters.end(), [](const QString &f) { return !f.trimmed().isEmpty(); });
    const int sortSource = sourceColumn(m_sortColumn);
    const int groupSource = sourceColumnOf(m_groupField);
    m_summarySources.clear();
    for (const GroupSummary &summary : std::as_const(m_summaries))
        m_summarySources << sourceColumnOf(summary.fieldName);
    m_mapped = src && (filtered || sortSource >= 0 || groupSource >= 0);
    if (!m_mapped)
        return;

    // Filtering and sorting need every row, so all pending source rows are fetched first.
    // m_rebuilding makes the signal handlers ignore the inserts that fetching emits.
    m_rebuilding = true;
    while (src->canFetchMore({}))
        src->fetchMore({});
    m_rebuilding = false;
    const int n = src->rowCount();
    std::vector<qint32> order;
    order.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        if (passesFilters(r))
            order.push_back(r);
    if (sortSource >= 0) {
        // Keys and group texts are indexed by source row and read once per kept row, so the
        // comparators never query the model.
        std::vector<QVariant> keys(static_cast<size_t>(n));
        for (qint32 r : order)
            keys[size_t(r)] = src->index(r, sortSource).data(Qt::EditRole);
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        // The stable sort keeps source order among equal keys in both directions, because
        // descending tests c > 0 instead of reversing the result.
        std::stable_sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
            const int c = compareValues(keys[size_t(a)], keys[size_t(b)]);
            return descending ? c > 0 : c < 0;
        });
    }
    m_sourceToRow.assign(size_t(n), -1);
    if (groupSource < 0) {
        m_rows = std::move(order);
    } else {
        std::vector<QString> texts(static_cast<size_t>(n));
        for (qint32 r : order)
            texts[size_t(r)] = src->index(r, groupSource).data(Qt::DisplayRole).toString();
        // A second stable sort by group text keeps the column sort inside each group. Groups come
        // in QString order.
        std::stable_sort(order.begin(), order.end(), [&](qint32 a, qint32 b) { return texts[size_t(a)] < texts[size_t(b)]; });
        // Worked layout: rows 3 and 5 in group A and row 1 in group B, with footers, give m_rows
        // [-1, 3, 5, -2, -1, 1, -2]. A has header 0, first 1 and count 2; B has header 4, first 5
        // and count 1.
        for (size_t i = 0; i < order.size();) {
            Group g;
            g.text = texts[size_t(order[i])];
            g.header = int(m_rows.size());
            m_rows.push_back(-1);
            g.first = int(m_rows.size());
            while (i < order.size() && texts[size_t(order[i])] == g.text) {
                m_rows.push_back(order[i]);
                ++i;
            }
            g.count = int(m_rows.size()) - g.first;
            if (m_groupFooters)
                m_rows.push_back(-2);
            m_groups.append(g);
        }
    }
    // Source rows that were filtered out keep -1 in the inverse map.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] >= 0)
            m_sourceToRow[size_t(m_rows[i])] = qint32(i);
    rebuildSummaries();
}

// Filters on columns with no source field are ignored; cells are matched by their display text.
bool GridProxyModel::passesFilters(int sourceRow) const
{
    for (int c = 0; c < m_filters.size(); ++c) {
        const int sc = sourceColumn(c);
        if (sc >= 0 && !m_filters.at(c).trimmed().isEmpty()
            && !filterAccepts(m_filters.at(c), sourceModel()->index(sourceRow, sc).data(Qt::DisplayRole).toString()))
            return false;
    }
    return true;
}

// Tallies are cleared before recounting, because tally() adds to them.
void GridProxyModel::rebuildSummaries()
{
    for (int g = 0; g < m_groups.size(); ++g) {
        Group &group = m_groups[g];
        group.tallies.assign(size_t(m_summaries.size()), Tally());
        tally(g, m_rows.data() + group.first, size_t(group.count));
    }
}

// Adds the given rows to the group's existing tallies, so appendSourceRows() can pass just the new
// rows. It then rebuilds every summary text from the full tallies and g.count, which must already
// include the new rows. Static texts and counts read nothing, and a field value takes the display
// text of the first row ever tallied. Sums and averages add every edit-role value that toDecimal
// accepts and skip the rest.
void GridProxyModel::tally(int group, const qint32 *rows, size_t count)
{
    Group &g = m_groups[group];
    g.tallies.resize(size_t(m_summaries.size()));
    QAbstractItemModel *src = sourceModel();
    for (int i = 0; i < m_summaries.size(); ++i) {
        const GroupSummary &s = m_summaries.at(i);
        Tally &t = g.tallies[size_t(i)];
        const int sc = m_summarySources.value(i, -1);
        if (s.type == FooterType::StaticText || s.type == FooterType::Count || count == 0 || sc < 0)
            continue;
        if (s.type == FooterType::FieldValue) {
            if (!t.read)
                t.firstText = src->index(rows[0], sc).data(Qt::DisplayRole).toString();
            t.read = true;
            continue;
        }
        for (size_t r = 0; r < count; ++r) {
            db::Decimal d;
            if (toDecimal(src->index(rows[r], sc).data(Qt::EditRole), &d)) {
                t.sum += d;
                ++t.values;
            }
        }
        // read is set even when nothing converted, so a Sum still shows text, while an Average
        // needs at least one converted value.
        t.read = true;
    }
    g.texts.clear();
    for (int i = 0; i < m_summaries.size(); ++i)
        g.texts << summaryText(m_summaries.at(i), g.tallies[size_t(i)], g.count);
}

// Count formats the group's row count through countFormat(). Sum stays empty until the group has
// been tallied.
QString GridProxyModel::summaryText(const GroupSummary &s, const Tally &t, int count) const
{
    switch (s.type) {
    case FooterType::StaticText: return s.format;
    case FooterType::Count: return formatNumber(db::Decimal(count), countFormat(s.format));
    case FooterType::Sum: return t.read ? formatNumber(t.sum, s.format) : QString();
    case FooterType::Average: return t.values ? formatNumber(average(t.sum, t.values), s.format) : QString();
    case FooterType::FieldValue: return t.firstText;
    default: return {};
    }
}

// Reached from rowsInserted for rows appended to an unsorted, mapped grid. m_sourceToRow grows to
// cover them, and rows failing the filters add nothing.
void GridProxyModel::appendSourceRows(int first, int last)
{
    QAbstractItemModel *src = sourceModel();
    m_sourceToRow.resize(size_t(last) + 1, -1);
    std::vector<qint32> added;
    for (int r = first; r <= last; ++r)
        if (passesFilters(r))
            added.push_back(r);
    if (added.empty())
        return;
    const int groupSource = sourceColumnOf(m_groupField);
    // Ungrouped, the new rows simply follow the last proxy row.
    if (groupSource < 0) {
        const int at = int(m_rows.size());
        beginInsertRows({}, at, at + int(added.size()) - 1);
        for (qint32 r : added) {
            m_sourceToRow[size_t(r)] = qint32(m_rows.size());
            m_rows.push_back(r);
        }
        endInsertRows();
        return;
    }

    // The new rows by group text, in the order of the texts and of the source.
    std::vector<std::pair<QString, qint32>> keyed;
    keyed.reserve(added.size());
    for (qint32 r : added)
        keyed.emplace_back(src->index(r, groupSource).data(Qt::DisplayRole).toString(), r);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<qint32> rows(keyed.size());
    std::transform(keyed.begin(), keyed.end(), rows.begin(), [](const auto &k) { return k.second; });
    // runEnd(i) is the index just past the run of equal texts starting at i; keyed is sorted, so
    // each run is contiguous.
    auto runEnd = [&](size_t i) {
        size_t j = i;
        while (j < keyed.size() && keyed[j].first == keyed[i].first)
            ++j;
        return j;
    };
    const int footer = m_groupFooters ? 1 : 0;
    auto place = [this](size_t row, qint32 value) {
        if (value >= 0)
            m_sourceToRow[size_t(value)] = qint32(row);
    };

    // Rows that only lengthen the last group and add groups after it are
    // inserted at the end, so the grid keeps its rows and its footers add
    // only them.
    if (m_groups.isEmpty() || !(keyed.front().first < m_groups.constLast().text)) {
        // Reached when the smallest new text is not below the last group's text, so no row lands
        // inside an earlier group.
        size_t i = 0;
        // New rows sharing the last group's text go before its footer. Every row from there on is
        // placed again because its position moved, and place() ignores the -1 and -2 markers.
        if (!m_groups.isEmpty() && keyed.front().first == m_groups.constLast().text) {
            const size_t j = runEnd(0);
            const int g = int(m_groups.size()) - 1;
            Group &last = m_groups[g];
            const int at = last.first + last.count;
            beginInsertRows({}, at, at + int(j) - 1);
            m_rows.insert(m_rows.begin() + at, rows.begin(), rows.begin() + qsizetype(j));
            for (size_t k = size_t(at); k < m_rows.size(); ++k)
                place(k, m_rows[k]);
            last.count += int(j);
            tally(g, rows.data(), j);
            endInsertRows();
            // The header and footer rows show the group's summaries, which have just changed.
            Q_EMIT dataChanged(index(last.header, 0), index(last.header, columnCount() - 1));
            if (m_groupFooters)
                Q_EMIT dataChanged(index(at + int(j), 0), index(at + int(j), columnCount() - 1));
            i = j;
        }
        if (i == keyed.size())
            return;
        size_t groups = 0;
        for (size_t k = i; k < keyed.size(); k = runEnd(k))
            ++groups;
        const int at = int(m_rows.size());
        // Each new group adds its rows, a header and, with footers, a footer: 3 rows in 2 groups
        // with footers insert 3 + 2 * 2 = 7 rows.
        beginInsertRows({}, at, at + int(keyed.size() - i + groups * size_t(1 + footer)) - 1);
        while (i < keyed.size()) {
            const size_t j = runEnd(i);
            Group g;
            g.text = keyed[i].first;
            g.header = int(m_rows.size());
            m_rows.push_back(-1);
            g.first = int(m_rows.size());
            g.count = int(j - i);
            for (size_t k = i; k < j; ++k) {
                place(m_rows.size(), rows[k]);
                m_rows.push_back(rows[k]);
            }
            if (m_groupFooters)
                m_rows.push_back(-2);
            m_groups.append(g);
            tally(int(m_groups.size()) - 1, rows.data() + i, j - i);
            i = j;
        }
        endInsertRows();
        return;
    }

    // Otherwise the groups are merged with the new rows in text order and
    // laid out again; the groups' old rows keep their order and their tallies.
    beginResetModel();
    QList<Group> old = std::move(m_groups);
    std::vector<qint32> oldRows = std::move(m_rows);
    m_groups.clear();
    m_rows.clear();
    m_rows.reserve(oldRows.size() + rows.size() + keyed.size() * size_t(1 + footer));
    // Any position may move, so the inverse map is cleared and refilled as the rows are laid out.
    std::fill(m_sourceToRow.begin(), m_sourceToRow.end(), -1);
    qsizetype o = 0;
    size_t i = 0;
    while (o < old.size() || i < keyed.size()) {
        Group g;
        size_t j = i;
        // An old group comes next unless the next new text sorts before it. A new run with the
        // same text joins that group, after its old rows.
        const bool fromOld = o < old.size() && (i == keyed.size() || !(keyed[i].first < old.at(o).text));
        if (fromOld) {
            g = std::move(old[o++]);
            if (i < keyed.size() && keyed[i].first == g.text)
                j = runEnd(i);
        } else {
            j = runEnd(i);
            g.text = keyed[i].first;
        }
        const int oldFirst = g.first, oldCount = fromOld ? g.count : 0;
        g.header = int(m_rows.size());
        m_rows.push_back(-1);
        g.first = int(m_rows.size());
        for (int k = 0; k < oldCount; ++k) {
            place(m_rows.size(), oldRows[size_t(oldFirst + k)]);
            m_rows.push_back(oldRows[size_t(oldFirst + k)]);
        }
        for (size_t k = i; k < j; ++k) {
            place(m_rows.size(), rows[k]);
            m_rows.push_back(rows[k]);
        }
        g.count = oldCount + int(j - i);
        if (m_groupFooters)
            m_rows.push_back(-2);
        m_groups.append(std::move(g));
        // An old group that gained no rows keeps its tallies and texts untouched; otherwise only
        // the new rows are added to its tallies.
        if (j > i || !fromOld)
            tally(int(m_groups.size()) - 1, rows.data() + i, j - i);
        i = j;
    }
    endResetModel();
    Q_EMIT rowsRebuilt();
}

// m_groups is ordered by header row, so a binary search finds the first group whose header lies
// past row, and the group before it holds the row. A row before the first header gives -1.
int GridProxyModel::groupOfRow(int row) const
{
    auto it = std::upper_bound(m_groups.begin(), m_groups.end(), row,
                               [](int r, const Group &g) { return r < g.header; });
    return it == m_groups.begin() ? -1 : int(std::distance(m_groups.begin(), it)) - 1;
}

// Summaries placed on the group row follow the group text, two spaces apart, and empty ones are
// left out.
QString GridProxyModel::groupRowText(const Group &g) const
{
    QString text = g.text;
    const QStringList &texts = g.texts;
    for (int i = 0; i < m_summaries.size(); ++i)
        if (m_summaries.at(i).place == GroupSummary::Place::GroupRow && !texts.at(i).isEmpty())
            text += QStringLiteral("  ") + texts.at(i);
    return text;
}

// Joins with a space the footer summaries whose field matches this column's field, compared
// case-insensitively.
QString GridProxyModel::groupFooterText(const Group &g, int column) const
{
    const QStringList &texts = g.texts;
    QStringList parts;
    for (int i = 0; i < m_summaries.size(); ++i) {
        const GroupSummary &s = m_summaries.at(i);
        if (s.place == GroupSummary::Place::GroupFooter
            && s.fieldName.compare(m_columns.at(column).fieldName, Qt::CaseInsensitive) == 0)
            parts << texts.at(i);
    }
    return parts.join(u' ');
}

// Unmapped or out-of-range rows count as data.
GridProxyModel::RowKind GridProxyModel::rowKind(int row) const
{
    if (!m_mapped || row < 0 || size_t(row) >= m_rows.size())
        return RowKind::Data;
    const qint32 r = m_rows[size_t(row)];
    return r >= 0 ? RowKind::Data : (r == -1 ? RowKind::Group : RowKind::GroupFooter);
}

// Header and footer rows have no source row; qMax turns both markers into -1.
int GridProxyModel::sourceRow(int row) const
{
    if (!m_mapped)
        return row;
    if (row < 0 || size_t(row) >= m_rows.size())
        return -1;
    return qMax(-1, m_rows[size_t(row)]);
}

// Unmapped, the proxy row equals the source row while it lies within the source's row count.
int GridProxyModel::rowOfSource(int sourceRow) const
{
    if (!m_mapped)
        return sourceModel() && sourceRow < sourceModel()->rowCount() ? sourceRow : -1;
    if (sourceRow < 0 || size_t(sourceRow) >= m_sourceToRow.size())
        return -1;
    return m_sourceToRow[size_t(sourceRow)];
}

bool GridProxyModel::isNumber(const QVariant &value) { return isNumberType(value); }

QVariant GridProxyModel::value(int row, int column) const { return data(index(row, column), Qt::EditRole); }

// Indexes are checked against the current proxy counts, so a row or column past the end gives an
// invalid index.
QModelIndex GridProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GridProxyModel::parent(const QModelIndex &) const { return {}; }

// Mapped, the count includes group header and footer rows.
int GridProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_mapped)
        return int(m_rows.size());
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

int GridProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Group rows, and columns with no source field, map to an invalid index.
QModelIndex GridProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    const int sr = sourceRow(proxyIndex.row());
    const int sc = sourceColumn(proxyIndex.column());
    if (sr < 0 || sc < 0)
        return {};
    return sourceModel()->index(sr, sc);
}

// A source column shown by several proxy columns maps to the first of them.
QModelIndex GridProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = rowOfSource(sourceIndex.row());
    const int column = int(m_sourceColumns.indexOf(sourceIndex.column()));
    return row >= 0 && column >= 0 ? index(row, column) : QModelIndex();
}

// RowKindRole and SourceRowRole answer for every row kind, before any column lookup.
QVariant GridProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const RowKind kind = rowKind(index.row());
    if (role == RowKindRole)
        return int(kind);
    if (role == SourceRowRole)
        return sourceRow(index.row());
    const GridColumn &column = m_columns.at(index.column());
    // Group header rows show their text in the first column only. Footer rows show the matching
    // footer summaries and default to right alignment. Other roles are empty for these rows.
    if (kind != RowKind::Data) {
        const int g = groupOfRow(index.row());
        if (g < 0)
            return {};
        if (role == Qt::DisplayRole) {
            if (kind == RowKind::Group)
                return index.column() == 0 ? groupRowText(m_groups.at(g)) : QString();
            return groupFooterText(m_groups.at(g), index.column());
        }
        if (role == Qt::TextAlignmentRole && kind == RowKind::GroupFooter)
            return QVariant::fromValue(column.alignment ? column.alignment | Qt::AlignVCenter
                                                        : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return {};
    // The column's own alignment wins, then the source's, then right for numbers and left for
    // everything else.
    if (role == Qt::TextAlignmentRole) {
        if (column.alignment)
            return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
        const QVariant own = source.data(role);
        if (own.isValid())
            return own;
        return QVariant::fromValue(isNumberType(source.data(Qt::EditRole)) ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                                                           : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    // A display format applies to values that toDecimal accepts and to dates and date-times.
    // Anything else shows the source's display text.
    if (role == Qt::DisplayRole && !column.displayFormat.isEmpty()) {
        const QVariant v = source.data(Qt::EditRole);
        if (v.userType() == qMetaTypeId<db::Decimal>() || isNumberType(v)) {
            db::Decimal d;
            if (toDecimal(v, &d))
                return formatNumber(d, column.displayFormat);
        }
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return db::DisplayFormat::formatDateTime(v.toDateTime(), column.displayFormat);
    }
    // A background set by the source wins over the column's colour.
    if (role == Qt::BackgroundRole && column.color.isValid()) {
        const QVariant own = source.data(role);
        return own.isValid() ? own : QVariant(column.color);
    }
    return source.data(role);
}

// Header and footer rows, and columns with no source field, map to no source index, so setting
// them fails.
bool GridProxyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() && sourceModel()->setData(source, value, role);
}

// Vertical headers number all proxy rows from 1, group rows included.
QVariant GridProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole: return c.shownTitle();
    case Qt::TextAlignmentRole: return QVariant::fromValue(c.titleAlignment | Qt::AlignVCenter);
    case FieldNameRole: return c.fieldName;
    default: return {};
    }
}

// Group header and footer rows can be selected but never edited. Read-only columns drop the
// editable flag the source grants.
Qt::ItemFlags GridProxyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (rowKind(index.row()) != RowKind::Data)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags f = sourceModel()->flags(source);
    if (m_columns.at(index.column()).readOnly)
        f &= ~Qt::ItemIsEditable;
    return f;
}

// Only the pass-through grid fetches incrementally; once mapped, rebuild() has already fetched
// every row.
bool GridProxyModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_mapped && sourceModel() && sourceModel()->canFetchMore({});
}

void GridProxyModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && !m_mapped && sourceModel())
        sourceModel()->fetchMore({});
}

} // namespace grid
