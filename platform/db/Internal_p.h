#pragma once

// Private to platform/db: the states behind Attachment, Transaction and
// Statement, which refer to one another (an attachment closes what is still
// open on it; a transaction that ends closes the cursors opened in it).

#include "platform/db/Attachment.h"
#include "platform/db/FbApi_p.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QtCore/QPointer>

#include <functional>
#include <vector>

namespace db {

class AttachmentState : public fb::LostSink
{
public:
    Firebird::IAttachment *handle = nullptr;
    QPointer<Attachment> owner;
    ConnectionString connection;
    Credentials credentials;
    bool lost = false;
    quint64 epoch = 0; // counts open()s
    std::vector<Transaction::Private *> transactions;
    std::vector<Statement::Private *> statements;

    // The live attachment handle; throws DbError when closed or lost.
    Firebird::IAttachment *live();
    // Marks the connection lost and queues the report to the owner, once.
    void connectionLost(const DbError &error) override;
    void check(fb::Status &st) { st.check(this); }
    // Rolls back, frees and detaches; after a loss without calling the server.
    void closeAll();
};

// Told when a transaction ends (data sets settle their cached updates).
class TransactionObserver
{
public:
    virtual void transactionEnded(bool committed) = 0;
    virtual void transactionDestroyed() = 0;

protected:
    ~TransactionObserver() = default;
};

class Transaction::Private
{
public:
    std::shared_ptr<AttachmentState> att;
    Firebird::ITransaction *handle = nullptr;
    TransactionOptions options;
    // Statements with a cursor open in this transaction.
    std::vector<Statement::Private *> cursors;
    std::vector<TransactionObserver *> observers;

    void notifyEnded(bool committed);

    // Starts when idle and returns the live handle.
    Firebird::ITransaction *live();
    // Before the transaction ends: cursors close, data sets keep their rows
    // first unless `discardRows` (the attachment is closing).
    void ending(bool discardRows);
    void end(bool commit);
    void releaseHandle();
};

// Where one column lives in a message buffer, and what it holds.
struct FieldLayout
{
    unsigned sqlType = 0; // SQL_xxx without the null bit
    int subType = 0;
    unsigned charSet = 0;
    unsigned byteLength = 0;
    int scale = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

using BlobReader = std::function<QByteArray(const ISC_QUAD &)>;

// Decodes the data of one field (not NULL) in its message format; blobs come
// through `readBlob`.
Value decodeData(const FieldLayout &f, const unsigned char *data, const BlobReader &readBlob);

// Decodes one field of a message buffer.
inline Value decodeField(const FieldLayout &f, const unsigned char *buffer, const BlobReader &readBlob)
{
    if (*reinterpret_cast<const short *>(buffer + f.nullOffset))
        return {};
    return decodeData(f, buffer + f.offset, readBlob);
}
FieldType fieldTypeOf(const FieldLayout &f);

class Statement::Private
{
public:
    std::shared_ptr<AttachmentState> att;
    Transaction *transaction = nullptr;
    QString sql;
    Kind kind = Kind::Other;
    Firebird::IStatement *handle = nullptr;
    Firebird::IResultSet *cursor = nullptr;
    Transaction::Private *cursorTransaction = nullptr;

    // Parameters as declared, the values bound, the message they are sent in.
    std::vector<FieldLayout> declaredParams;
    QList<Value> bound;
    std::vector<FieldLayout> inLayout;
    Firebird::IMessageMetadata *inMeta = nullptr;
    QByteArray inBuffer;

    // Result columns and the buffer of the current row.
    std::vector<Column> columns;
    std::vector<FieldLayout> outLayout;
    Firebird::IMessageMetadata *outMeta = nullptr;
    QByteArray outBuffer;
    bool hasRow = false;
    qint64 affected = 0;
    qint64 fetched = 0;

    // Set by a data set: runs before the cursor closes because its transaction
    // ends, so the data set can fetch the rows it has not read yet.
    std::function<void()> beforeTransactionEnds;

    ~Private();
    void prepare();
    void release();
    void closeCursor(bool graceful);
    void execute();
    bool fetch();
    QByteArray readBlob(const ISC_QUAD &id) const;
    void buildInput(Firebird::ITransaction *tr);
    ISC_QUAD writeBlob(Firebird::ITransaction *tr, const QByteArray &data) const;
};

} // namespace db
