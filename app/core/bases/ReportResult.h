#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "app/core/bases/RowExpression.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"

namespace db {
class FilterExpression;
}

namespace report {
class DataSource;
}

// The result of a report window (its qryComm): the columns of the statement
// with the titles, formats and visibility the window gives them, the rows
// as they arrive from the query, and a current row. It is the grid's model
// (DisplayRole the formatted text, EditRole the typed value, the header's
// FieldNameRole the column name) and, through rows(), the data set a print
// reads.
//
// Titles, formats and visibility are set by field name before the columns
// come (SetupFields runs before any find), and kept across finds.
class ReportResult : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Field
    {
        QString name;
        db::FieldType type = db::FieldType::Unknown;
        int scale = 0;
        QString displayLabel;
        QString displayFormat;
        bool visible = true;
    };

    explicit ReportResult(QObject *parent = nullptr);
    ~ReportResult() override;

    // How a field shows, by name (without case); applies at once when open.
    void setDisplayLabel(const QString &fieldName, const QString &label);
    void setDisplayFormat(const QString &fieldName, const QString &format);
    void setFieldVisible(const QString &fieldName, bool visible);
    [[nodiscard]] QString displayFormat(const QString &fieldName) const;

    // Fields computed for every row (RowExpression), placed after the
    // statement's columns in this order, and a filter (db::FilterExpression,
    // over all fields) that a row must pass to be kept. Set before a find and
    // kept across finds; a text that does not suit the statement's fields is
    // left out with a warning.
    struct Calculated
    {
        QString name;
        QString expression;
    };
    void setCalculated(const QList<Calculated> &fields);
    // Texts computed for every row after the calculated fields: `make` gets
    // the row's values by field name.
    using FieldReader = std::function<db::Value(QStringView fieldName)>;
    struct Text
    {
        QString name;
        std::function<QString(const FieldReader &)> make;
    };
    void setTexts(const QList<Text> &fields);
    void setRowFilter(const QString &expression);

    // Opening with the statement's columns (no rows yet), adding rows as
    // they come, closing (rows and columns go).
    void open(const QList<db::Column> &columns);
    void appendRows(std::vector<std::vector<db::Value>> rows);
    void close();
    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] int fieldCount() const { return int(m_fields.size()); }
    [[nodiscard]] const Field &field(int index) const { return m_fields.at(index); }
    [[nodiscard]] int fieldIndex(QStringView name) const; // -1 when none
    [[nodiscard]] int recordCount() const { return int(m_rows.size()); }
    [[nodiscard]] bool isEmpty() const { return m_rows.empty(); }
    [[nodiscard]] const db::Value &value(int row, int field) const;
    // The current row's value of a field; Null when there is no current row
    // or no such field.
    [[nodiscard]] db::Value value(QStringView fieldName) const;
    [[nodiscard]] QString displayText(int row, int field) const;

    // The current row: -1 while empty; the first row once rows come.
    [[nodiscard]] int recNo() const { return m_current; }
    bool setRecNo(int row);
    void first();
    void last();
    void next();
    void prior();
    [[nodiscard]] bool bof() const { return m_current <= 0; }
    [[nodiscard]] bool eof() const { return m_current < 0 || m_current >= recordCount() - 1; }

    // The rows as a print reads them (columns by field name).
    [[nodiscard]] const report::DataSource &rows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    struct Look
    {
        QString label;
        QString format;
        bool visible = true;
        bool hasLabel = false;
        bool hasFormat = false;
        bool hasVisible = false;
    };
    void applyLook(Field &f) const;
    Look &look(const QString &fieldName);

    void shape(std::vector<std::vector<db::Value>> &rows) const;

    class Rows;
    QHash<QString, Look> m_looks; // by upper-case name
    QList<Calculated> m_calculated;
    QList<Text> m_texts;
    QString m_filterText;
    std::vector<RowExpression> m_expressions; // bound to this find's fields
    std::unique_ptr<db::FilterExpression> m_filter;
    int m_statementColumns = 0;
    QList<Field> m_fields;
    QHash<QString, int> m_index;  // upper-case name -> field
    std::vector<std::vector<db::Value>> m_rows;
    int m_current = -1;
    bool m_active = false;
    std::unique_ptr<Rows> m_printRows;
};
