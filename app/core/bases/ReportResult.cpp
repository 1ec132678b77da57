/*
 * Holds a report window's result as a table model. open() builds the field list from the
 * statement's columns, then the calculated fields, then the texts, applies any look set earlier by
 * name, and binds the expressions and the row filter to the new field indexes. appendRows() passes
 * each batch through shape(), which widens rows with computed values and drops those the filter
 * rejects, before inserting them and making the first row current. The grid reads through data()
 * and headerData(), and a print reads through the Rows adapter; both see the same fields and rows.
 * close() clears rows and fields but keeps looks, calculated fields, texts and filter text for the
 * next open().
 */
#include "app/core/bases/ReportResult.h"

#include <QDebug>

#include <stdexcept>

#include "platform/db/DbError.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/FilterExpression.h"
#include "platform/grid/GridProxyModel.h"
#include "platform/report/DataSource.h"

// Adapts the result to report::DataSource by forwarding each call. It holds a reference, so it
// must not outlive the ReportResult that owns it through m_printRows.
class ReportResult::Rows : public report::DataSource
{
public:
    explicit Rows(const ReportResult &r) : m_r(r) {}
    int rowCount() const override { return m_r.recordCount(); }
    int columnCount() const override { return m_r.fieldCount(); }
    QString columnName(int column) const override { return m_r.field(column).name; }
    db::Value value(int row, int column) const override { return m_r.value(row, column); }
    int columnIndex(QStringView name) const override { return m_r.fieldIndex(name); }

private:
    const ReportResult &m_r;
};

ReportResult::ReportResult(QObject *parent) : QAbstractTableModel(parent), m_printRows(std::make_unique<Rows>(*this)) {}

ReportResult::~ReportResult() = default;

// Looks are keyed by upper-case name so that any spelling case of a field reaches the same entry;
// operator[] creates an empty Look on first use.
ReportResult::Look &ReportResult::look(const QString &fieldName) { return m_looks[fieldName.toUpper()]; }

// Overrides only the parts whose has-flag is set, so a label set alone leaves the field's format
// and visibility as they were built.
void ReportResult::applyLook(Field &f) const
{
    const auto it = m_looks.constFind(f.name.toUpper());
    if (it == m_looks.cend())
        return;
    if (it->hasLabel)
        f.displayLabel = it->label;
    if (it->hasFormat)
        f.displayFormat = it->format;
    if (it->hasVisible)
        f.visible = it->visible;
}

void ReportResult::setDisplayLabel(const QString &fieldName, const QString &label)
{
    Look &l = look(fieldName);
    l.label = label;
    l.hasLabel = true;
    // The look is stored whether or not the field exists yet, so a title set before open() applies
    // when the column arrives; when the field is open, only its header section is repainted.
    const int i = fieldIndex(fieldName);
    if (i >= 0) {
        m_fields[i].displayLabel = label;
        Q_EMIT headerDataChanged(Qt::Horizontal, i, i);
    }
}

void ReportResult::setDisplayFormat(const QString &fieldName, const QString &format)
{
    Look &l = look(fieldName);
    l.format = format;
    l.hasFormat = true;
    const int i = fieldIndex(fieldName);
    if (i >= 0) {
        m_fields[i].displayFormat = format;
        // A new format changes the text of every row in the column, so the whole column's
        // DisplayRole is reported changed; with no rows there is nothing to repaint.
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0, i), index(rowCount() - 1, i), {Qt::DisplayRole});
    }
}

void ReportResult::setFieldVisible(const QString &fieldName, bool visible)
{
    Look &l = look(fieldName);
    l.visible = visible;
    l.hasVisible = true;
    const int i = fieldIndex(fieldName);
    // Only the stored flag changes; no model signal is emitted for visibility.
    if (i >= 0)
        m_fields[i].visible = visible;
}

QString ReportResult::displayFormat(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    if (i >= 0)
        return m_fields[i].displayFormat;
    // Without an open field the format comes from the stored look; an unknown name yields the
    // empty format of a default Look.
    return m_looks.value(fieldName.toUpper()).format;
}

void ReportResult::setCalculated(const QList<Calculated> &fields) { m_calculated = fields; }

void ReportResult::setTexts(const QList<Text> &fields) { m_texts = fields; }

// Only the text is kept; it is parsed and bound at the next open(), against that find's fields.
void ReportResult::setRowFilter(const QString &expression) { m_filterText = expression.trimmed(); }

void ReportResult::open(const QList<db::Column> &columns)
{
    beginResetModel();
    m_rows.clear();
    m_fields.clear();
    m_index.clear();
    // Each field is indexed by its upper-case name before it is appended, so the index equals its
    // position; a later field of the same name replaces the earlier entry in m_index.
    auto add = [this](const QString &name, db::FieldType type, int scale) {
        Field f;
        f.name = name;
        f.type = type;
        f.scale = scale;
        f.displayLabel = name;
        applyLook(f);
        m_index.insert(f.name.toUpper(), int(m_fields.size()));
        m_fields.append(f);
    };
    for (const db::Column &c : columns)
        add(c.name, c.type, c.scale);
    // Marks where the statement's columns end; shape() cuts or pads each incoming row to this
    // width before appending computed values.
    m_statementColumns = int(m_fields.size());
    m_expressions.clear();
    // m_expressions stays parallel to m_calculated: a failed parse or bind pushes an empty
    // RowExpression that evaluates to no value, so the field is still added and holds Null.
    // Binding runs before the field is added, so an expression sees the statement's columns and
    // earlier calculated fields, not itself or later ones.
    for (const Calculated &c : m_calculated) {
        try {
            RowExpression e = RowExpression::parse(c.expression);
            e.bind([this](const QString &name) { return fieldIndex(name); });
            m_expressions.push_back(std::move(e));
        } catch (const std::invalid_argument &e) {
            qWarning() << "calculated field" << c.name << "left out:" << e.what();
            m_expressions.emplace_back();
        }
        // Calculated fields are typed Numeric with scale 4; displayText still shows their decimals
        // in shortest form unless a format is set.
        add(c.name, db::FieldType::Numeric, 4);
    }
    for (const Text &t : m_texts)
        add(t.name, db::FieldType::VarChar, 0);
    // The filter is rebuilt at every open and bound after every field exists, so it may test
    // calculated and text fields; a DbError while parsing or binding leaves no filter, and every
    // row is kept.
    m_filter.reset();
    if (!m_filterText.isEmpty()) {
        try {
            auto filter = std::make_unique<db::FilterExpression>(db::FilterExpression::parse(m_filterText));
            filter->bind([this](const QString &name) -> std::optional<db::FilterExpression::FieldRef> {
                const int i = fieldIndex(name);
                if (i < 0)
                    return std::nullopt;
                return db::FilterExpression::FieldRef{i, m_fields[i].type};
            });
            m_filter = std::move(filter);
        } catch (const db::DbError &e) {
            qWarning() << "row filter left out:" << e.message();
        }
    }
    // A new result has no current row until the first non-empty batch arrives; the signal after
    // the reset tells listeners the old row is gone.
    m_current = -1;
    m_active = true;
    endResetModel();
    Q_EMIT currentRowChanged(m_current);
}

// With three statement columns, one calculated field and one text, each row ends with five values:
// the three columns, the decimal (or Null when the expression gives none), then the text. The text
// maker reads by name, limited to the values already in the row.
void ReportResult::shape(std::vector<std::vector<db::Value>> &rows) const
{
    if (!m_expressions.empty() || !m_texts.isEmpty()) {
        for (std::vector<db::Value> &row : rows) {
            row.resize(size_t(m_statementColumns));
            for (const RowExpression &e : m_expressions) {
                const std::optional<db::Decimal> v =
                    e.evaluate([&row](int field) { return field < int(row.size()) ? row[size_t(field)] : db::Value(); });
                if (v)
                    row.emplace_back(*v);
                else
                    row.emplace_back();
            }
            const FieldReader read = [this, &row](QStringView name) {
                const int i = fieldIndex(name);
                return i >= 0 && i < int(row.size()) ? row[size_t(i)] : db::Value();
            };
            for (const Text &t : m_texts)
                row.emplace_back(t.make ? t.make(read) : QString());
        }
    }
    // Filtering runs after the computed values are appended, so a filter on a calculated field
    // sees its value.
    if (m_filter) {
        std::erase_if(rows, [this](const std::vector<db::Value> &row) {
            return !m_filter->matches([&row](int field) { return row[size_t(field)]; });
        });
    }
}

// Rows that arrive while the result is not open are dropped. When the filter removes a whole
// batch, nothing is inserted and no empty insert range is signalled.
void ReportResult::appendRows(std::vector<std::vector<db::Value>> rows)
{
    if (!m_active)
        return;
    shape(rows);
    if (rows.empty())
        return;
    // With 10 rows held and a batch of 3 surviving rows, rows 10 to 12 are reported inserted.
    const int first = recordCount();
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    // The first row of the first non-empty batch becomes current; later batches leave the current
    // row where it is.
    if (m_current < 0)
        setRecNo(0);
}

void ReportResult::close()
{
    // A result never opened, or already closed, has nothing to reset and sends no signals.
    if (!m_active && m_fields.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_fields.clear();
    m_index.clear();
    m_current = -1;
    m_active = false;
    endResetModel();
    Q_EMIT currentRowChanged(m_current);
}

// Names match without regard to case by upper-casing; an unknown name gives -1.
int ReportResult::fieldIndex(QStringView name) const { return m_index.value(name.toString().toUpper(), -1); }

const db::Value &ReportResult::value(int row, int field) const
{
    // Out-of-range rows or fields, and rows shorter than the field list, yield a reference to one
    // static Null, so callers always get a valid reference.
    static const db::Value null;
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return null;
    const std::vector<db::Value> &r = m_rows[size_t(row)];
    return size_t(field) < r.size() ? r[size_t(field)] : null;
}

// With no current row m_current is -1, so the range check in value() returns Null.
db::Value ReportResult::value(QStringView fieldName) const { return value(m_current, fieldIndex(fieldName)); }

QString ReportResult::displayText(int row, int field) const
{
    if (field < 0 || field >= fieldCount())
        return {};
    const db::Value &v = value(row, field);
    // An exact decimal without a format shows its shortest form ("2.5", "0"),
    // not the column's scale ("2.500000").
    if (m_fields[field].displayFormat.isEmpty() && v.type() == db::Value::Type::Decimal)
        return v.toDecimal().normalized().toString();
    // Every other value, including a decimal that has a format, goes through db::DisplayFormat.
    return db::DisplayFormat::format(v, m_fields[field].displayFormat);
}

// Refuses rows outside 0 to recordCount()-1 and keeps the current row; the signal fires only when
// the row actually changes.
bool ReportResult::setRecNo(int row)
{
    if (row < 0 || row >= recordCount())
        return false;
    if (row != m_current) {
        m_current = row;
        Q_EMIT currentRowChanged(row);
    }
    return true;
}

void ReportResult::first() { setRecNo(0); }
// On an empty result this asks for row -1, which setRecNo refuses.
void ReportResult::last() { setRecNo(recordCount() - 1); }

// eof() holds with no current row or on the last row, so next() never passes the end and does
// nothing while empty.
void ReportResult::next()
{
    if (!eof())
        setRecNo(m_current + 1);
}

void ReportResult::prior()
{
    if (!bof())
        setRecNo(m_current - 1);
}

const report::DataSource &ReportResult::rows() const { return *m_printRows; }

// A flat table: any valid parent has no rows or columns beneath it.
int ReportResult::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : recordCount(); }

int ReportResult::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : fieldCount(); }

QVariant ReportResult::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    case Qt::EditRole: return value(index.row(), index.column()).toVariant();
    default: return {};
    }
}

QVariant ReportResult::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header numbers rows from 1.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= fieldCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_fields[section].displayLabel;
    if (role == grid::FieldNameRole)
        return m_fields[section].name;
    return {};
}

Qt::ItemFlags ReportResult::flags(const QModelIndex &index) const
{
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
