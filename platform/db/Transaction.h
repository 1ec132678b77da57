#pragma once

#include "platform/db/Value.h"

#include <QtCore/QString>

#include <functional>
#include <initializer_list>
#include <memory>

namespace db {

class Attachment;
class Statement;

// The parameters of a transaction.
struct TransactionOptions
{
    enum class Isolation { ReadCommitted, Concurrency, Consistency };

    Isolation isolation = Isolation::ReadCommitted;
    bool recordVersion = true; // read committed: read the last committed version
    bool wait = false;         // wait for a lock held by another transaction
    int lockTimeout = 0;       // seconds to wait, 0 = as long as it takes
    bool readOnly = false;
    // Start with no parameters at all: the server's defaults (concurrency,
    // wait, read-write). The other fields are then ignored.
    bool serverDefaults = false;

    // read, nowait, rec_version, read_committed
    static TransactionOptions read();
    // write, nowait, rec_version, read_committed
    static TransactionOptions write();
    static TransactionOptions defaults();
};

// A transaction of an attachment. It is a long-lived object that can be
// started and ended many times (windows keep theirs for their lifetime);
// several may be active on one attachment at once.
//
// Ending it (commit or rollback, not the retaining forms) closes the cursors
// opened in it; a data set using it first fetches its remaining rows, so what
// it shows stays. Destroying an active transaction rolls it back.
class Transaction
{
public:
    explicit Transaction(Attachment &attachment, const TransactionOptions &options = TransactionOptions::write());
    ~Transaction();

    // Starts the transaction when idle; does nothing while it is active.
    void start();
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    [[nodiscard]] bool isActive() const;

    // Starts the transaction when idle, runs the work and commits. When the
    // work or the commit throws, the transaction is rolled back and the
    // error passes on.
    void run(const std::function<void()> &work);
    // Rolls back while active; a failing rollback is dropped (the error
    // being handled matters more, and the server ends the transaction).
    void rollbackQuietly() noexcept;

    [[nodiscard]] const TransactionOptions &options() const;
    // Takes effect at the next start.
    void setOptions(const TransactionOptions &options);
    [[nodiscard]] Attachment *attachment() const;

    // Conveniences over Statement, each starting the transaction when idle:
    // run one statement with the values bound to its "?" in order, returning
    // the rows changed; read the first column of the first row (Null when
    // there is no row).
    qint64 execute(const QString &sql, std::initializer_list<Value> values = {});
    [[nodiscard]] Value selectValue(const QString &sql, std::initializer_list<Value> values = {});

    class Private;
    [[nodiscard]] Private *d() const { return m_d.get(); }

private:
    std::unique_ptr<Private> m_d;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
};

} // namespace db
