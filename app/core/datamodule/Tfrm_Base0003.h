#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "app/core/kit/RecordResult.h"
#include "platform/db/Attachment.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

class QComboBox;
class QDateTime;

namespace db {
class DataSet;
class Statement;
} // namespace db

// The data module: the one owner of the program's two connections, the
// account-set database (dbDemo) and the list of account sets (zdData), with
// the transactions windows share, and the short routines every window uses
// for single statements.
//
// Every value goes into a statement as a bound parameter: the routines take
// SQL text with "?" and the values in order, e.g.
//     dm.SelectValue("select seek from bas_opter where opid=?", {opId});
// Table and procedure names come from the program's own texts.
//
// The routines pass database errors on (db::DbError) after ending their
// transaction; the command boundary of the window tells the user
// (DbErrorPresenter). A lost connection shows its message once and ends the
// program. The record routines that ask the operator first are edit
// routines (EditRoutines.h); the operators' password checks are
// OperatorPassword's.
class Tfrm_Base0003 : public QObject
{
    Q_OBJECT
public:
    using Values = QList<db::Value>;

    explicit Tfrm_Base0003(QObject *parent = nullptr);
    // Closes the account set, then the list of account sets.
    ~Tfrm_Base0003() override;

    // The account-set database and its transactions.
    [[nodiscard]] db::Attachment &dbDemo() { return *m_dbDemo; }
    // read, nowait, rec_version, read_committed: windows' default reads.
    [[nodiscard]] db::Transaction &trRead() { return *m_trRead; }
    // write, nowait, rec_version, read_committed: bill lines and dialogs.
    [[nodiscard]] db::Transaction &trWrite() { return *m_trWrite; }
    // Like trRead: combo fills, rights checks, short lists.
    [[nodiscard]] db::Transaction &trSpeedRead() { return *m_trSpeedRead; }
    // The server's defaults: the short routines below, each starting and
    // ending it, so they never run inside one another.
    [[nodiscard]] db::Transaction &trSpeedWrite() { return *m_trSpeedWrite; }

    // The list of account sets and its transaction.
    [[nodiscard]] db::Attachment &zdData() { return *m_zdData; }
    [[nodiscard]] db::Transaction &tsZDmanager() { return *m_tsZDmanager; }

    // The user and password for both databases (a setting of the database
    // layer; never shown).
    [[nodiscard]] db::Credentials credentials() const;

    // Opens the account-set database (closing the one open) and brings a set
    // made by an earlier version up to date (AccountSetUpgrade); throws
    // DbError when it cannot be opened.
    void connectAccountSet(const db::ConnectionString &database);
    // Rolls back what is active and disconnects; windows are closed first.
    void closeAccountSet();
    [[nodiscard]] bool isAccountSetOpen() const;
    void connectCatalogue(const db::ConnectionString &database);
    void closeCatalogue();

    // First column of the first row; NULL or no row give the integer 0. The
    // transaction (trSpeedWrite) ends with a rollback.
    db::Value SelectValue(const QString &sql, const Values &values = {});
    // Runs one statement in trSpeedWrite and commits it.
    void RunSQL(const QString &sql, const Values &values = {});
    // Runs each statement that ends with ";" through RunSQL, each committed by
    // itself; text after the last ";" is not run.
    void RunSQLScript(const QString &script);
    // RunSQL on the list of account sets (tsZDmanager).
    void RunListSQL(const QString &sql, const Values &values = {});
    // Runs one statement on a connection of its own to the account-set
    // database, made and closed here, and commits it. Safe to call from a
    // worker thread. Returns the first value the statement gives (the first
    // output of an executed procedure), Null when none.
    db::Value RunSQLOwnConnection(const QString &sql, const Values &values = {}) const;
    // Reads the rows of a select with the values bound in order: onRow is
    // called with the statement on each row. A transaction that is idle is
    // started here and rolled back at the end, whether the reading succeeded
    // or failed; one already active is left active.
    static void ReadRows(db::Transaction &tr, const QString &sql, const Values &values,
                         const std::function<void(db::Statement &row)> &onRow);
    // Clears the box and adds the first column of every row, as text
    // (trSpeedRead).
    void FillComboFromSQL(QComboBox *box, const QString &sql, const Values &values = {});

    // A new key for a table (procedure fin_fun0021); the first argument is
    // not read. Drawn in a transaction of its own, committed at once.
    int GetNewKey(const QString &procedure, const QString &table);
    // A new key of the stock ledger (procedure GETFULLBILLID).
    int GetFullBillKey(const QString &procedure, const QString &name);
    // The next bill number of a shop, bill type and date (FIN_FUN0140),
    // committed at once: a later rollback of the bill does not give it back.
    QString GetBillCode(int shopId, int billType, const QDateTime &billDate);

    // A data set on the account-set database in trRead with the select
    // opened (its named parameters set from params); the transaction is
    // committed retaining, also when opening fails.
    std::unique_ptr<db::DataSet> OpenSQL(const QString &sql, const QHash<QString, db::Value> &params = {});
    // The same on a data set the caller has (closed first).
    void OpenSQL(db::DataSet &dataSet, const QString &sql, const QHash<QString, db::Value> &params = {});

    // Record routines of the windows. Each starts the data set's transaction
    // when idle. A database error rolls back and is shown (DbErrorPresenter);
    // other errors pass on.
    //
    // Posts the record (applies cached updates) and commits: Done or, when
    // refused, NotDone. A refused record stays in edit with the user's
    // values.
    RecordResult PostAndCommit(db::DataSet &dataSet);
    // As PostAndCommit, but a refusal drops the cached changes; an ordinary
    // record stays in edit.
    RecordResult PostOrRollback(db::DataSet &dataSet);
    // As PostAndCommit with the retaining commit and rollback: the
    // transaction stays open.
    RecordResult PostAndKeep(db::DataSet &dataSet);
    // Lets the data set write its insert, update, delete and refresh
    // statements for the table and key fields ("ID" or "BILLID;ITEMNO"),
    // and opens it.
    void PrepareUpdateSQL(const QString &keyFields, const QString &table, db::DataSet &dataSet);
    // Puts the value into the field and saves (PostAndCommit's result); an
    // empty value empties the field.
    RecordResult SaveBlobField(db::DataSet &dataSet, const QString &fieldName, const db::Value &value);
    RecordResult ClearBlobField(db::DataSet &dataSet, const QString &fieldName);

    // The option's value as text (procedure fin_fun0026); "0" when missing or
    // NULL. Callers compare its first character.
    QString ReadOption(const QString &name);

    // Writes one row of the operation log for the logged-in operator. Texts
    // are cut to their columns. A failure is only logged for the developer:
    // it never stops what the user is doing.
    void WriteOpLog(const QString &windowCaption, const QString &operation, const QString &billCode = {}) noexcept;

Q_SIGNALS:
    // A connection was lost; the message has been shown and the program is
    // ending.
    void connectionLost();

private:
    void onConnectionLost();

    std::unique_ptr<db::Attachment> m_dbDemo;
    std::unique_ptr<db::Attachment> m_zdData;
    std::unique_ptr<db::Transaction> m_trRead;
    std::unique_ptr<db::Transaction> m_trWrite;
    std::unique_ptr<db::Transaction> m_trSpeedRead;
    std::unique_ptr<db::Transaction> m_trSpeedWrite;
    std::unique_ptr<db::Transaction> m_tsZDmanager;
    bool m_lostReported = false;

    // What RunSQLOwnConnection connects to, read by worker threads.
    mutable QMutex m_ownConnectionMutex;
    db::ConnectionString m_ownConnection;
};
