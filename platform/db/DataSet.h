#pragma once

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace db {

class Attachment;
class DataSet;

// One row of a data set as a calculated field sees it.
class RowView
{
public:
    RowView(const DataSet &dataSet, const void *row) : m_set(&dataSet), m_row(row) {}
    // The value of a field of the row; DbError when there is no such field.
    [[nodiscard]] Value value(QStringView fieldName) const;

private:
    const DataSet *m_set;
    const void *m_row;
};

// A field of a data set: a column of its select, or a lookup or calculated
// field added by the window.
struct Field
{
    enum class Kind { Data, Lookup, Calculated };

    QString name;           // as the select names it; matched without case
    FieldType type = FieldType::Unknown;
    int scale = 0;          // places of a Numeric
    int length = 0;         // characters of a text field
    Kind kind = Kind::Data;
    QString relation;       // table and column it comes from (data fields)
    QString origin;
    QString displayLabel;   // grid title; the name unless set
    QString displayFormat;  // see DisplayFormat
    bool readOnly = false;  // lookup and calculated fields always are
    bool visible = true;
};

// The rows of a select kept on the client, with a current row, editing, and
// the statements that write changes back: the data set every window uses.
//
// Statements. The select may name parameters (":BILLID", set with setParam).
// The insert, update, delete and refresh statements name the fields they use:
// ":FIELD" is the field's new value, ":OLD_FIELD" its value as the database
// has it (":NEW_FIELD" is the new value too); other names are taken from
// setParam(). generateStatements() writes all four from the select, a table
// and its key fields.
//
// Rows are fetched as needed: open() reads the first fetchChunk() rows, and
// navigation, locate(), the model and fetchMore() read on. A cursor lives in
// the transaction: when that transaction ends, the data set first reads its
// remaining rows, so what it shows stays.
//
// Editing. edit(), insert() and append() open an edit buffer on the current
// row; setValue() converts each value to the field's type (a value the field
// cannot hold throws DbError naming the field); post() writes it
// (or keeps it in the cache with cached updates), cancel() drops it. Moving to
// another row posts first. Without cached updates a posted change runs its
// statement in the data set's transaction, which the caller commits; a
// refused post throws DbError and leaves the buffer as it was. With cached
// updates applyUpdates() runs the pending changes in order; when that
// transaction commits they are settled (commitUpdates()), when it rolls back
// they stay pending. cancelUpdates() drops every pending change.
//
// Events are hooks, one handler each as the windows bind them. A "before"
// hook returns false to stop the operation without an error (edit(), post(),
// ... then return false); a hook may also throw. Signals report state and
// row changes to views (DataSetModel) and data-aware controls.
//
// Thread rules: the main thread (or the one thread that owns the attachment).
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    using Hook = std::function<void(DataSet &)>;
    using BeforeHook = std::function<bool(DataSet &)>;
    using Calculation = std::function<Value(const RowView &row)>;

    // A data set with a transaction of its own (write, read committed, nowait).
    explicit DataSet(Attachment &attachment, QObject *parent = nullptr);
    ~DataSet() override;

    // Transactions: a shared one (which must outlive the data set while
    // set), or the data set's own with the given options.
    void setTransaction(Transaction *shared);
    void useOwnTransaction(const TransactionOptions &options);
    [[nodiscard]] Transaction &transaction() const;
    [[nodiscard]] Attachment *attachment() const;

    // Statements (the select only while closed).
    void setSelectSql(const QString &sql);
    void setInsertSql(const QString &sql);
    void setUpdateSql(const QString &sql);
    void setDeleteSql(const QString &sql);
    void setRefreshSql(const QString &sql);
    [[nodiscard]] QString selectSql() const;
    [[nodiscard]] QString insertSql() const;
    [[nodiscard]] QString updateSql() const;
    [[nodiscard]] QString deleteSql() const;
    [[nodiscard]] QString refreshSql() const;
    // Writes the insert, update, delete and refresh statements for the select's
    // columns of `table`, keyed by `keyFields`. Opens the data set when closed
    // (the columns come from it).
    void generateStatements(const QString &table, const QStringList &keyFields);
    // The table and key fields of the last generateStatements(); empty when
    // the statements were written otherwise.
    [[nodiscard]] QString updateTable() const;
    [[nodiscard]] QStringList keyFields() const;
    void setParam(const QString &name, const Value &value);
    [[nodiscard]] Value param(const QString &name) const;

    void setCachedUpdates(bool on);
    [[nodiscard]] bool cachedUpdates() const;
    void setFetchChunk(int rows);
    [[nodiscard]] int fetchChunk() const;

    // Opening and closing. open() starts the transaction when idle.
    void open();
    void close();
    // Reads everything again and returns to the same row number.
    void reopen();
    // Closes, runs `whileClosed` (a new select or parameters) and opens
    // again, told to views as one reset: a list searched again repaints once
    // and its scroll bars stay put when the row count does.
    void requery(const std::function<void()> &whileClosed);
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] State state() const;
    // A record is being edited or inserted.
    [[nodiscard]] bool isEditing() const { return state() == State::Edit || state() == State::Insert; }

    // Rows: those fetched so far (and passing the filter).
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] bool isAllFetched() const;
    // Reads up to `rows` more rows; returns how many came.
    int fetchMore(int rows);
    void fetchAll();

    // The current row (0-based, -1 when empty) and moving it. Moving posts a
    // pending edit first and runs the after-scroll hook.
    [[nodiscard]] int recNo() const;
    bool setRecNo(int row);
    void first();
    void last();
    void next();
    void prior();
    [[nodiscard]] bool bof() const;
    [[nodiscard]] bool eof() const;

    // Fields.
    [[nodiscard]] int fieldCount() const;
    [[nodiscard]] const Field &field(int index) const;
    [[nodiscard]] int fieldIndex(QStringView name) const; // -1 when there is none
    void addLookupField(const QString &name, const QString &keyFields, DataSet *lookupDataSet,
                        const QString &lookupKeyFields, const QString &resultField);
    void addCalculatedField(const QString &name, FieldType type, Calculation calculation);
    // What a lookup field looks up, as addLookupField() was given it; no data
    // set for any other field.
    struct LookupDefinition
    {
        QStringList keyFields;
        DataSet *lookupDataSet = nullptr;
        QString lookupKeyFields;
        QString resultField;
    };
    [[nodiscard]] LookupDefinition lookupDefinition(int field) const;
    void setDisplayFormat(const QString &fieldName, const QString &format);
    void setDisplayLabel(const QString &fieldName, const QString &label);
    void setFieldReadOnly(const QString &fieldName, bool readOnly);
    void setFieldVisible(const QString &fieldName, bool visible);

    // Values of the current row (the edit buffer while editing); a field that
    // does not exist throws DbError.
    [[nodiscard]] Value value(QStringView fieldName) const;
    [[nodiscard]] bool isNull(QStringView fieldName) const { return value(fieldName).isNull(); }
    void setValue(QStringView fieldName, const Value &value);
    // Values of any row, for views.
    [[nodiscard]] Value value(int row, int field) const;
    [[nodiscard]] QString displayText(int row, int field) const;
    void setValue(int field, const Value &value);

    // Editing.
    bool edit();
    bool insert();
    bool append();
    bool post();
    void cancel();
    bool deleteRecord();
    // Reads the current row again through the refresh statement; a row the
    // database no longer has leaves the data set.
    void refresh();

    // True while inserting, and while editing once a value differs from the
    // row's stored one; false in browse state.
    [[nodiscard]] bool isEditChanged() const;

    // Cached updates.
    [[nodiscard]] bool hasPendingUpdates() const;
    [[nodiscard]] UpdateStatus updateStatus() const; // of the current row
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // Finding rows. locate() moves to the first row whose fields equal the
    // values (text fields compared as the options say), reading on as needed.
    bool locate(const QStringList &fields, const QList<Value> &values, LocateOptions options = {});
    bool locate(const QString &fieldName, const Value &value, LocateOptions options = {});
    // The value of `resultField` in the row whose `keyFields` equal the
    // values; Null when there is none. Reads all rows; repeated calls are
    // answered from an index.
    [[nodiscard]] Value lookup(const QString &keyFields, const QList<Value> &keyValues,
                               const QString &resultField);

    // The client-side filter (see FilterExpression). setFilter() checks the
    // text at once while open (DbError when it is not valid).
    void setFilter(const QString &expression);
    [[nodiscard]] QString filter() const;
    void setFiltered(bool on);
    [[nodiscard]] bool isFiltered() const;
    void setFilterCaseInsensitive(bool on);

    // Hooks.
    void setBeforeOpen(Hook h);
    void setAfterOpen(Hook h);
    void setBeforeClose(Hook h);
    void setAfterClose(Hook h);
    void setBeforeEdit(BeforeHook h);
    void setBeforeInsert(BeforeHook h);
    void setOnNewRecord(Hook h);
    void setAfterInsert(Hook h);
    void setBeforePost(BeforeHook h);
    void setAfterPost(Hook h);
    void setBeforeDelete(BeforeHook h);
    void setAfterDelete(Hook h);
    void setAfterCancel(Hook h);
    void setAfterScroll(Hook h);

    class Private;

Q_SIGNALS:
    void stateChanged(db::DataSet::State state);
    void currentRowChanged(int row);
    // Exact row changes, for views. Rows are positions among the shown rows.
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void valueChanged(int row, int field);
    void rowChanged(int row);
    void aboutToReset();
    void resetDone();

private:
    std::unique_ptr<Private> d;
    friend class Private;
    friend class RowView;
    Q_DISABLE_COPY_MOVE(DataSet)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)

} // namespace db
