/*
 * Opens, creates, drops and closes a database connection through the Firebird client interface.
 * Each Attachment owns a shared AttachmentState that its transactions and statements also point
 * to. That state holds the client handle, the lost flag, the epoch counter and the registered
 * transactions and statements. attach() builds the parameter buffer, runs the engine's call
 * through the attach runner, and only after success stores the handle and raises the epoch. A loss
 * is flagged once and reported as a queued signal that is dropped if the attachment was opened
 * again meanwhile. closeAll() ends transactions before statements, then detaches or only releases
 * the handle.
 */
#include "platform/db/Attachment.h"

#include "platform/db/Internal_p.h"
#include "platform/db/Trace.h"

#include <QtCore/QFile>
#include <QtCore/QMetaObject>

#include <atomic>

namespace db {

namespace {

// Atomic because attach() may read it on any thread that opens its own attachment, while a setting
// can change it elsewhere.
std::atomic<int> s_connectTimeout{Attachment::DefaultConnectTimeout};

Attachment::Runner &attachRunner()
{
    static Attachment::Runner runner;
    return runner;
}

// The embedded engine is chosen by configuration, so that a local name never
// reaches for a server; a remote name never falls back to the engine (whose
// error would hide the network's).
QByteArray providerConfig(const ConnectionString &cs)
{
    return cs.isEmbedded() ? QByteArrayLiteral("Providers=Engine12") : QByteArrayLiteral("Providers=Remote");
}

} // namespace

Firebird::IAttachment *AttachmentState::live()
{
    // Checked before the handle, so that after a loss callers get the loss error rather than "not
    // connected".
    if (lost)
        throw DbError::make(-901, 335544741, QStringLiteral("connection lost to database"));
    if (!handle)
        throw DbError::make(-904, DbError::BadDbHandle, QStringLiteral("the database is not connected"));
    return handle;
}

void AttachmentState::connectionLost(const DbError &error)
{
    // Only the first failure is traced and signalled; later failures on the same connection pass
    // silently.
    if (lost)
        return;
    lost = true;
    Trace::emitEvent(TraceEvent::Kind::Error, error.message());
    if (owner) {
        QPointer<Attachment> target = owner;
        const std::weak_ptr<AttachmentState> self = owner->state();
        // The epoch is taken now and compared when the queued call runs. attach() raises it, so a
        // report from an earlier connection never reaches a newer one.
        const quint64 reportedEpoch = epoch;
        QMetaObject::invokeMethod(
            owner,
            [target, self, reportedEpoch, error] {
                // Dropped when the attachment was opened again meanwhile.
                const auto state = self.lock();
                if (target && state && state->epoch == reportedEpoch)
                    Q_EMIT target->connectionLost(error);
            },
            Qt::QueuedConnection);
    }
}

void AttachmentState::closeAll()
{
    // Copies: the objects unregister themselves while they close.
    const auto trs = transactions;
    // A transaction is only rolled back on the server while the connection still stands. Its
    // status is ignored either way, so one failed rollback does not stop the others from being
    // released.
    for (Transaction::Private *t : trs) {
        if (!t->handle)
            continue;
        t->ending(true);
        if (!lost) {
            fb::Status st;
            t->handle->rollback(&st);
        }
        t->releaseHandle();
        t->notifyEnded(false);
    }
    const auto sts = statements;
    for (Statement::Private *s : sts)
        s->release();
    if (handle) {
        if (!lost) {
            fb::Status st;
            handle->detach(&st);
            // On a failed detach the handle is released and cleared before raising. A later
            // close() then finds no handle and does not try again.
            if (st.failed()) {
                handle->release();
                handle = nullptr;
                st.raise(nullptr);
            }
        } else {
            // After a loss the handle is only released, with nothing sent to the server.
            handle->release();
        }
        handle = nullptr;
        Trace::emitEvent(TraceEvent::Kind::Disconnect, connection.text());
    }
}

void Attachment::setConnectTimeout(int seconds)
{
    // For example, 0 or -5 becomes 1.
    s_connectTimeout = qMax(1, seconds);
}

int Attachment::connectTimeout()
{
    return s_connectTimeout;
}

void Attachment::setAttachRunner(Runner runner)
{
    attachRunner() = std::move(runner);
}

Attachment::Attachment(QObject *parent) : QObject(parent), m_state(std::make_shared<AttachmentState>())
{
    m_state->owner = this;
}

Attachment::~Attachment()
{
    try {
        // close() can throw when detaching fails; the error is swallowed because the object is
        // going away.
        close();
    } catch (const DbError &) {
        // Nothing more can be done while the object goes away.
    }
    // The state can outlive this object through its transactions and statements. Clearing owner
    // keeps connectionLost() from queueing to a destroyed object.
    m_state->owner = nullptr;
}

void Attachment::attach(const ConnectionString &database, const Credentials &credentials,
                        const CreateOptions *create)
{
    // Any earlier connection is closed first, so the state never holds two handles.
    close();
    fb::Xpb dpb(Firebird::IXpbBuilder::DPB);
    dpb.add(isc_dpb_user_name, credentials.user);
    // The password goes only to a remote server; the embedded engine does not get one.
    if (!database.isEmbedded())
        dpb.add(isc_dpb_password, credentials.password);
    if (!credentials.role.isEmpty())
        dpb.add(isc_dpb_sql_role_name, credentials.role);
    dpb.tag(isc_dpb_utf8_filename);
    dpb.add(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    dpb.add(isc_dpb_sql_dialect, 3);
    dpb.add(isc_dpb_config, providerConfig(database));
    if (!database.isEmbedded())
        dpb.add(isc_dpb_connect_timeout, connectTimeout());
    if (create) {
        dpb.add(isc_dpb_page_size, create->pageSize);
        dpb.add(isc_dpb_set_db_charset, create->characterSet);
    }
    const QByteArray target = database.clientTarget().toUtf8();
    const unsigned length = dpb.length();
    const unsigned char *buffer = dpb.buffer();
    fb::Status st;
    Firebird::IAttachment *handle = nullptr;
    // The lambda captures target, buffer and the status by reference, which is why a runner must
    // wait for the call to end before returning.
    const auto call = [&] {
        handle = create ? fb::provider()->createDatabase(&st, target.constData(), length, buffer)
                        : fb::provider()->attachDatabase(&st, target.constData(), length, buffer);
    };
    if (attachRunner())
        attachRunner()(call);
    else
        call();
    // A failure is thrown before the state changes, so the handle stays null and the attachment
    // stays closed.
    if (st.failed()) {
        Trace::emitEvent(TraceEvent::Kind::Error, fb::toDbError(&st).message());
        st.raise(nullptr);
    }
    // The client library takes over SIGTERM and SIGINT with its first
    // attachment; they are routed through our own handler from then on.
    fb::routeTerminationSignals();
    m_state->handle = handle;
    m_state->lost = false;
    // A new epoch drops any loss report still queued from the previous connection.
    ++m_state->epoch;
    m_state->connection = database;
    m_state->credentials = credentials;
    Trace::emitEvent(TraceEvent::Kind::Connect, database.text());
}

void Attachment::open(const ConnectionString &database, const Credentials &credentials)
{
    attach(database, credentials, nullptr);
}

void Attachment::create(const ConnectionString &database, const Credentials &credentials,
                        const CreateOptions &options)
{
    attach(database, credentials, &options);
}

void Attachment::createDatabase(const ConnectionString &database, const Credentials &credentials,
                                const CreateOptions &options)
{
    // If create() throws, the destructor closes whatever was attached.
    Attachment a;
    a.create(database, credentials, options);
    a.close();
}

void Attachment::close()
{
    m_state->closeAll();
}

void Attachment::cancelOperation() noexcept
{
    Firebird::IAttachment *h = m_state->handle;
    if (!h || m_state->lost)
        return;
    fb::Status st;
    // The status is ignored; with nothing running the server keeps the cancel, which
    // clearPendingCancel() then drops.
    h->cancelOperation(&st, fb_cancel_raise);
}

void Attachment::clearPendingCancel() noexcept
{
    Firebird::IAttachment *h = m_state->handle;
    if (!h || m_state->lost)
        return;
    // Disabling drops a cancel the server is holding; enabling again lets later cancelOperation()
    // calls take effect.
    for (const int option : {fb_cancel_disable, fb_cancel_enable}) {
        fb::Status st;
        h->cancelOperation(&st, option);
    }
}

void Attachment::dropDatabase()
{
    // live() throws before anything is ended if the connection is closed or lost.
    Firebird::IAttachment *h = m_state->live();
    const auto trs = m_state->transactions;
    for (Transaction::Private *t : trs) {
        // Unlike closeAll(), each active transaction ends through end(false) on the live
        // connection.
        if (t->handle)
            t->end(false);
    }
    const auto sts = m_state->statements;
    for (Statement::Private *s : sts)
        s->release();
    fb::Status st;
    h->dropDatabase(&st);
    // On failure check() throws, and the handle is kept.
    m_state->check(st);
    m_state->handle = nullptr; // dropDatabase releases the handle on success
}

bool Attachment::isOpen() const
{
    return m_state->handle && !m_state->lost;
}

bool Attachment::isConnectionLost() const
{
    return m_state->lost;
}

const ConnectionString &Attachment::connectionString() const
{
    return m_state->connection;
}

const Credentials &Attachment::credentials() const
{
    return m_state->credentials;
}

void Attachment::executeImmediate(const QString &sql)
{
    Transaction tr(*this, TransactionOptions::defaults());
    try {
        tr.execute(sql);
        tr.commit();
    } catch (...) {
        // After a loss, or once the transaction is no longer active, rollback is skipped. A second
        // error would replace the one being rethrown.
        if (tr.isActive() && isOpen())
            tr.rollback();
        throw;
    }
}

} // namespace db
