#pragma once

#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/core/bases/ReportQuery.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Credentials.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

class QThread;

namespace db {
class Attachment;
}

// Runs one report statement on a worker thread over a connection of its
// own, in a transaction with the given options (the options of the data
// module's transaction the report reads in: read committed, no wait, so it
// takes no locks). The window keeps painting meanwhile and the operator can
// stop it: cancel() asks the server to stop the running statement.
//
// Nothing on the worker touches a widget: the columns, the rows (the first
// ones at once, the rest in growing batches) and the end arrive as signals
// on the thread that made the job. A commit of the program's own shared
// transactions never cuts the result, which is read whole and kept.
//
// Destroying the job cancels what runs and waits for the worker.
class ReportQueryJob : public QObject
{
    Q_OBJECT
public:
    using Rows = std::vector<std::vector<db::Value>>;

    ReportQueryJob(db::ConnectionString database, db::Credentials credentials, db::TransactionOptions options,
                   ReportQuery query, QObject *parent = nullptr);
    ~ReportQueryJob() override;

    void start();
    // Stops the statement; failed() follows with cancelled true, unless the
    // job ended first. Safe to call at any time, also twice.
    void cancel();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] const ReportQuery &query() const { return m_query; }

Q_SIGNALS:
    void columnsReady(const QList<db::Column> &columns);
    // The receiver may move the rows out.
    void rowsReady(ReportQueryJob::Rows &rows);
    // Every row has been delivered.
    void finished();
    void failed(const db::DbError &error, bool cancelled);

private:
    struct Shared
    {
        std::mutex lock;
        db::Attachment *attachment = nullptr; // while the worker holds one
        std::atomic<bool> cancelled{false};
    };
    void run();
    void deliver(std::function<void()> signal);

    db::ConnectionString m_database;
    db::Credentials m_credentials;
    db::TransactionOptions m_options;
    ReportQuery m_query;
    std::shared_ptr<Shared> m_shared;
    QThread *m_thread = nullptr;
};
