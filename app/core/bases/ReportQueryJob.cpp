#include "app/core/bases/ReportQueryJob.h"

#include <QElapsedTimer>
#include <QThread>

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

ReportQueryJob::ReportQueryJob(db::ConnectionString database, db::Credentials credentials,
                               db::TransactionOptions options, ReportQuery query, QObject *parent)
    : QObject(parent), m_database(std::move(database)), m_credentials(std::move(credentials)),
      m_options(options), m_query(std::move(query)), m_shared(std::make_shared<Shared>())
{
}

ReportQueryJob::~ReportQueryJob()
{
    cancel();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void ReportQueryJob::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

void ReportQueryJob::cancel()
{
    std::lock_guard guard(m_shared->lock);
    if (m_shared->cancelled.exchange(true))
        return;
    if (m_shared->attachment)
        m_shared->attachment->cancelOperation();
}

bool ReportQueryJob::isRunning() const { return m_thread && m_thread->isRunning(); }

void ReportQueryJob::deliver(std::function<void()> signal)
{
    // Runs on the job's own thread; dropped when the job is gone by then.
    QMetaObject::invokeMethod(this, std::move(signal), Qt::QueuedConnection);
}

void ReportQueryJob::run()
{
    const std::shared_ptr<Shared> shared = m_shared;
    try {
        db::Attachment attachment;
        attachment.open(m_database, m_credentials);
        {
            std::lock_guard guard(shared->lock);
            if (shared->cancelled)
                throw cancelledError();
            shared->attachment = &attachment;
        }
        // cancel() may reach the attachment until it starts to close.
        auto unregister = [&shared] {
            std::lock_guard guard(shared->lock);
            shared->attachment = nullptr;
        };
        struct Unregister
        {
            std::function<void()> f;
            ~Unregister() { f(); }
        } unregistered{unregister};

        db::Transaction tr(attachment, m_options);
        db::Statement st(tr, m_query.sql());
        for (int i = 0; i < m_query.values().size(); ++i)
            st.bind(i, m_query.values()[i]);
        st.execute();
        QList<db::Column> columns;
        for (int i = 0; i < st.columnCount(); ++i)
            columns << st.column(i);
        deliver([this, columns] { Q_EMIT columnsReady(columns); });

        const int n = st.columnCount();
        size_t batchSize = kFirstBatch;
        Rows batch;
        QElapsedTimer clock;
        clock.start();
        while (st.fetch()) {
            if (shared->cancelled)
                throw cancelledError();
            std::vector<db::Value> row;
            row.reserve(size_t(n));
            for (int c = 0; c < n; ++c)
                row.push_back(st.value(c));
            batch.push_back(std::move(row));
            if (batch.size() >= batchSize || clock.elapsed() >= kBatchMillis) {
                deliver([this, rows = std::move(batch)]() mutable { Q_EMIT rowsReady(rows); });
                batch = {};
                batchSize = std::min(batchSize * 4, kLargestBatch);
                clock.restart();
            }
        }
        if (!batch.empty())
            deliver([this, rows = std::move(batch)]() mutable { Q_EMIT rowsReady(rows); });
        tr.rollback(); // nothing was written
        unregister();
        attachment.close();
        deliver([this] { Q_EMIT finished(); });
    } catch (const db::DbError &e) {
        const bool cancelled = shared->cancelled || e.hasEngineCode(db::DbError::Cancelled);
        deliver([this, e, cancelled] { Q_EMIT failed(e, cancelled); });
    }
}
