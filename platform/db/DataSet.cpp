/*
 * Implements the client-side data set. open() prepares the select, binds its parameters and builds
 * the fields, then fetches a first chunk; fetchMore() packs each fetched message into the row
 * store. Private::rows owns every fetched row in fetch order, and Private::shown lists those
 * passing the filter; current, recNo() and the row signals all use positions in shown. Data values
 * come from the edit buffer for the current row while editing, otherwise from the packed store,
 * with blobs read on first use and cached. Private observes its transaction, and the cursor reads
 * every remaining row before that transaction ends.
 */
#include "platform/db/DataSet.h"

#include "platform/db/Attachment.h"
#include "platform/db/DataSet_p.h"
#include "platform/db/DbError.h"
#include "platform/db/DisplayFormat.h"

namespace db {

// ---- Private: fields and values --------------------------------------------

DataSet::Private::~Private()
{
    // Leaves the transaction's observer list so the transaction no longer holds a pointer to this
    // Private once it is destroyed.
    attachTo(nullptr);
}

// Moves this observer from the old transaction's list to the new one; erase-remove drops every
// copy of the pointer, and null only detaches.
void DataSet::Private::attachTo(Transaction *t)
{
    if (transaction) {
        auto &list = transaction->d()->observers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    transaction = t;
    if (t)
        t->d()->observers.push_back(this);
}

// The watched transaction is going away: an open data set is closed first, because its cursor and
// statements belong to that transaction, and then the stale pointer is dropped.
void DataSet::Private::transactionDestroyed()
{
    if (state != State::Inactive)
        q->close();
    attachTo(nullptr);
}

// For callers that need a valid index: an unknown name throws DbError naming the column instead of
// returning -1.
int DataSet::Private::fieldIndexOrThrow(QStringView name) const
{
    const int i = q->fieldIndex(name);
    if (i < 0)
        throw DbError::make(-206, 335544578, QStringLiteral("Column unknown: %1").arg(name.toString()));
    return i;
}

// Settings are keyed by upper-case name, so they match a field whatever its case. Only the parts
// that were set are applied, and a read-only setting of false still leaves lookup and calculated
// fields read-only.
void DataSet::Private::applySettings(Field &f) const
{
    const auto it = settings.constFind(f.name.toUpper());
    if (it == settings.cend())
        return;
    if (it->label)
        f.displayLabel = *it->label;
    if (it->format)
        f.displayFormat = *it->format;
    if (it->readOnly)
        f.readOnly = *it->readOnly || f.kind != Field::Kind::Data;
    if (it->visible)
        f.visible = *it->visible;
}

// Data fields come first, in select-column order, and dataFields marks where the added lookup and
// calculated fields begin; only indexes below it address the packed store. A column flagged as
// octets becomes a Blob field whatever its declared type.
void DataSet::Private::buildFields()
{
    fields.clear();
    for (int i = 0; i < select->columnCount(); ++i) {
        const Column &c = select->column(i);
        Field f;
        f.name = c.name;
        f.type = c.octets ? FieldType::Blob : c.type;
        f.scale = c.scale;
        f.length = c.length;
        f.relation = c.relation;
        f.origin = c.field;
        f.displayLabel = c.name;
        fields << f;
    }
    dataFields = int(fields.size());
    for (const ExtraField &e : extras)
        fields << e.field;
    for (Field &f : fields)
        applySettings(f);
}

// The transaction is started before reading, since a blob may be read long after the chunk that
// fetched its row.
QByteArray DataSet::Private::readBlob(const ISC_QUAD &id) const
{
    // A blob of a committed row can be read in any transaction.
    transaction->start();
    return select->d()->readBlob(id);
}

// A row that carries its own values vector wins over the packed store. Blob fields are read from
// the database on first use and cached by (row, field), so a repeated read needs no round trip;
// removeRow() drops those entries.
Value DataSet::Private::dataValue(const DataRow *row, int field) const
{
    if (row->values)
        return (*row->values)[size_t(field)];
    if (!store.isBlob(field))
        return store.value(row->packed, field, {});
    const auto key = qMakePair(row, field);
    const auto it = blobCache.constFind(key);
    if (it != blobCache.cend())
        return *it;
    Value v = store.value(row->packed, field, [this](const ISC_QUAD &id) { return readBlob(id); });
    blobCache.insert(key, v);
    return v;
}

// While in Edit or Insert state, data fields of the current row come from the edit buffer, so
// views show input that is not yet posted. A lookup field gathers its key values through
// fieldValue (so a key may be any field) and asks the lookup data set; a lookup field without one
// yields an empty Value.
Value DataSet::Private::fieldValue(const DataRow *row, int field) const
{
    if (field < dataFields) {
        if (state != State::Inactive && state != State::Browse && row == currentRow())
            return buffer[size_t(field)];
        return dataValue(row, field);
    }
    const ExtraField &e = extras[size_t(field - dataFields)];
    if (e.calculation)
        return e.calculation(RowView(*q, row));
    if (!e.lookupSet)
        return {};
    QList<Value> keys;
    for (const QString &k : e.keyFields)
        keys << fieldValue(row, fieldIndexOrThrow(k));
    return e.lookupSet->lookup(e.lookupKeyFields, keys, e.resultField);
}

// Only the data fields, dataFields values long; lookup and calculated fields are never part of a
// stored row.
std::vector<Value> DataSet::Private::rowValues(const DataRow *row) const
{
    if (row->values)
        return *row->values;
    std::vector<Value> v(static_cast<size_t>(dataFields));
    for (int i = 0; i < dataFields; ++i)
        v[size_t(i)] = dataValue(row, i);
    return v;
}

// The values as the database has them: the row's saved copy of earlier values when it keeps one,
// otherwise its present values.
std::vector<Value> DataSet::Private::oldValues(const DataRow *row) const
{
    return row->old ? *row->old : rowValues(row);
}

// ---- Private: rows shown ---------------------------------------------------

bool DataSet::Private::passes(const DataRow *row) const
{
    // With filtering off or an empty filter every row passes; otherwise the expression reads
    // values by field index through fieldValue, so it can test lookup and calculated fields too.
    if (!filtered || filter.isEmpty())
        return true;
    return filter.matches([this, row](int i) { return fieldValue(row, i); });
}

// Appends the passing rows as one block with a single signal pair. For example, with 5 rows shown
// and 3 of the fresh rows passing, first is 5 and last is 7. While resetting (open, rebuildShown),
// the row signals are muted because views rebuild on resetDone.
void DataSet::Private::appendShown(const std::vector<DataRow *> &fresh)
{
    std::vector<DataRow *> add;
    for (DataRow *r : fresh) {
        r->shown = passes(r);
        if (r->shown)
            add.push_back(r);
    }
    if (add.empty())
        return;
    changed();
    const int first = int(shown.size());
    const int last = first + int(add.size()) - 1;
    if (!resetting)
        Q_EMIT q->rowsAboutToBeInserted(first, last);
    shown.insert(shown.end(), add.begin(), add.end());
    if (resetting)
        return;
    Q_EMIT q->rowsInserted(first, last);
    if (current < 0) {
        // The first row to come becomes the current one.
        current = 0;
        atEof = false;
        Q_EMIT q->currentRowChanged(current);
        if (afterScroll)
            afterScroll(*q);
    }
}

// Keeps current on the same row: inserting at or before the current position pushes it down by
// one.
void DataSet::Private::insertShown(int position, DataRow *row)
{
    changed();
    row->shown = true;
    Q_EMIT q->rowsAboutToBeInserted(position, position);
    shown.insert(shown.begin() + position, row);
    if (current >= position)
        ++current;
    Q_EMIT q->rowsInserted(position, position);
}

// Keeps current on the same row when an earlier row goes. When the current row itself goes, it
// stays on the next row, or steps back if that was the last one: with current 4 of 5 rows,
// removing row 4 leaves 4 rows and current 3. Removing the only row gives -1.
void DataSet::Private::removeShown(int position)
{
    changed();
    Q_EMIT q->rowsAboutToBeRemoved(position, position);
    shown[size_t(position)]->shown = false;
    shown.erase(shown.begin() + position);
    if (current > position || current >= int(shown.size()))
        --current;
    Q_EMIT q->rowsRemoved(position, position);
}

// The row is unlinked from shown and its blob cache entries are dropped before its owner in rows
// is erased, because the pointer dangles after that erase.
void DataSet::Private::removeRow(DataRow *row)
{
    const int at = shownIndexOf(row);
    if (at >= 0)
        removeShown(at);
    for (int i = 0; i < dataFields; ++i)
        blobCache.remove(qMakePair(static_cast<const DataRow *>(row), i));
    const auto it = std::find_if(rows.begin(), rows.end(), [row](const auto &p) { return p.get() == row; });
    if (it != rows.end())
        rows.erase(it);
}

// Linear search; -1 when the row is hidden or not fetched.
int DataSet::Private::shownIndexOf(const DataRow *row) const
{
    const auto it = std::find(shown.begin(), shown.end(), row);
    return it == shown.end() ? -1 : int(it - shown.begin());
}

// Counts the shown rows that precede the row in fetch order, which is where it would sit in shown
// if made visible. With A shown, B hidden and C shown, C gets 1. A row not in rows gets the count
// of all shown rows.
int DataSet::Private::shownPositionFor(const DataRow *row) const
{
    int n = 0;
    for (const auto &r : rows) {
        if (r.get() == row)
            return n;
        if (r->shown)
            ++n;
    }
    return n;
}

// Recomputes shown from all fetched rows after a filter change, leaving rows marked Deleted out,
// and lands on the first passing row.
void DataSet::Private::rebuildShown()
{
    Q_EMIT q->aboutToReset();
    shown.clear();
    for (auto &r : rows) {
        r->shown = r->status != UpdateStatus::Deleted && passes(r.get());
        if (r->shown)
            shown.push_back(r.get());
    }
    // Read on until a row passes, as a filtered list opens on its first row.
    resetting = true;
    while (shown.empty() && select && select->isOpen() && q->fetchMore(chunk) >= 0 && select->isOpen()) {
    }
    resetting = false;
    // The rebuilt list starts on its first row with bof set; eof holds only when no row passed.
    current = shown.empty() ? -1 : 0;
    atBof = true;
    atEof = shown.empty();
    changed();
    Q_EMIT q->resetDone();
    Q_EMIT q->currentRowChanged(current);
    if (afterScroll)
        afterScroll(*q);
}

// ---- Private: moving and state ---------------------------------------------

DataRow *DataSet::Private::currentRow() const
{
    // Null when current is -1 or outside shown, so every caller checks before using the row.
    return current >= 0 && current < int(shown.size()) ? shown[size_t(current)] : nullptr;
}

// Guards moves and current-row reads against a closed data set.
void DataSet::Private::requireActive() const
{
    if (state == State::Inactive)
        stateError(QStringLiteral("the data set is closed"));
}

// Sends stateChanged only when the state really changes.
void DataSet::Private::setState(State s)
{
    if (state == s)
        return;
    state = s;
    Q_EMIT q->stateChanged(s);
}

// Posts a pending edit or insert before any move. A post stopped by a before-post hook returning
// false becomes a state error instead of passing silently.
void DataSet::Private::ensureBrowse()
{
    if (state == State::Edit || state == State::Insert) {
        if (!q->post())
            stateError(QStringLiteral("the edited row was not posted"));
    }
}

// Staying on the same row returns early: no post is forced and afterScroll does not run.
void DataSet::Private::moveTo(int row)
{
    if (row == current)
        return;
    ensureBrowse();
    current = row;
    Q_EMIT q->currentRowChanged(current);
    if (afterScroll)
        afterScroll(*q);
}

// ---- DataSet: set-up ----------------------------------------------------------

DataSet::DataSet(Attachment &attachment, QObject *parent) : QObject(parent), d(std::make_unique<Private>(this))
{
    // Each data set starts with its own write transaction and observes it; setTransaction() can
    // swap in a shared one later.
    d->attachment = &attachment;
    d->ownTransaction = std::make_unique<Transaction>(attachment, TransactionOptions::write());
    d->attachTo(d->ownTransaction.get());
}

DataSet::~DataSet()
{
    // The handlers belong to an owner that may be going away too; views still
    // hear the reset.
    d->beforeOpen = d->afterOpen = d->beforeClose = d->afterClose = d->onNewRecord = d->afterInsert = nullptr;
    d->afterPost = d->afterDelete = d->afterCancel = d->afterScroll = nullptr;
    d->beforeEdit = d->beforeInsert = d->beforePost = d->beforeDelete = nullptr;
    // close() may throw DbError from the database, and it must not escape a destructor, so it is
    // caught here.
    try {
        close();
    } catch (const DbError &) {
        // Going away: nothing more to do with what the database said.
    }
    // Statements are tied to the transaction, so they are closed while it is still attached.
    d->closeStatements();
    d->attachTo(nullptr);
}

// Null means going back to an own write transaction. Otherwise the data set closes, drops its
// statements bound to the old transaction and observes the shared one, and only then frees its own
// transaction, which is no longer observed.
void DataSet::setTransaction(Transaction *shared)
{
    if (!shared) {
        useOwnTransaction(TransactionOptions::write());
        return;
    }
    close();
    d->closeStatements();
    d->attachTo(shared);
    d->ownTransaction.reset();
}

// Detaches first, so the old own transaction is no longer observed when the assignment below
// destroys it.
void DataSet::useOwnTransaction(const TransactionOptions &options)
{
    close();
    d->closeStatements();
    d->attachTo(nullptr);
    d->ownTransaction = std::make_unique<Transaction>(*d->attachment, options);
    d->attachTo(d->ownTransaction.get());
}

Transaction &DataSet::transaction() const
{
    if (!d->transaction)
        stateError(QStringLiteral("the data set has no transaction"));
    return *d->transaction;
}

Attachment *DataSet::attachment() const { return d->attachment.data(); }

// The prepared select and the fields built from it depend on this text, so it changes only while
// closed.
void DataSet::setSelectSql(const QString &sql)
{
    if (d->state != State::Inactive)
        stateError(QStringLiteral("the select of an open data set cannot change"));
    d->selectSql = NamedSql(sql);
}

// Setting a write statement also clears the statement prepared for it, so the new text is the one
// that runs.
void DataSet::setInsertSql(const QString &sql) { d->insertSql = {NamedSql(sql), nullptr}; }
void DataSet::setUpdateSql(const QString &sql) { d->updateSql = {NamedSql(sql), nullptr}; }
void DataSet::setDeleteSql(const QString &sql) { d->deleteSql = {NamedSql(sql), nullptr}; }
void DataSet::setRefreshSql(const QString &sql) { d->refreshSql = {NamedSql(sql), nullptr}; }
QString DataSet::selectSql() const { return d->selectSql.original(); }
QString DataSet::insertSql() const { return d->insertSql.sql.original(); }
QString DataSet::updateSql() const { return d->updateSql.sql.original(); }
QString DataSet::deleteSql() const { return d->deleteSql.sql.original(); }
QString DataSet::refreshSql() const { return d->refreshSql.sql.original(); }

// Only data fields with an origin column whose relation is the table, compared without case, go
// into the insert, update and refresh statements. Each is written by its source column and bound
// by its field name, so aliased columns work. Keys bind as :OLD_ names, so the row is found by its
// stored key. For example, field CODE from column CODE with key CODE gives "update ... set CODE =
// :CODE where CODE = :OLD_CODE", with identifiers quoted by NamedSql.
void DataSet::generateStatements(const QString &table, const QStringList &keyFields)
{
    if (!isActive())
        open();
    QStringList columns, values, sets, where, selectList;
    for (int i = 0; i < d->dataFields; ++i) {
        const Field &f = d->fields[i];
        if (f.origin.isEmpty() || f.relation.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        const QString column = NamedSql::quoteIdentifier(f.origin);
        columns << column;
        values << u':' + f.name;
        sets << column + QStringLiteral(" = :") + f.name;
        selectList << column + QStringLiteral(" as ") + NamedSql::quoteIdentifier(f.name);
    }
    for (const QString &key : keyFields) {
        // A key missing from the select throws; a key field without an origin column is matched by
        // its field name.
        const Field &f = d->fields[d->fieldIndexOrThrow(key)];
        where << NamedSql::quoteIdentifier(f.origin.isEmpty() ? f.name : f.origin) + QStringLiteral(" = :OLD_")
                     + f.name;
    }
    // The table name is upper-cased before quoting, matching the upper-case name the engine stores
    // for unquoted identifiers.
    const QString t = NamedSql::quoteIdentifier(table.toUpper());
    const QString w = where.join(QStringLiteral(" and "));
    setInsertSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(t, columns.join(u','), values.join(u',')));
    setUpdateSql(QStringLiteral("update %1 set %2 where %3").arg(t, sets.join(u','), w));
    setDeleteSql(QStringLiteral("delete from %1 where %2").arg(t, w));
    setRefreshSql(QStringLiteral("select %1 from %2 where %3").arg(selectList.join(u','), t, w));
    d->updateTable = table;
    d->keyFields = keyFields;
}

QString DataSet::updateTable() const { return d->updateTable; }
QStringList DataSet::keyFields() const { return d->keyFields; }

// Names are stored upper-case, so setParam("billid") and param("BILLID") address the same value.
void DataSet::setParam(const QString &name, const Value &value) { d->params.insert(name.toUpper(), value); }
Value DataSet::param(const QString &name) const { return d->params.value(name.toUpper()); }
void DataSet::setCachedUpdates(bool on) { d->cached = on; }
bool DataSet::cachedUpdates() const { return d->cached; }
// A chunk below 1 becomes 1, so each fetch step reads at least one row while rows remain.
void DataSet::setFetchChunk(int rows) { d->chunk = qMax(1, rows); }
int DataSet::fetchChunk() const { return d->chunk; }

// ---- DataSet: opening, fetching, moving --------------------------------------

void DataSet::open()
{
    // Opening an open data set does nothing. The select is prepared again only when it is missing,
    // bound to another transaction or its SQL changed; parameters bind by position in the order
    // the select names them, and an unset name binds a default Value.
    if (d->state != State::Inactive)
        return;
    if (d->beforeOpen)
        d->beforeOpen(*this);
    Transaction &tr = transaction();
    if (!d->resetAnnounced)
        Q_EMIT aboutToReset();
    d->resetAnnounced = false;
    d->resetting = true;
    try {
        if (!d->select || d->select->transaction() != &tr || d->select->sql() != d->selectSql.positional())
            d->select = std::make_unique<Statement>(tr, d->selectSql.positional());
        const QStringList &names = d->selectSql.names();
        for (int i = 0; i < names.size(); ++i)
            d->select->bind(i, d->params.value(names[i]));
        // Fields and the store layout are rebuilt before the saved filter text is set again, so
        // the filter is checked against the new fields.
        d->buildFields();
        d->store.reset(d->select->d()->outLayout);
        if (!d->filterText.isEmpty())
            setFilter(d->filterText);
        d->select->execute();
        // The hook is installed only after execute(), so the fetchAll() it runs has an open
        // cursor; close() clears it.
        d->select->d()->beforeTransactionEnds = [this] { fetchAll(); };
        // The state must be Browse before the first fetch, since fetchMore() returns nothing for
        // an inactive set.
        d->state = State::Browse;
        fetchMore(d->chunk);
    } catch (...) {
        d->resetting = false;
        d->state = State::Inactive;
        d->rows.clear();
        d->shown.clear();
        d->fields.clear();
        Q_EMIT resetDone();
        throw;
    }
    d->resetting = false;
    // Row signals were muted while resetting, so views take the rows from resetDone; the set
    // starts on row 0, or -1 with eof when nothing came.
    d->current = d->shown.empty() ? -1 : 0;
    d->atBof = true;
    d->atEof = d->shown.empty();
    d->changed();
    Q_EMIT resetDone();
    Q_EMIT stateChanged(State::Browse);
    Q_EMIT currentRowChanged(d->current);
    if (d->afterOpen)
        d->afterOpen(*this);
    if (d->afterScroll)
        d->afterScroll(*this);
}

// When requery() has announced the reset, close() sends neither aboutToReset nor resetDone; open()
// ends that reset instead.
void DataSet::close()
{
    if (d->state == State::Inactive)
        return;
    if (d->beforeClose)
        d->beforeClose(*this);
    if (!d->resetAnnounced)
        Q_EMIT aboutToReset();
    // The transaction-end hook is cleared before the cursor closes, so closing cannot trigger a
    // fetch into rows that are about to be cleared.
    if (d->select) {
        d->select->d()->beforeTransactionEnds = nullptr;
        d->select->close();
    }
    d->rows.clear();
    d->shown.clear();
    d->store.clear();
    d->blobCache.clear();
    d->lookupIndexes.clear();
    d->fields.clear();
    d->dataFields = 0;
    d->buffer.clear();
    d->current = -1;
    d->atBof = d->atEof = true;
    d->state = State::Inactive;
    d->changed();
    if (!d->resetAnnounced)
        Q_EMIT resetDone();
    Q_EMIT stateChanged(State::Inactive);
    if (d->afterClose)
        d->afterClose(*this);
}

// Returns to the same position, not necessarily the same row: recNo is an index, and setRecNo()
// fetches on to reach it. Row 0 needs no move because open() starts there.
void DataSet::reopen()
{
    const int row = recNo();
    close();
    open();
    if (row > 0 && !d->shown.empty())
        setRecNo(row);
}

// resetAnnounced makes close() and open() skip their own reset signals, so views see a single
// aboutToReset and resetDone pair. open() clears the flag when it runs; if whileClosed throws, or
// open() returns early, the flag is still set and resetDone is sent here.
void DataSet::requery(const std::function<void()> &whileClosed)
{
    Q_EMIT aboutToReset();
    d->resetAnnounced = true;
    try {
        close();
        whileClosed();
        open(); // ends the reset, also when it fails
    } catch (...) {
        if (d->resetAnnounced) {
            d->resetAnnounced = false;
            Q_EMIT resetDone();
        }
        throw;
    }
    if (d->resetAnnounced) { // open found nothing to do
        d->resetAnnounced = false;
        Q_EMIT resetDone();
    }
}

bool DataSet::isActive() const { return d->state != State::Inactive; }
DataSet::State DataSet::state() const { return d->state; }
int DataSet::rowCount() const { return int(d->shown.size()); }
bool DataSet::isEmpty() const { return d->shown.empty(); }
// Also true before any select exists.
bool DataSet::isAllFetched() const { return !d->select || !d->select->isOpen(); }

// Each fetch overwrites the statement's output buffer, so the row is packed into the store at
// once. The count returned is of rows read, which can exceed the rows shown when the filter drops
// some; it is 0 when closed or fully fetched.
int DataSet::fetchMore(int rows)
{
    if (d->state == State::Inactive || isAllFetched())
        return 0;
    std::vector<DataRow *> fresh;
    const auto *message = reinterpret_cast<const unsigned char *>(d->select->d()->outBuffer.constData());
    for (int i = 0; i < rows && d->select->fetch(); ++i) {
        auto r = std::make_unique<DataRow>();
        r->packed = d->store.pack(message);
        fresh.push_back(r.get());
        d->rows.push_back(std::move(r));
    }
    d->appendShown(fresh);
    return int(fresh.size());
}

// Reads in chunks of 4096 rows until a fetch brings nothing.
void DataSet::fetchAll()
{
    while (fetchMore(4096) > 0) {
    }
}

int DataSet::recNo() const { return d->current; }

// Reads on until the row exists or the cursor ends. With 50 rows shown and a chunk of 50,
// setRecNo(120) fetches up to two more chunks. A row out of range returns false without moving.
bool DataSet::setRecNo(int row)
{
    d->requireActive();
    while (row >= int(d->shown.size()) && fetchMore(d->chunk) > 0) {
    }
    if (row < 0 || row >= int(d->shown.size()))
        return false;
    d->moveTo(row);
    d->atBof = d->atEof = false;
    return true;
}

// bof is set even on an empty set, where eof holds as well.
void DataSet::first()
{
    d->requireActive();
    if (!d->shown.empty())
        d->moveTo(0);
    d->atBof = true;
    d->atEof = d->shown.empty();
}

// Posts before reading, because moveTo() does not post when the set is empty or already on the
// last row; the last row is known only once every row is fetched.
void DataSet::last()
{
    d->requireActive();
    d->ensureBrowse();
    fetchAll();
    if (!d->shown.empty())
        d->moveTo(int(d->shown.size()) - 1);
    d->atEof = true;
    d->atBof = d->shown.empty();
}

// A chunk is fetched only when standing on the last shown row, so stepping through a long result
// reads lazily. At the end nothing moves, but a pending edit is still posted and eof is set.
void DataSet::next()
{
    d->requireActive();
    if (d->current + 1 >= int(d->shown.size()))
        fetchMore(d->chunk);
    if (d->current + 1 < int(d->shown.size())) {
        d->moveTo(d->current + 1);
        d->atBof = d->atEof = false;
    } else {
        d->ensureBrowse();
        d->atEof = true;
    }
}

void DataSet::prior()
{
    d->requireActive();
    if (d->current > 0) {
        d->moveTo(d->current - 1);
        d->atBof = d->atEof = false;
    } else {
        d->ensureBrowse();
        d->atBof = true;
    }
}

bool DataSet::bof() const { return d->atBof; }
bool DataSet::eof() const { return d->atEof; }

// ---- DataSet: fields and values ---------------------------------------------

int DataSet::fieldCount() const { return int(d->fields.size()); }
const Field &DataSet::field(int index) const { return d->fields.at(index); }

// Linear search without case; when names repeat the first wins, and data fields come before added
// ones.
int DataSet::fieldIndex(QStringView name) const
{
    for (int i = 0; i < d->fields.size(); ++i) {
        if (name.compare(d->fields[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Key fields are a semicolon list such as "GROUPID;SHOPID", with empty parts skipped. Added fields
// are appended by buildFields() at open, so they are added only while closed.
void DataSet::addLookupField(const QString &name, const QString &keyFields, DataSet *lookupDataSet,
                             const QString &lookupKeyFields, const QString &resultField)
{
    if (isActive())
        stateError(QStringLiteral("fields are added while the data set is closed"));
    ExtraField e;
    e.field.name = e.field.displayLabel = name;
    e.field.kind = Field::Kind::Lookup;
    e.field.readOnly = true;
    e.field.type = FieldType::VarChar;
    e.keyFields = keyFields.split(u';', Qt::SkipEmptyParts);
    e.lookupSet = lookupDataSet;
    e.lookupKeyFields = lookupKeyFields;
    e.resultField = resultField;
    d->extras.push_back(std::move(e));
}

// Returns an empty definition for data fields, calculated fields and indexes out of range.
DataSet::LookupDefinition DataSet::lookupDefinition(int field) const
{
    const int extra = field - d->dataFields;
    if (extra < 0 || extra >= int(d->extras.size()) || field >= int(d->fields.size())
        || d->fields.at(field).kind != Field::Kind::Lookup)
        return {};
    const ExtraField &e = d->extras[size_t(extra)];
    return {e.keyFields, e.lookupSet.data(), e.lookupKeyFields, e.resultField};
}

// Only while closed, like lookup fields; the calculation runs on every read of the field.
void DataSet::addCalculatedField(const QString &name, FieldType type, Calculation calculation)
{
    if (isActive())
        stateError(QStringLiteral("fields are added while the data set is closed"));
    ExtraField e;
    e.field.name = e.field.displayLabel = name;
    e.field.kind = Field::Kind::Calculated;
    e.field.readOnly = true;
    e.field.type = type;
    e.calculation = std::move(calculation);
    d->extras.push_back(std::move(e));
}

namespace {

// Stores the setting under the upper-case name, then applies it to the matching fields of an open
// set; a closed set picks it up when buildFields() runs.
template<typename Apply>
void updateSetting(DataSet::Private &d, const QString &name, Apply apply)
{
    apply(d.settings[name.toUpper()]);
    for (Field &f : d.fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            d.applySettings(f);
    }
}

} // namespace

void DataSet::setDisplayFormat(const QString &fieldName, const QString &format)
{
    updateSetting(*d, fieldName, [&](FieldSettings &s) { s.format = format; });
}

void DataSet::setDisplayLabel(const QString &fieldName, const QString &label)
{
    updateSetting(*d, fieldName, [&](FieldSettings &s) { s.label = label; });
}

void DataSet::setFieldReadOnly(const QString &fieldName, bool readOnly)
{
    updateSetting(*d, fieldName, [&](FieldSettings &s) { s.readOnly = readOnly; });
}

void DataSet::setFieldVisible(const QString &fieldName, bool visible)
{
    updateSetting(*d, fieldName, [&](FieldSettings &s) { s.visible = visible; });
}

// An empty Value when there is no current row, but an unknown field still throws.
Value DataSet::value(QStringView fieldName) const
{
    d->requireActive();
    const int i = d->fieldIndexOrThrow(fieldName);
    const DataRow *row = d->currentRow();
    return row ? d->fieldValue(row, i) : Value();
}

// A row or field out of range gives an empty Value instead of throwing.
Value DataSet::value(int row, int field) const
{
    if (row < 0 || row >= int(d->shown.size()) || field < 0 || field >= d->fields.size())
        return {};
    return d->fieldValue(d->shown[size_t(row)], field);
}

// Blob data fields show "(BLOB)", or nothing when Null; other fields are formatted by
// DisplayFormat with the field's format.
QString DataSet::displayText(int row, int field) const
{
    if (field < 0 || field >= d->fields.size())
        return {};
    const Field &f = d->fields[field];
    if (f.type == FieldType::Blob && f.kind == Field::Kind::Data)
        return value(row, field).isNull() ? QString() : QStringLiteral("(BLOB)");
    return DisplayFormat::format(value(row, field), f.displayFormat);
}

void DataSet::setValue(QStringView fieldName, const Value &value)
{
    setValue(d->fieldIndexOrThrow(fieldName), value);
}

// Only data fields in Edit or Insert state. The value is converted to the field's type and scale
// before it reaches the buffer, so a failed conversion leaves the buffer unchanged.
void DataSet::setValue(int field, const Value &value)
{
    if (d->state != State::Edit && d->state != State::Insert)
        stateError(QStringLiteral("the data set is not being edited"));
    const Field &f = d->fields.at(field);
    if (f.kind != Field::Kind::Data)
        stateError(QStringLiteral("the field %1 cannot be changed").arg(f.name));
    try {
        d->buffer[size_t(field)] = value.convertedTo(f.type, f.scale);
    } catch (DbError &e) {
        // A value the column cannot hold is refused naming the field.
        if (e.fieldName().isEmpty())
            e.setField(f.name, f.displayLabel);
        throw;
    }
    d->changed();
    Q_EMIT valueChanged(d->current, field);
}

// Goes through fieldValue, so a calculation sees the edit buffer for the current row while it is
// edited and can read added fields too.
Value RowView::value(QStringView fieldName) const
{
    const DataSet::Private &d = *m_set->d;
    return d.fieldValue(static_cast<const DataRow *>(m_row), d.fieldIndexOrThrow(fieldName));
}

// ---- Hooks ------------------------------------------------------------------

void DataSet::setBeforeOpen(Hook h) { d->beforeOpen = std::move(h); }
// Each setter replaces the single handler, and an empty function turns the hook off, as every call
// site checks for one.
void DataSet::setAfterOpen(Hook h) { d->afterOpen = std::move(h); }
void DataSet::setBeforeClose(Hook h) { d->beforeClose = std::move(h); }
void DataSet::setAfterClose(Hook h) { d->afterClose = std::move(h); }
void DataSet::setBeforeEdit(BeforeHook h) { d->beforeEdit = std::move(h); }
void DataSet::setBeforeInsert(BeforeHook h) { d->beforeInsert = std::move(h); }
void DataSet::setOnNewRecord(Hook h) { d->onNewRecord = std::move(h); }
void DataSet::setAfterInsert(Hook h) { d->afterInsert = std::move(h); }
void DataSet::setBeforePost(BeforeHook h) { d->beforePost = std::move(h); }
void DataSet::setAfterPost(Hook h) { d->afterPost = std::move(h); }
void DataSet::setBeforeDelete(BeforeHook h) { d->beforeDelete = std::move(h); }
void DataSet::setAfterDelete(Hook h) { d->afterDelete = std::move(h); }
void DataSet::setAfterCancel(Hook h) { d->afterCancel = std::move(h); }
void DataSet::setAfterScroll(Hook h) { d->afterScroll = std::move(h); }

} // namespace db
