#pragma once

#include "platform/db/ConnectionString.h"
#include "platform/db/Credentials.h"
#include "platform/db/DbError.h"

#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace db {

class AttachmentState;

// Settings of a new database.
struct CreateOptions
{
    int pageSize = 4096;
    QString characterSet = QStringLiteral("GBK");
};

// One connection to a database, on the embedded engine or a server (see
// ConnectionString). Transactions and statements are made on it; several
// transactions may be active at once.
//
// A connection that is lost (network failure, server or database shutdown)
// is reported once through connectionLost(), queued to this object's thread
// so that it arrives after the failed call has unwound; the failed call and
// every later one throw DbError. close() after a loss releases what is left
// without talking to the server.
//
// Thread rules: an attachment, its transactions, statements and data sets
// belong to the thread that opened it; a worker opens its own attachment.
//
// Attaching may wait on the network: a remote attach gives up after
// connectTimeout() seconds (a setting, 15 by default), and the engine's call
// runs through the attach runner, which a program with windows sets so that
// the call runs off its GUI thread while the windows keep painting.
class Attachment : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultConnectTimeout = 15;
    // Seconds a remote attach waits for the server to connect and answer;
    // values below 1 count as 1.
    static void setConnectTimeout(int seconds);
    [[nodiscard]] static int connectTimeout();
    // Runs `call` (the engine's attach or create, which throws nothing) and
    // returns when it has ended. The default runs it at once on the calling
    // thread; another runner may run it on a worker meanwhile, but must wait
    // for its end.
    using Runner = std::function<void(const std::function<void()> &call)>;
    static void setAttachRunner(Runner runner);

    explicit Attachment(QObject *parent = nullptr);
    // Closes the attachment (rolling back what is still active).
    ~Attachment() override;

    // Attaches; throws DbError. The connection character set is UTF8 and the
    // SQL dialect 3.
    void open(const ConnectionString &database,
              const Credentials &credentials = Credentials::fromEnvironment());
    // Creates the database (dialect 3, the given default character set) and
    // stays attached to it.
    void create(const ConnectionString &database,
                const Credentials &credentials = Credentials::fromEnvironment(),
                const CreateOptions &options = {});
    // Creates a database and detaches from it.
    static void createDatabase(const ConnectionString &database,
                               const Credentials &credentials = Credentials::fromEnvironment(),
                               const CreateOptions &options = {});

    // Rolls back every active transaction, frees every statement and detaches.
    // Data sets on this attachment must be closed first (their rows stay).
    void close();
    // Deletes the database file; the attachment is closed afterwards.
    void dropDatabase();

    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] bool isConnectionLost() const;
    [[nodiscard]] const ConnectionString &connectionString() const;
    [[nodiscard]] const Credentials &credentials() const;

    // Runs one statement (DDL included) in a transaction of its own and
    // commits it; rolls back and throws on failure.
    void executeImmediate(const QString &sql);

    // Asks the server to stop the statement this attachment is running: the
    // running call (execute, fetch) then throws DbError with Cancelled. The
    // one call another thread may make while the attachment's own thread
    // works; the caller keeps the attachment from being opened, closed or
    // destroyed meanwhile. Nothing running, or a closed attachment: nothing
    // happens.
    void cancelOperation() noexcept;
    // Drops a cancel that reached the server while nothing ran: the server
    // keeps such a cancel and would stop the next statement with it. Called
    // on the attachment's own thread, between statements.
    void clearPendingCancel() noexcept;

    // Internal: the shared state that transactions and statements hold.
    [[nodiscard]] const std::shared_ptr<AttachmentState> &state() const { return m_state; }

Q_SIGNALS:
    // The connection is gone. Emitted once per open().
    void connectionLost(const db::DbError &error);

private:
    void attach(const ConnectionString &database, const Credentials &credentials,
                const CreateOptions *create);

    std::shared_ptr<AttachmentState> m_state;
    Q_DISABLE_COPY_MOVE(Attachment)
};

} // namespace db
