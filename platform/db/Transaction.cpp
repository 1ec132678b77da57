/*
 * Runs Firebird transactions for the layer. Private::live() starts the server transaction on first
 * need, either from a parameter block built from the options or with none for the server's
 * defaults. Every commit, rollback or destruction goes through ending(), which closes the cursors
 * opened in the transaction before the handle is ended. Observers get transactionEnded after each
 * end, retaining forms included, and transactionDestroyed from the destructor. Each Transaction
 * lists its Private in the attachment's transactions from construction to destruction, and
 * execute() and selectValue() wrap a one-off Statement.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Internal_p.h"
#include "platform/db/Trace.h"

#include <algorithm>

namespace db {

TransactionOptions TransactionOptions::read()
{
    TransactionOptions o;
    o.readOnly = true;
    return o;
}

TransactionOptions TransactionOptions::write()
{
    return {};
}

TransactionOptions TransactionOptions::defaults()
{
    TransactionOptions o;
    o.serverDefaults = true;
    return o;
}

Firebird::ITransaction *Transaction::Private::live()
{
    // Asked before the handle test, so a lost connection throws even while a handle is held.
    Firebird::IAttachment *a = att->live();
    if (handle)
        return handle;
    fb::Status st;
    if (options.serverDefaults) {
        handle = a->startTransaction(&st, 0, nullptr);
    } else {
        // For write() this gives read_committed, rec_version, nowait, write.
        fb::Xpb tpb(Firebird::IXpbBuilder::TPB);
        switch (options.isolation) {
        case TransactionOptions::Isolation::ReadCommitted:
            tpb.tag(isc_tpb_read_committed);
            tpb.tag(options.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
            break;
        case TransactionOptions::Isolation::Concurrency:
            tpb.tag(isc_tpb_concurrency);
            break;
        case TransactionOptions::Isolation::Consistency:
            tpb.tag(isc_tpb_consistency);
            break;
        }
        tpb.tag(options.wait ? isc_tpb_wait : isc_tpb_nowait);
        // The timeout tag is sent only for a positive value with wait, so 0 leaves the wait
        // unbounded.
        if (options.wait && options.lockTimeout > 0)
            tpb.add(isc_tpb_lock_timeout, options.lockTimeout);
        tpb.tag(options.readOnly ? isc_tpb_read : isc_tpb_write);
        handle = a->startTransaction(&st, tpb.length(), tpb.buffer());
    }
    att->check(st);
    Trace::emitEvent(TraceEvent::Kind::StartTransaction, QString());
    return handle;
}

void Transaction::Private::ending(bool discardRows)
{
    // Copy: closing a cursor removes it from the list.
    const auto open = cursors;
    for (Statement::Private *s : open) {
        // The hook runs only when rows are kept and the connection is alive; it is copied so it
        // still exists if running it changes the statement's member.
        if (!discardRows && s->beforeTransactionEnds && !att->lost) {
            auto hook = s->beforeTransactionEnds;
            hook();
        }
        s->closeCursor(!discardRows && !att->lost);
    }
    cursors.clear();
}

void Transaction::Private::end(bool commit)
{
    if (!handle)
        return;
    // No server call can succeed here: cursors are dropped, the interface released, observers told
    // of a rollback, and att->live() throws so nothing below runs.
    if (att->lost) {
        ending(true);
        releaseHandle();
        notifyEnded(false);
        att->live(); // throws: the connection is gone
    }
    // Cursors close while the handle still works, so the hooks above can still read rows.
    ending(false);
    fb::Status st;
    if (commit)
        handle->commit(&st);
    else
        handle->rollback(&st);
    if (st.failed()) {
        // Only a lost connection drops the handle; any other failure keeps it for a rollback.
        if (fb::toDbError(&st).isLostConnection()) {
            releaseHandle();
            notifyEnded(false);
        }
        // A failed commit leaves the transaction active (the caller rolls back).
        att->check(st);
    }
    handle = nullptr; // commit and rollback release the interface on success
    Trace::emitEvent(commit ? TraceEvent::Kind::Commit : TraceEvent::Kind::Rollback, QString());
    notifyEnded(commit);
}

void Transaction::Private::notifyEnded(bool committed)
{
    // Iterates a copy so an observer may detach itself during the call.
    const auto list = observers;
    for (TransactionObserver *o : list)
        o->transactionEnded(committed);
}

void Transaction::Private::releaseHandle()
{
    if (handle) {
        handle->release();
        handle = nullptr;
    }
}

Transaction::Transaction(Attachment &attachment, const TransactionOptions &options)
    : m_d(std::make_unique<Private>())
{
    m_d->att = attachment.state();
    m_d->options = options;
    m_d->att->transactions.push_back(m_d.get());
}

Transaction::~Transaction()
{
    // Rolls back only with a live connection; when that fails or is skipped, releaseHandle frees
    // the interface and observers still hear a rollback.
    if (m_d->handle) {
        m_d->ending(true);
        if (!m_d->att->lost && m_d->att->handle) {
            fb::Status st;
            m_d->handle->rollback(&st);
            if (!st.failed())
                m_d->handle = nullptr;
        }
        m_d->releaseHandle();
        m_d->notifyEnded(false);
    }
    // A copy again, as observers may remove themselves on hearing of the destruction.
    const auto observers = m_d->observers;
    for (TransactionObserver *o : observers)
        o->transactionDestroyed();
    auto &list = m_d->att->transactions;
    list.erase(std::remove(list.begin(), list.end(), m_d.get()), list.end());
}

void Transaction::start()
{
    m_d->live();
}

void Transaction::commit()
{
    m_d->end(true);
}

void Transaction::rollback()
{
    m_d->end(false);
}

void Transaction::run(const std::function<void()> &work)
{
    start();
    try {
        work();
        commit();
    } catch (...) {
        // Reached also when commit() throws, so a failed commit ends rolled back before the error
        // passes on.
        rollbackQuietly();
        throw;
    }
}

void Transaction::rollbackQuietly() noexcept
{
    try {
        if (isActive())
            rollback();
    } catch (...) {
    }
}

void Transaction::commitRetaining()
{
    // The retaining forms keep the handle and skip ending(), so open cursors survive.
    Firebird::ITransaction *h = m_d->live();
    fb::Status st;
    h->commitRetaining(&st);
    m_d->att->check(st);
    Trace::emitEvent(TraceEvent::Kind::Commit, QStringLiteral("retaining"));
    m_d->notifyEnded(true);
}

void Transaction::rollbackRetaining()
{
    Firebird::ITransaction *h = m_d->live();
    fb::Status st;
    h->rollbackRetaining(&st);
    m_d->att->check(st);
    Trace::emitEvent(TraceEvent::Kind::Rollback, QStringLiteral("retaining"));
    m_d->notifyEnded(false);
}

bool Transaction::isActive() const
{
    return m_d->handle != nullptr;
}

const TransactionOptions &Transaction::options() const
{
    return m_d->options;
}

void Transaction::setOptions(const TransactionOptions &options)
{
    m_d->options = options;
}

Attachment *Transaction::attachment() const
{
    return m_d->att->owner.data();
}

qint64 Transaction::execute(const QString &sql, std::initializer_list<Value> values)
{
    Statement st(*this, sql);
    int i = 0;
    for (const Value &v : values)
        st.bind(i++, v);
    st.execute();
    return st.affectedRows();
}

Value Transaction::selectValue(const QString &sql, std::initializer_list<Value> values)
{
    Statement st(*this, sql);
    int i = 0;
    for (const Value &v : values)
        st.bind(i++, v);
    st.execute();
    // A select gives its value through fetch; closing frees the cursor at once. Other kinds, such
    // as EXECUTE PROCEDURE, have their values straight after execute(), and a statement with no
    // columns yields Null.
    if (st.kind() == Statement::Kind::Select || st.kind() == Statement::Kind::SelectForUpdate) {
        if (!st.fetch())
            return {};
        const Value v = st.value(0);
        st.close();
        return v;
    }
    return st.columnCount() > 0 ? st.value(0) : Value();
}

} // namespace db
