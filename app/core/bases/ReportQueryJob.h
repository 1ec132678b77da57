#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/core/bases/ReportQuery.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Credentials.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

class QTimer;

namespace db {
class Attachment;
}

// Runs a report window's statements on a worker thread over a connection of
// its own, each in a transaction with the given options (the options of the
// data module's transaction the report reads in: read committed, no wait, so
// it takes no locks). The window keeps painting meanwhile and the operator
// can stop a find: cancel() asks the server to stop the running statement.
//
// The connection is opened in the background when the job is made and kept
// for every find of the window, so that a find costs no attach. A commit of
// the program's own shared transactions never cuts a result, which is read
// whole and kept.
//
// Nothing on the worker touches a widget: the columns, the rows (the first
// ones at once, the rest in growing batches) and the end arrive as signals on
// the thread that made the job, and only those of the latest find.
//
// A find is stopped only by a newer find or by cancel(): a find counts as
// running until just before its end is signalled, and a cancel that reached
// the server after its find had ended is dropped before the next one runs.
// Any other failure arrives as failed() with cancelled false.
//
// Destroying the job stops what runs and waits for the worker.
class ReportQueryJob : public QObject
{
    Q_OBJECT
public:
    using Rows = std::vector<std::vector<db::Value>>;

    ReportQueryJob(db::ConnectionString database, db::Credentials credentials, QObject *parent = nullptr);
    ~ReportQueryJob() override;

    // Starts a find; a find still running is stopped first and tells nothing
    // more.
    void start(const db::TransactionOptions &options, const ReportQuery &query);
    // Stops the running find; failed() follows with cancelled true, unless
    // the find ended first. Safe to call at any time, also twice.
    void cancel();
    // Whether a find has been started and has not ended.
    [[nodiscard]] bool isRunning() const { return m_running; }

Q_SIGNALS:
    void columnsReady(const QList<db::Column> &columns);
    // The receiver may move the rows out.
    void rowsReady(ReportQueryJob::Rows &rows);
    // Every row has been delivered.
    void finished();
    void failed(const db::DbError &error, bool cancelled);

private:
    struct Shared;
    void run();
    void repeatCancel();
    void find(db::Attachment &attachment, quint64 serial, const db::TransactionOptions &options,
              const ReportQuery &query);
    // Queues a signal of a find for the job's thread; dropped when a newer
    // find has started by then, or the job is gone.
    void deliver(quint64 serial, std::function<void()> signal);

    db::ConnectionString m_database;
    db::Credentials m_credentials;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    QTimer *m_cancelRetry;
    quint64 m_serial = 0; // the latest find, on the job's thread
    bool m_running = false;
};
