// DataSet, second part: editing, writing changes back and cached updates.
// (DataSet.cpp holds opening, fetching, moving and fields; DataSetSearch.cpp
// locate, lookup and the filter.)

#include "platform/db/DataSet.h"

#include "platform/db/DataSet_p.h"

namespace db {

// ---- Private: writing back ---------------------------------------------------

void DataSet::Private::closeStatements()
{
    // Only the prepared statements are released; each `sql` text stays, so `bindAndRun` can
    // prepare it again later.
    select.reset();
    for (WriteStatement *w : {&insertSql, &updateSql, &deleteSql, &refreshSql})
        w->prepared.reset();
}

// Each named parameter is bound by its position in the name list. A name that is a data field
// takes the value from `now`. An `OLD_` prefix takes it from `old` and a `NEW_` prefix from `now`.
// Any other name is looked up in `params`. For example, with names `NAME` and `OLD_ID`, position 0
// gets `now[NAME]` and position 1 gets `old[ID]`.
void DataSet::Private::bindAndRun(WriteStatement &w, const std::vector<Value> &now, const std::vector<Value> &old)
{
    if (w.sql.isEmpty())
        stateError(QStringLiteral("the data set has no statement to write this change"));
    // A prepared statement is reused only while it belongs to the current transaction; otherwise
    // it is rebuilt from the positional form of the SQL.
    if (!w.prepared || w.prepared->transaction() != transaction)
        w.prepared = std::make_unique<Statement>(*transaction, w.sql.positional());
    // Only indexes below `dataFields` count. Any other field gives -1, so its name falls through
    // to the prefix checks or to the parameters.
    const auto dataIndex = [this](QStringView name) {
        const int i = q->fieldIndex(name);
        return i < dataFields ? i : -1;
    };
    const QStringList &names = w.sql.names();
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        Value v;
        // The exact field name is tried before the prefixes, so a data field that is itself named
        // `OLD_X` binds its own current value.
        if (const int f = dataIndex(name); f >= 0)
            v = now[size_t(f)];
        else if (const int o = name.startsWith(QLatin1String("OLD_")) ? dataIndex(QStringView(name).mid(4)) : -1; o >= 0)
            v = old[size_t(o)];
        else if (const int n = name.startsWith(QLatin1String("NEW_")) ? dataIndex(QStringView(name).mid(4)) : -1; n >= 0)
            v = now[size_t(n)];
        else
            v = params.value(name);
        w.prepared->bind(i, v);
    }
    w.prepared->execute();
}

// An insert has no old values, so it gets `dataFields` default values. A delete binds the old
// values for both sets, so plain names and `OLD_` names alike see the row as loaded. An unmodified
// row writes nothing.
void DataSet::Private::writeRow(DataRow *row, UpdateStatus what)
{
    switch (what) {
    case UpdateStatus::Inserted: bindAndRun(insertSql, rowValues(row), std::vector<Value>(size_t(dataFields))); break;
    case UpdateStatus::Modified: bindAndRun(updateSql, rowValues(row), oldValues(row)); break;
    case UpdateStatus::Deleted: bindAndRun(deleteSql, oldValues(row), oldValues(row)); break;
    case UpdateStatus::Unmodified: break;
    }
}

// The row is reread through `refreshSql`, keyed by its old values. If nothing comes back, the row
// is removed and the new current row is reported.
void DataSet::Private::refreshRow(DataRow *row)
{
    const std::vector<Value> now = rowValues(row);
    bindAndRun(refreshSql, now, oldValues(row));
    Statement &st = *refreshSql.prepared;
    if (!st.fetch()) {
        removeRow(row);
        Q_EMIT q->currentRowChanged(current);
        return;
    }
    // The copy starts from the current values, so columns the refresh does not return, or that are
    // not data fields, keep what they had.
    auto values = std::make_unique<std::vector<Value>>(now);
    for (int c = 0; c < st.columnCount(); ++c) {
        const int f = q->fieldIndex(st.column(c).name);
        if (f >= 0 && f < dataFields)
            (*values)[size_t(f)] = st.value(c);
    }
    st.close();
    // The row's values are replaced, so every cached blob for it is dropped.
    for (int i = 0; i < dataFields; ++i)
        blobCache.remove(qMakePair(static_cast<const DataRow *>(row), i));
    row->values = std::move(values);
    changed();
    // A row hidden by the filter has no shown index, so no row signal is sent for it.
    const int at = shownIndexOf(row);
    if (at >= 0)
        Q_EMIT q->rowChanged(at);
}

// ---- Editing ------------------------------------------------------------------

bool DataSet::edit()
{
    d->requireActive();
    // When already editing, the method returns without touching the buffer, so edits in progress
    // are kept.
    if (d->state == State::Edit || d->state == State::Insert)
        return true;
    DataRow *row = d->currentRow();
    if (!row)
        return insert(); // as with any data set: editing an empty one inserts
    if (row->status == UpdateStatus::Deleted)
        stateError(QStringLiteral("a deleted row cannot be edited"));
    // A `beforeEdit` hook returning false leaves the state as Browse and the method returns false.
    if (d->beforeEdit && !d->beforeEdit(*this))
        return false;
    // Edits go to this copy in `buffer`; the row itself changes only on `post`.
    d->buffer = d->rowValues(row);
    d->setState(State::Edit);
    return true;
}

namespace {

// Shared by `insert` (before the current row) and `append` (after every row). `append` first
// fetches all rows, so the new row ends up after every row of the result.
bool insertAt(DataSet &ds, DataSet::Private &d, bool atEnd)
{
    d.requireActive();
    d.ensureBrowse();
    if (atEnd)
        ds.fetchAll();
    if (d.beforeInsert && !d.beforeInsert(ds))
        return false;
    auto row = std::make_unique<DataRow>();
    row->values = std::make_unique<std::vector<Value>>(size_t(d.dataFields));
    DataRow *r = row.get();
    // The position in `rows` is just before the current row, or the end when appending or when
    // nothing is current.
    const DataRow *before = atEnd ? nullptr : d.currentRow();
    auto pos = before ? std::find_if(d.rows.begin(), d.rows.end(), [before](const auto &p) { return p.get() == before; })
                      : d.rows.end();
    d.rows.insert(pos, std::move(row));
    // The shown index takes the current row's place and pushes it down. For example, with 5 shown
    // rows and current 2, the new row goes to 2 and the old one moves to 3. When appending or with
    // no current row, it is 5.
    const int at = atEnd || d.current < 0 ? int(d.shown.size()) : d.current;
    d.buffer.assign(size_t(d.dataFields), Value());
    d.insertShown(at, r);
    d.current = at;
    d.state = DataSet::State::Insert; // before the signals: views read the buffer
    Q_EMIT ds.stateChanged(DataSet::State::Insert);
    Q_EMIT ds.currentRowChanged(at);
    d.atBof = d.atEof = false;
    // Hooks run in this order: `onNewRecord`, then `afterInsert`, then `afterScroll`, all after
    // the state and the current row already point at the new row.
    if (d.onNewRecord)
        d.onNewRecord(ds);
    if (d.afterInsert)
        d.afterInsert(ds);
    if (d.afterScroll)
        d.afterScroll(ds);
    return true;
}

} // namespace

bool DataSet::insert()
{
    return insertAt(*this, *d, false);
}

bool DataSet::append()
{
    return insertAt(*this, *d, true);
}

bool DataSet::post()
{
    // Outside Edit and Insert, there is nothing to post and the method reports success.
    if (d->state != State::Edit && d->state != State::Insert)
        return true;
    if (d->beforePost && !d->beforePost(*this))
        return false;
    DataRow *row = d->currentRow();
    const bool inserting = d->state == State::Insert;
    // Without cached updates, the change is written at once and the row then takes the buffer as
    // its values, with no old values kept.
    if (!d->cached) {
        if (inserting)
            d->bindAndRun(d->insertSql, d->buffer, std::vector<Value>(size_t(d->dataFields)));
        else
            d->bindAndRun(d->updateSql, d->buffer, d->oldValues(row));
        row->values = std::make_unique<std::vector<Value>>(d->buffer);
        row->old.reset();
        row->status = UpdateStatus::Unmodified;
    } else {
        // In cached mode, an already pending Modified row keeps its first `old`, so the later
        // update still finds the row by the values it was loaded with. An Inserted row that has
        // not been sent stays Inserted.
        if (inserting) {
            row->status = UpdateStatus::Inserted;
        } else if (row->status == UpdateStatus::Unmodified || row->applied) {
            // A change sent but not committed is written again as an update.
            row->old = std::make_unique<std::vector<Value>>(d->rowValues(row));
            row->status = UpdateStatus::Modified;
        }
        // Clearing `applied` makes `applyUpdates` send this row again.
        row->applied = false;
        row->values = std::make_unique<std::vector<Value>>(d->buffer);
    }
    for (int i = 0; i < d->dataFields; ++i)
        d->blobCache.remove(qMakePair(static_cast<const DataRow *>(row), i));
    d->buffer.clear();
    d->setState(State::Browse);
    d->changed();
    Q_EMIT rowChanged(d->current);
    // A refresh after a direct write picks up values the database set itself. Cached mode skips
    // this because nothing has been written yet.
    if (!d->cached && !d->refreshSql.sql.isEmpty())
        d->refreshRow(row);
    if (d->afterPost)
        d->afterPost(*this);
    return true;
}

void DataSet::cancel()
{
    // An unposted insert is undone by removing its row entirely. `state` is set before
    // `removeRow`, and the signals follow afterwards.
    if (d->state == State::Insert) {
        DataRow *row = d->currentRow();
        d->buffer.clear();
        d->state = State::Browse;
        d->removeRow(row);
        Q_EMIT stateChanged(State::Browse);
        Q_EMIT currentRowChanged(d->current);
        if (d->afterCancel)
            d->afterCancel(*this);
        if (d->afterScroll)
            d->afterScroll(*this);
        return;
    }
    if (d->state != State::Edit)
        return;
    // For an edit, only the buffer is dropped; the row's values never changed.
    d->buffer.clear();
    d->setState(State::Browse);
    d->changed();
    Q_EMIT rowChanged(d->current);
    if (d->afterCancel)
        d->afterCancel(*this);
}

bool DataSet::deleteRecord()
{
    d->requireActive();
    // Deleting an unposted insert just discards it. A pending edit is cancelled first and the row
    // is then deleted as loaded.
    if (d->state == State::Insert) {
        cancel();
        return true;
    }
    if (d->state == State::Edit)
        cancel();
    DataRow *row = d->currentRow();
    if (!row)
        return false;
    if (d->beforeDelete && !d->beforeDelete(*this))
        return false;
    // With direct writes, the row is deleted in the database and then removed. A cached insert
    // that was never sent is simply removed. Any other cached row is marked Deleted, keeps its old
    // values and is taken out of `shown` only, staying in `rows` until settled.
    if (!d->cached) {
        d->bindAndRun(d->deleteSql, d->rowValues(row), d->oldValues(row));
        d->removeRow(row);
    } else if (row->status == UpdateStatus::Inserted && !row->applied) {
        d->removeRow(row);
    } else {
        // An `old` left by an earlier modification is kept, so the delete finds the row by its
        // loaded values.
        if (!row->old)
            row->old = std::make_unique<std::vector<Value>>(d->rowValues(row));
        row->status = UpdateStatus::Deleted;
        row->applied = false;
        d->removeShown(d->current);
    }
    Q_EMIT currentRowChanged(d->current);
    if (d->afterDelete)
        d->afterDelete(*this);
    if (d->afterScroll)
        d->afterScroll(*this);
    return true;
}

void DataSet::refresh()
{
    d->requireActive();
    d->ensureBrowse();
    if (DataRow *row = d->currentRow())
        d->refreshRow(row);
}

bool DataSet::isEditChanged() const
{
    // An insert always counts as changed. An edit is changed if any data field in the buffer
    // differs from the row's value.
    if (d->state == State::Insert)
        return true;
    const DataRow *row = d->currentRow();
    if (d->state != State::Edit || !row)
        return false;
    for (int field = 0; field < d->dataFields; ++field)
        if (!(d->buffer[size_t(field)] == d->dataValue(row, field)))
            return true;
    return false;
}

// ---- Cached updates -------------------------------------------------------------

bool DataSet::hasPendingUpdates() const
{
    // Rows already sent but not yet settled still count as pending.
    return std::any_of(d->rows.begin(), d->rows.end(),
                       [](const auto &r) { return r->status != UpdateStatus::Unmodified; });
}

DataSet::UpdateStatus DataSet::updateStatus() const
{
    const DataRow *row = d->currentRow();
    return row ? row->status : UpdateStatus::Unmodified;
}

// The transaction is started, then each pending row not yet sent is written in `rows` order and
// marked `applied`. Statuses stay as they are until `commitUpdates` or the end of the transaction
// settles them.
void DataSet::applyUpdates()
{
    d->requireActive();
    d->ensureBrowse();
    transaction().start();
    // Copy: nothing is removed while applying, but the vector may not be walked
    // while statements run hooks of their own.
    std::vector<DataRow *> pending;
    for (auto &r : d->rows) {
        if (r->status != UpdateStatus::Unmodified && !r->applied)
            pending.push_back(r.get());
    }
    for (DataRow *r : pending) {
        d->writeRow(r, r->status);
        // `insertApplied` records that an insert reached the database, so a rollback can turn the
        // row back into a pending insert.
        r->applied = true;
        if (r->status == UpdateStatus::Inserted)
            r->insertApplied = true;
    }
}

namespace {

// Marks pending changes as written; `appliedOnly` keeps those not yet sent.
void settle(DataSet::Private &d, bool appliedOnly)
{
    // Deleted rows are collected and removed after the loop, because `removeRow` changes `rows`.
    std::vector<DataRow *> gone;
    for (auto &r : d.rows) {
        if (r->status == DataSet::UpdateStatus::Unmodified || (appliedOnly && !r->applied))
            continue;
        if (r->status == DataSet::UpdateStatus::Deleted) {
            gone.push_back(r.get());
            continue;
        }
        r->status = DataSet::UpdateStatus::Unmodified;
        r->old.reset();
        r->applied = false;
        r->insertApplied = false;
    }
    for (DataRow *r : gone)
        d.removeRow(r);
    d.changed();
}

} // namespace

void DataSet::commitUpdates()
{
    // Every pending row is settled, whether sent or not, and nothing is written.
    settle(*d, false);
}

void DataSet::Private::transactionEnded(bool committed)
{
    // When no row was sent in this transaction, its end changes nothing.
    const bool any =
        std::any_of(rows.begin(), rows.end(), [](const auto &r) { return r->applied || r->insertApplied; });
    if (!any)
        return;
    if (committed) {
        // On commit, only sent rows are settled; rows edited since sending stay pending.
        settle(*this, true);
        for (auto &r : rows)
            r->insertApplied = false;
        return;
    }
    // Rolled back: what was sent is pending again; a row whose insert was
    // undone is an insert again, or nothing if it was deleted since.
    std::vector<DataRow *> gone;
    // Example: a row is appended, applied, then edited (it becomes Modified with `old`). After a
    // rollback it is Inserted again with its current values and no `old`.
    for (auto &r : rows) {
        r->applied = false;
        if (!r->insertApplied)
            continue;
        r->insertApplied = false;
        if (r->status == UpdateStatus::Deleted) {
            gone.push_back(r.get());
        } else {
            r->status = UpdateStatus::Inserted;
            r->old.reset();
        }
    }
    for (DataRow *r : gone)
        removeRow(r);
    changed();
}

void DataSet::cancelUpdates()
{
    // Cancelling a pending edit or insert first means the buffer never outlives the rows it was
    // based on.
    if (d->state == State::Edit || d->state == State::Insert)
        cancel();
    std::vector<DataRow *> inserted;
    for (auto &r : d->rows) {
        DataRow *row = r.get();
        switch (row->status) {
        case UpdateStatus::Unmodified: break;
        case UpdateStatus::Inserted: inserted.push_back(row); break;
        case UpdateStatus::Modified:
        case UpdateStatus::Deleted: {
            const bool wasDeleted = row->status == UpdateStatus::Deleted;
            // The values as loaded come back from `old`. A Deleted row is put back into `shown` at
            // its position, and a Modified row that is shown is reported as changed.
            if (row->old)
                row->values = std::move(row->old);
            row->status = UpdateStatus::Unmodified;
            row->applied = false;
            for (int i = 0; i < d->dataFields; ++i)
                d->blobCache.remove(qMakePair(static_cast<const DataRow *>(row), i));
            if (wasDeleted) {
                d->insertShown(d->shownPositionFor(row), row);
            } else if (const int at = d->shownIndexOf(row); at >= 0) {
                Q_EMIT rowChanged(at);
            }
            break;
        }
        }
    }
    // Inserted rows are removed after the loop, because `removeRow` changes `rows`.
    for (DataRow *row : inserted)
        d->removeRow(row);
    // If the current row was removed and rows remain, the first one becomes current.
    if (d->current < 0 && !d->shown.empty())
        d->current = 0;
    d->changed();
    Q_EMIT currentRowChanged(d->current);
}

} // namespace db
