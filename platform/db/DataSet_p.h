#pragma once

// Private to platform/db: the state behind DataSet.

#include "platform/db/DataSet.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/NamedSql.h"
#include "platform/db/RowStore_p.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

namespace db {

// A data set used in a way its state does not allow.
[[noreturn]] inline void stateError(const QString &what)
{
    throw DbError::make(-901, 0, what);
}

// One row: as fetched (packed), and its values once changed.
struct DataRow
{
    const unsigned char *packed = nullptr;     // null for a row inserted here
    std::unique_ptr<std::vector<Value>> values; // current values once changed
    std::unique_ptr<std::vector<Value>> old;    // the database's values while a cached change waits
    DataSet::UpdateStatus status = DataSet::UpdateStatus::Unmodified;
    bool applied = false;       // sent by applyUpdates, not yet committed
    bool insertApplied = false; // its insert was sent, not yet committed
    bool shown = true;    // among the rows the data set shows
};

// A lookup or calculated field, kept across openings.
struct ExtraField
{
    Field field;
    QStringList keyFields;
    QPointer<DataSet> lookupSet;
    QString lookupKeyFields;
    QString resultField;
    DataSet::Calculation calculation;
};

// Field settings made by name, kept across openings.
struct FieldSettings
{
    std::optional<QString> label;
    std::optional<QString> format;
    std::optional<bool> readOnly;
    std::optional<bool> visible;
};

// One of the statements that write changes back.
struct WriteStatement
{
    NamedSql sql;
    std::unique_ptr<Statement> prepared;
};

class DataSet::Private : public TransactionObserver
{
public:
    explicit Private(DataSet *q) : q(q) {}
    ~Private();

    DataSet *q;
    QPointer<Attachment> attachment;
    std::unique_ptr<Transaction> ownTransaction;
    Transaction *transaction = nullptr;

    NamedSql selectSql;
    std::unique_ptr<Statement> select;
    WriteStatement insertSql, updateSql, deleteSql, refreshSql;
    // What generateStatements() wrote the statements for.
    QString updateTable;
    QStringList keyFields;
    QHash<QString, Value> params; // by upper-case name
    bool cached = false;
    int chunk = 1024;
    State state = State::Inactive;

    RowStore store;
    QList<Field> fields;
    int dataFields = 0;
    std::vector<ExtraField> extras;
    QHash<QString, FieldSettings> settings;

    std::vector<std::unique_ptr<DataRow>> rows; // fetch and insertion order
    std::vector<DataRow *> shown;               // the rows the data set shows, same order
    int current = -1;
    bool atBof = true;
    bool atEof = true;
    std::vector<Value> buffer; // edit buffer of the current row
    bool resetting = false;    // row signals are held back during open and close
    bool resetAnnounced = false; // requery: views were told of the reset before close

    QString filterText;
    FilterExpression filter;
    bool filtered = false;
    bool filterCaseInsensitive = false;

    mutable QHash<QPair<const DataRow *, int>, Value> blobCache;
    quint64 version = 0; // changes whenever a value or the rows change
    struct LookupIndex
    {
        quint64 version = 0;
        QList<int> keys;
        QHash<QString, DataRow *> rows;
    };
    QHash<QString, LookupIndex> lookupIndexes;

    Hook beforeOpen, afterOpen, beforeClose, afterClose, onNewRecord, afterInsert, afterPost, afterDelete,
        afterCancel, afterScroll;
    BeforeHook beforeEdit, beforeInsert, beforePost, beforeDelete;

    // TransactionObserver
    void transactionEnded(bool committed) override;
    void transactionDestroyed() override;
    void attachTo(Transaction *t);

    // Fields and values.
    int fieldIndexOrThrow(QStringView name) const;
    void buildFields();
    void applySettings(Field &f) const;
    Value dataValue(const DataRow *row, int field) const;
    Value fieldValue(const DataRow *row, int field) const;
    std::vector<Value> rowValues(const DataRow *row) const;
    std::vector<Value> oldValues(const DataRow *row) const;
    QByteArray readBlob(const ISC_QUAD &id) const;

    // Rows shown.
    bool passes(const DataRow *row) const;
    void appendShown(const std::vector<DataRow *> &fresh);
    void insertShown(int position, DataRow *row);
    void removeShown(int position);
    void removeRow(DataRow *row);
    int shownIndexOf(const DataRow *row) const;
    int shownPositionFor(const DataRow *row) const;
    void rebuildShown();
    void changed() { ++version; }

    // Moving and state.
    DataRow *currentRow() const;
    void ensureBrowse();
    void moveTo(int row);
    void setState(State s);
    void requireActive() const;

    // Writing back.
    void bindAndRun(WriteStatement &w, const std::vector<Value> &now, const std::vector<Value> &old);
    void writeRow(DataRow *row, UpdateStatus what);
    void refreshRow(DataRow *row);
    void closeStatements();
};

} // namespace db
