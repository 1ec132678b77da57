/*
 * Holds the program's two databases, the account set and the catalogue, with four transactions on
 * the first and one on the second, and runs the program's SQL through them. Plain statements,
 * keys, bill codes, options and the operation log each run in a transaction started and ended
 * around that one statement; combo fills read rows on a read transaction, and data sets open on
 * m_trRead and save through post(). Opening the account set runs the upgrade and records its
 * connection string, which RunSQLOwnConnection uses to work on a fresh attachment. A lost
 * connection on either database is reported once, closes both, emits connectionLost and ends the
 * program.
 */
#include "app/core/datamodule/Tfrm_Base0003.h"

#include <QComboBox>
#include <QDateTime>
#include <QMutexLocker>

#include "app/core/datamodule/AccountSetUpgrade.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/win/Gbk.h"

namespace {

// Binds the values in order and runs the statement.
void run(db::Statement &st, const Tfrm_Base0003::Values &values)
{
    // Positions are zero-based, so the values must come in the order of the statement's
    // placeholders.
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    st.execute();
}

// First column of the first row (a select's cursor, or the outputs of an
// executed procedure); Null when there is none.
db::Value firstValue(db::Statement &st)
{
    // A select's cursor is closed after the first row so that its transaction can end; a procedure
    // that was executed exposes its outputs directly.
    if (st.kind() == db::Statement::Kind::Select || st.kind() == db::Statement::Kind::SelectForUpdate) {
        const bool row = st.fetch();
        db::Value v = row ? st.value(0) : db::Value();
        st.close();
        return v;
    }
    return st.columnCount() > 0 ? st.value(0) : db::Value();
}

enum class End { Commit, Rollback };

// Runs work in the transaction, which is started here (when idle) and ended
// as asked; a failure rolls it back and passes on.
template<typename Work>
auto inTransaction(db::Transaction &tr, End end, Work &&work)
{
    tr.start();
    try {
        auto result = work();
        // Each caller chooses the ending: SelectValue rolls back, while RunSQL and the key and
        // bill code calls commit.
        end == End::Commit ? tr.commit() : tr.rollback();
        return result;
    } catch (...) {
        // The rollback must not throw, so the caller sees the work's own error and not one from
        // the cleanup.
        tr.rollbackQuietly();
        throw;
    }
}

// Runs one statement; returns the first value it gives, Null when none.
db::Value runStatement(db::Transaction &tr, const QString &sql, const Tfrm_Base0003::Values &values)
{
    db::Statement st(tr, sql);
    run(st, values);
    return firstValue(st);
}

// Widths of the operation log's text columns, in GBK bytes.
struct LogColumnWidths
{
    // cut() trims each text to these many GBK bytes; a Chinese character takes two, so UserCode
    // holds at most 8 of them.
    static constexpr qsizetype UserCode = 16, UserName = 32, Operation = 64, WindowName = 64, BillCode = 32,
                               ComputerName = 32, ComputerUser = 64, DomainName = 64, ComputerIp = 32;
};

db::Value cut(const QString &text, qsizetype bytes)
{
    return db::Value(win::Gbk::leftBytes(text, bytes));
}

} // namespace

Tfrm_Base0003::Tfrm_Base0003(QObject *parent)
    : QObject(parent),
      m_dbDemo(std::make_unique<db::Attachment>()),
      m_zdData(std::make_unique<db::Attachment>()),
      m_trRead(std::make_unique<db::Transaction>(*m_dbDemo, db::TransactionOptions::read())),
      m_trWrite(std::make_unique<db::Transaction>(*m_dbDemo, db::TransactionOptions::write())),
      m_trSpeedRead(std::make_unique<db::Transaction>(*m_dbDemo, db::TransactionOptions::read())),
      m_trSpeedWrite(std::make_unique<db::Transaction>(*m_dbDemo, db::TransactionOptions::defaults())),
      m_tsZDmanager(std::make_unique<db::Transaction>(*m_zdData, db::TransactionOptions::write()))
{
    setObjectName(QStringLiteral("frm_Base0003"));
    // Both attachments share one handler; m_lostReported keeps a loss reported by both from being
    // handled twice.
    connect(m_dbDemo.get(), &db::Attachment::connectionLost, this, &Tfrm_Base0003::onConnectionLost);
    connect(m_zdData.get(), &db::Attachment::connectionLost, this, &Tfrm_Base0003::onConnectionLost);
}

Tfrm_Base0003::~Tfrm_Base0003()
{
    // Each close swallows its error so that a failure on the first still lets the second close and
    // the transactions be freed.
    try {
        closeAccountSet();
    } catch (const db::DbError &) {
    }
    try {
        closeCatalogue();
    } catch (const db::DbError &) {
    }
    // Transactions go before the attachments they belong to.
    m_trRead.reset();
    m_trWrite.reset();
    m_trSpeedRead.reset();
    m_trSpeedWrite.reset();
    m_tsZDmanager.reset();
}

db::Credentials Tfrm_Base0003::credentials() const
{
    return db::Credentials::fromEnvironment();
}

void Tfrm_Base0003::connectAccountSet(const db::ConnectionString &database)
{
    // Closing first means a second call replaces the open account set instead of leaving it
    // attached.
    closeAccountSet();
    m_dbDemo->open(database, credentials());
    // Cleared so that a loss on the newly opened set is reported again.
    m_lostReported = false;
    AccountSetUpgrade::RunOnOpening(*m_dbDemo);
    // RunSQLOwnConnection reads this string under the same mutex.
    QMutexLocker lock(&m_ownConnectionMutex);
    m_ownConnection = database;
}

void Tfrm_Base0003::closeAccountSet()
{
    if (m_dbDemo->isOpen())
        m_dbDemo->close();
}

bool Tfrm_Base0003::isAccountSetOpen() const
{
    // A lost connection counts as closed even while the attachment is still marked open.
    return m_dbDemo->isOpen() && !m_dbDemo->isConnectionLost();
}

void Tfrm_Base0003::connectCatalogue(const db::ConnectionString &database)
{
    closeCatalogue();
    m_zdData->open(database, credentials());
    m_lostReported = false;
}

void Tfrm_Base0003::closeCatalogue()
{
    if (m_zdData->isOpen())
        m_zdData->close();
}

db::Value Tfrm_Base0003::SelectValue(const QString &sql, const Values &values)
{
    const db::Value v = inTransaction(*m_trSpeedWrite, End::Rollback, [&] { return runStatement(*m_trSpeedWrite, sql, values); });
    // A Null result comes back as 0, so a caller cannot tell no row from a stored zero.
    return v.isNull() ? db::Value(0) : v;
}

void Tfrm_Base0003::RunSQL(const QString &sql, const Values &values)
{
    // Every call commits on its own; consecutive calls never share a transaction.
    inTransaction(*m_trSpeedWrite, End::Commit, [&] { return runStatement(*m_trSpeedWrite, sql, values); });
}

void Tfrm_Base0003::RunSQLScript(const QString &script)
{
    // For "a;b;" the pieces are "a", "b" and "", and a and b run; for "a;b" only a runs.
    const QStringList pieces = script.split(QLatin1Char(';'));
    // The last piece follows the last ";" and is not run.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        RunSQL(pieces[i]);
}

void Tfrm_Base0003::RunListSQL(const QString &sql, const Values &values)
{
    inTransaction(*m_tsZDmanager, End::Commit, [&] { return runStatement(*m_tsZDmanager, sql, values); });
}

db::Value Tfrm_Base0003::RunSQLOwnConnection(const QString &sql, const Values &values) const
{
    // The string is copied under the lock and the connection made outside it, so a slow attach
    // does not hold the mutex.
    db::ConnectionString target;
    {
        QMutexLocker lock(&m_ownConnectionMutex);
        target = m_ownConnection;
    }
    db::Attachment own;
    own.open(target, credentials());
    db::Value result;
    {
        db::Transaction tr(own, db::TransactionOptions::defaults());
        result = inTransaction(tr, End::Commit, [&] { return runStatement(tr, sql, values); });
    }
    // The transaction is destroyed inside the block above, before its attachment closes.
    own.close();
    return result;
}

void Tfrm_Base0003::ReadRows(db::Transaction &tr, const QString &sql, const Values &values,
                             const std::function<void(db::Statement &row)> &onRow)
{
    auto read = [&] {
        db::Statement st(tr, sql);
        run(st, values);
        while (st.fetch())
            onRow(st);
        return true;
    };
    // Inside an active transaction the rows are read and it stays open; otherwise one is started
    // for the read and rolled back after it.
    if (tr.isActive())
        read();
    else
        inTransaction(tr, End::Rollback, read);
}

void Tfrm_Base0003::FillComboFromSQL(QComboBox *box, const QString &sql, const Values &values)
{
    // The items are gathered first and added in one call; if the read throws, the box stays empty.
    box->clear();
    QStringList items;
    ReadRows(*m_trSpeedRead, sql, values, [&](db::Statement &row) { items << row.value(0).toString(); });
    box->addItems(items);
}

int Tfrm_Base0003::GetNewKey(const QString &, const QString &table)
{
    // Committed, so the key handed out by FIN_FUN0021 for the table counts as used.
    return inTransaction(*m_trSpeedWrite, End::Commit, [&] {
        return runStatement(*m_trSpeedWrite, QStringLiteral("SELECT NEWKEY FROM FIN_FUN0021(?)"), {table}).toInt();
    });
}

int Tfrm_Base0003::GetFullBillKey(const QString &, const QString &name)
{
    return inTransaction(*m_trSpeedWrite, End::Commit, [&] {
        return runStatement(*m_trSpeedWrite, QStringLiteral("SELECT NEWKEY FROM GETFULLBILLID(?)"), {name}).toInt();
    });
}

QString Tfrm_Base0003::GetBillCode(int shopId, int billType, const QDateTime &billDate)
{
    return inTransaction(*m_trSpeedWrite, End::Commit, [&] {
        // Only the date part of billDate reaches FIN_FUN0140.
        return runStatement(*m_trSpeedWrite, QStringLiteral("select BILLCODE from FIN_FUN0140(?, ?, ?)"),
                            {shopId, billType, billDate.date()})
            .toString();
    });
}

QString Tfrm_Base0003::ReadOption(const QString &name)
{
    // Only the first column of the first row is used, and an option with no value reads as the
    // text of 0.
    return SelectValue(QStringLiteral("select * from fin_fun0026(?)"), {name}).toString();
}

void Tfrm_Base0003::WriteOpLog(const QString &windowCaption, const QString &operation,
                               const QString &billCode) noexcept
{
    // The method is noexcept: database and standard errors go to the warning log, and the caller's
    // work goes on.
    try {
        const TLogInfo &info = appContext().logInfo();
        using W = LogColumnWidths;
        // The time to the minute, as the log has always shown it.
        QDateTime now = QDateTime::currentDateTime();
        // Seconds and milliseconds are dropped: 14:05:37.250 is logged as 14:05.
        now.setTime(QTime(now.time().hour(), now.time().minute()));
        RunSQL(QStringLiteral("insert into SYSLOGMARK(OPID, USERCODE, USENAME, OPERATION, WINDOWNAME, COMPUTERNAME, "
                              "BILLCODE, EXETIME, COMPUTERUSER, DOMAINNAME, COMPUTERIP) "
                              "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {info.OpId, cut(info.OpCode, W::UserCode), cut(info.OpName, W::UserName),
                cut(operation, W::Operation), cut(windowCaption, W::WindowName),
                cut(info.ComputerName, W::ComputerName), cut(billCode, W::BillCode), now,
                cut(info.ComputerUser, W::ComputerUser), cut(info.DomainName, W::DomainName),
                cut(info.ComputerIP, W::ComputerIp)});
    } catch (const db::DbError &e) {
        qWarning("WriteOpLog: %s", qPrintable(e.message()));
    } catch (const std::exception &e) {
        qWarning("WriteOpLog: %s", e.what());
    }
}

std::unique_ptr<db::DataSet> Tfrm_Base0003::OpenSQL(const QString &sql, const QHash<QString, db::Value> &params)
{
    auto dataSet = std::make_unique<db::DataSet>(*m_dbDemo);
    dataSet->setTransaction(m_trRead.get());
    OpenSQL(*dataSet, sql, params);
    return dataSet;
}

void Tfrm_Base0003::OpenSQL(db::DataSet &dataSet, const QString &sql, const QHash<QString, db::Value> &params)
{
    // The data set is closed before its SQL and parameters change.
    dataSet.close();
    db::Transaction &tr = dataSet.transaction();
    tr.start();
    dataSet.setSelectSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        dataSet.setParam(it.key(), it.value());
    try {
        dataSet.open();
    } catch (...) {
        if (tr.isActive())
            tr.commitRetaining();
        throw;
    }
    // commitRetaining ends the work but keeps the open cursor, also when opening failed and the
    // transaction is still active.
    tr.commitRetaining();
}

namespace {

// How a post ends: committed, or retained for windows that keep their data
// sets open across saves; and what a refusal does to cached changes.
struct PostMode
{
    // Ends the post with commitRetaining or rollbackRetaining instead of commit or rollback.
    bool retaining = false;
    // On a refusal, cancels the edit and drops all cached changes instead of keeping them for
    // another try.
    bool dropCachedOnError = false;
};

void rollback(db::Transaction &tr, bool retaining)
{
    if (!tr.isActive())
        return;
    // A failing rollback is swallowed so that the error of the post is the one shown.
    try {
        retaining ? tr.rollbackRetaining() : tr.rollback();
    } catch (const db::DbError &) {
    }
}

RecordResult post(db::DataSet &dataSet, PostMode mode)
{
    db::Transaction &tr = dataSet.transaction();
    tr.start();
    try {
        // With cached updates, a record being edited is posted into the cache first, then the
        // whole cache is applied.
        if (dataSet.cachedUpdates()) {
            if (dataSet.isEditing())
                dataSet.post();
            dataSet.applyUpdates();
        } else {
            dataSet.post();
        }
        // The transaction is ended only if it is still active after the post.
        if (tr.isActive())
            mode.retaining ? tr.commitRetaining() : tr.commit();
        return RecordResult::Done;
    } catch (const db::DbError &e) {
        if (dataSet.cachedUpdates() && mode.dropCachedOnError) {
            dataSet.cancel();
            dataSet.cancelUpdates();
            rollback(tr, mode.retaining);
        } else {
            // The record stays as the user left it: the cached change stays
            // pending (and the record in edit), an ordinary record keeps its
            // edit buffer, so the user corrects it and saves again.
            rollback(tr, mode.retaining);
            if (dataSet.cachedUpdates() && dataSet.isActive() && dataSet.state() == db::DataSet::State::Browse
                && !dataSet.isEmpty()) {
                try {
                    dataSet.edit();
                } catch (const db::DbError &) {
                }
            }
        }
        // Only a database error is shown and turned into NotDone; any other exception passes on to
        // the caller.
        DbErrorPresenter::show(e);
        return RecordResult::NotDone;
    }
}

} // namespace

RecordResult Tfrm_Base0003::PostAndCommit(db::DataSet &dataSet)
{
    // Commits, and on a refusal keeps cached changes pending.
    return post(dataSet, {});
}

RecordResult Tfrm_Base0003::PostOrRollback(db::DataSet &dataSet)
{
    // Commits, and on a refusal drops the cached changes and rolls back.
    return post(dataSet, {false, true});
}

RecordResult Tfrm_Base0003::PostAndKeep(db::DataSet &dataSet)
{
    // Retains the transaction both on success and on a refusal, and keeps cached changes.
    return post(dataSet, {true, false});
}

void Tfrm_Base0003::PrepareUpdateSQL(const QString &keyFields, const QString &table, db::DataSet &dataSet)
{
    dataSet.close();
    // Key fields are separated by ";" and empty names are skipped: "ID;;SUB" gives ID and SUB.
    dataSet.generateStatements(table, keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    if (!dataSet.isActive())
        dataSet.open();
}

RecordResult Tfrm_Base0003::SaveBlobField(db::DataSet &dataSet, const QString &fieldName, const db::Value &value)
{
    // Edit is entered only when the record is neither being edited nor inserted.
    if (dataSet.state() != db::DataSet::State::Edit && dataSet.state() != db::DataSet::State::Insert)
        dataSet.edit();
    dataSet.setValue(fieldName, value);
    return PostAndCommit(dataSet);
}

RecordResult Tfrm_Base0003::ClearBlobField(db::DataSet &dataSet, const QString &fieldName)
{
    // A Null value empties the field, then saves it like any other value.
    return SaveBlobField(dataSet, fieldName, db::Value());
}

void Tfrm_Base0003::onConnectionLost()
{
    if (m_lostReported)
        return;
    m_lostReported = true;
    DbErrorPresenter::showConnectionLost();
    try {
        closeAccountSet();
    } catch (const db::DbError &) {
    }
    try {
        closeCatalogue();
    } catch (const db::DbError &) {
    }
    // Receivers of the signal run before the program is asked to end.
    Q_EMIT connectionLost();
    appContext().endProgram();
}
