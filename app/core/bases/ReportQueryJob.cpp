#include "app/core/bases/ReportQueryJob.h"

#include <QElapsedTimer>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/db/Attachment.h"

namespace {

// The first rows go out at once so that the grid shows something; later
// batches grow, so that a long result costs few deliveries, and leave at
// least every 200 ms.
constexpr size_t kFirstBatch = 100;
constexpr size_t kLargestBatch = 50000;
constexpr qint64 kBatchMillis = 200;

db::DbError cancelledError()
{
    return db::DbError::make(-901, db::DbError::Cancelled, QStringLiteral("operation was cancelled"));
}

} // namespace

// What the job's thread and the worker share, under `lock`.
struct ReportQueryJob::Shared
{
    struct Request
    {
        quint64 serial;
        db::TransactionOptions options;
        ReportQuery query;
    };

    std::mutex lock;
    std::condition_variable wake;
    std::optional<Request> next; // the find to run next
    quint64 cancelledUpTo = 0;   // finds up to this serial are stopped
    quint64 runningSerial = 0;   // the find on the server now, 0 none
    db::Attachment *attachment = nullptr; // while the worker holds one open
    bool quit = false;
};

ReportQueryJob::ReportQueryJob(db::ConnectionString database, db::Credentials credentials, QObject *parent)
    : QObject(parent), m_database(std::move(database)), m_credentials(std::move(credentials)),
      m_shared(std::make_shared<Shared>()), m_cancelRetry(new QTimer(this))
{
    m_cancelRetry->setInterval(200);
    connect(m_cancelRetry, &QTimer::timeout, this, &ReportQueryJob::repeatCancel);
    m_thread = std::thread([this] { run(); });
}

ReportQueryJob::~ReportQueryJob()
{
    {
        std::lock_guard guard(m_shared->lock);
        m_shared->quit = true;
        m_shared->next.reset();
        m_shared->cancelledUpTo = m_serial;
        if (m_shared->attachment && m_shared->runningSerial)
            m_shared->attachment->cancelOperation();
    }
    m_shared->wake.notify_all();
    m_thread.join();
}

void ReportQueryJob::start(const db::TransactionOptions &options, const ReportQuery &query)
{
    {
        std::lock_guard guard(m_shared->lock);
        m_shared->cancelledUpTo = m_serial; // the previous find gives way
        if (m_shared->attachment && m_shared->runningSerial)
            m_shared->attachment->cancelOperation();
        m_shared->next = Shared::Request{++m_serial, options, query};
    }
    m_running = true;
    m_shared->wake.notify_all();
}

void ReportQueryJob::cancel()
{
    std::lock_guard guard(m_shared->lock);
    if (m_shared->cancelledUpTo >= m_serial)
        return;
    m_shared->cancelledUpTo = m_serial;
    if (m_shared->next && m_shared->next->serial == m_serial) {
        // Not begun yet: it ends here.
        m_shared->next.reset();
        deliver(m_serial, [this] {
            m_running = false;
            Q_EMIT failed(cancelledError(), true);
        });
        return;
    }
    if (m_shared->attachment && m_shared->runningSerial == m_serial)
        m_shared->attachment->cancelOperation();
    // A cancel that reaches the server between two calls of the find stops
    // nothing there: it is asked again until the find has ended.
    m_cancelRetry->start();
}

void ReportQueryJob::repeatCancel()
{
    std::lock_guard guard(m_shared->lock);
    if (m_shared->runningSerial == 0 || m_shared->runningSerial > m_shared->cancelledUpTo) {
        m_cancelRetry->stop();
        return;
    }
    if (m_shared->attachment)
        m_shared->attachment->cancelOperation();
}

void ReportQueryJob::deliver(quint64 serial, std::function<void()> signal)
{
    QMetaObject::invokeMethod(
        this,
        [this, serial, signal = std::move(signal)] {
            if (serial == m_serial && m_running)
                signal();
        },
        Qt::QueuedConnection);
}

void ReportQueryJob::run()
{
    const std::shared_ptr<Shared> shared = m_shared;
    // The connection opens now, while the operator fills the conditions; a
    // failure here is tried again, and told, by the first find.
    std::unique_ptr<db::Attachment> connection;
    auto connect = [&] {
        auto opened = std::make_unique<db::Attachment>();
        opened->open(m_database, m_credentials);
        std::lock_guard guard(shared->lock);
        connection = std::move(opened);
        shared->attachment = connection.get();
    };
    try {
        connect();
    } catch (const db::DbError &) {
    }
    for (;;) {
        Shared::Request request;
        {
            std::unique_lock guard(shared->lock);
            shared->wake.wait(guard, [&] { return shared->quit || shared->next.has_value(); });
            if (shared->quit)
                break;
            request = std::move(*shared->next);
            shared->next.reset();
        }
        try {
            if (!connection || !connection->isOpen())
                connect();
            // A cancel meant for an earlier find that reached the server
            // after that find had ended would stop this one: it is dropped
            // while no find runs, so nothing else sends one meanwhile.
            connection->clearPendingCancel();
            {
                std::lock_guard guard(shared->lock);
                shared->runningSerial = request.serial;
            }
            find(*connection, request.serial, request.options, request.query);
        } catch (const db::DbError &e) {
            bool cancelled;
            {
                std::lock_guard guard(shared->lock);
                shared->runningSerial = 0;
                // Only a newer find or the operator stops a find; any other
                // failure, a cancel by the server included, is told.
                cancelled = shared->cancelledUpTo >= request.serial;
            }
            deliver(request.serial, [this, e, cancelled] {
                m_running = false;
                Q_EMIT failed(e, cancelled);
            });
            // A connection the error left unusable is opened again by the next find.
            if (connection && !cancelled && (e.isLostConnection() || connection->isConnectionLost())) {
                std::lock_guard guard(shared->lock);
                shared->attachment = nullptr;
                connection.reset();
            }
        }
    }
    std::lock_guard guard(shared->lock);
    shared->attachment = nullptr;
    connection.reset(); // closes the connection on the thread that opened it
}

void ReportQueryJob::find(db::Attachment &attachment, quint64 serial, const db::TransactionOptions &options,
                          const ReportQuery &query)
{
    const std::shared_ptr<Shared> shared = m_shared;
    auto stopped = [&] {
        std::lock_guard guard(shared->lock);
        return shared->cancelledUpTo >= serial;
    };
    if (stopped())
        throw cancelledError();
    db::Transaction tr(attachment, options);
    db::Statement st(tr, query.sql());
    for (int i = 0; i < query.values().size(); ++i)
        st.bind(i, query.values()[i]);
    if (stopped())
        throw cancelledError();
    st.execute();
    QList<db::Column> columns;
    for (int i = 0; i < st.columnCount(); ++i)
        columns << st.column(i);
    deliver(serial, [this, columns] { Q_EMIT columnsReady(columns); });

    const int n = st.columnCount();
    size_t batchSize = kFirstBatch;
    Rows batch;
    QElapsedTimer clock;
    clock.start();
    while (st.fetch()) {
        if (stopped())
            throw cancelledError();
        std::vector<db::Value> row;
        row.reserve(size_t(n));
        for (int c = 0; c < n; ++c)
            row.push_back(st.value(c));
        batch.push_back(std::move(row));
        if (batch.size() >= batchSize || clock.elapsed() >= kBatchMillis) {
            deliver(serial, [this, rows = std::move(batch)]() mutable { Q_EMIT rowsReady(rows); });
            batch = {};
            batchSize = std::min(batchSize * 4, kLargestBatch);
            clock.restart();
        }
    }
    if (!batch.empty())
        deliver(serial, [this, rows = std::move(batch)]() mutable { Q_EMIT rowsReady(rows); });
    tr.rollback(); // nothing was written
    {
        // Ended: from here on nobody asks the server to stop it.
        std::lock_guard guard(shared->lock);
        shared->runningSerial = 0;
    }
    deliver(serial, [this] {
        m_running = false;
        Q_EMIT finished();
    });
}
