/*
 * Tests db::Transaction on one connection (t.db) to a temporary database that holds an empty bill
 * table. Transactions with different options run side by side: write, read-only with record
 * version, read without record version, and concurrency snapshot. The tests check what each one
 * sees before and after another commits, and that a second update of a locked row is refused at
 * once. They also check that commitRetaining keeps an open cursor while commit closes it, that
 * destroying an active transaction rolls it back, and that run commits the work, or rolls it back
 * and rethrows.
 */
#include "platform/db/Transaction.h"

#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class TransactionTest : public ::testing::Test
{
protected:
    // The fixture is built again for each test, so every test starts from an empty bill table and
    // inserts its own rows.
    TempDatabase t{"create table bill(id integer not null primary key, state integer)"};
};

// Starts from the read options so that only the record-version flag differs; with it off, the test
// expects a select that meets another transaction's uncommitted row to fail as a conflict instead
// of reading the last committed version.
TransactionOptions noRecordVersion()
{
    TransactionOptions o = TransactionOptions::read();
    o.recordVersion = false;
    return o;
}

// Default options with Concurrency isolation: the test expects such a transaction to keep seeing
// the data as it stood at its start until it commits.
TransactionOptions snapshot()
{
    TransactionOptions o;
    o.isolation = TransactionOptions::Isolation::Concurrency;
    return o;
}

} // namespace

TEST_F(TransactionTest, SeveralTransactionsRunAtOnceEachWithItsParameters)
{
    Transaction write(t.db, TransactionOptions::write());
    Transaction read(t.db, TransactionOptions::read());
    Transaction strict(t.db, noRecordVersion());
    Transaction snap(t.db, snapshot());

    write.execute("insert into bill(id, state) values(1, 0)");
    // Started by hand while bill is still empty; a start put off to its first select would come
    // after write's commit and count 1.
    snap.start();
    EXPECT_TRUE(write.isActive());
    EXPECT_TRUE(snap.isActive());

    // Record version: the last committed state, which has no row yet.
    EXPECT_EQ(read.selectValue("select count(*) from bill").toInt(), 0);
    // No record version, no wait: the uncommitted row is a lock conflict.
    try {
        (void)strict.selectValue("select count(*) from bill");
        // Reached only if the select returned normally, which the test treats as a failure.
        ADD_FAILURE() << "no conflict reported";
    } catch (const DbError &e) {
        // Either engine code is accepted, since the same clash may be reported as a lock or an
        // update conflict.
        EXPECT_TRUE(e.hasEngineCode(DbError::LockConflict) || e.hasEngineCode(DbError::UpdateConflict)) << e.what();
    }
    strict.rollback();

    write.commit();
    EXPECT_FALSE(write.isActive());
    EXPECT_EQ(read.selectValue("select count(*) from bill").toInt(), 1); // read committed sees it
    EXPECT_EQ(snap.selectValue("select count(*) from bill").toInt(), 0); // the snapshot does not
    // Committing ends the snapshot; the next select starts afresh and counts the committed row.
    snap.commit();
    EXPECT_EQ(snap.selectValue("select count(*) from bill").toInt(), 1);

    // Read-only refuses to write.
    EXPECT_THROW(read.execute("update bill set state = 1"), DbError);
}

TEST_F(TransactionTest, NoWaitReportsAConcurrentUpdateAtOnce)
{
    // Runs outside both transactions, so row 1 is committed before a or b starts.
    t.db.executeImmediate("insert into bill(id, state) values(1, 0)");
    Transaction a(t.db), b(t.db);
    // a now holds an uncommitted update of row 1, so b's update of the same row must fail at once
    // rather than wait for a to end.
    a.execute("update bill set state = 1 where id = 1");
    try {
        b.execute("update bill set state = 2 where id = 1");
        ADD_FAILURE() << "second update was not refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasEngineCode(DbError::LockConflict) || e.hasEngineCode(DbError::UpdateConflict)) << e.what();
    }
    a.rollback();
    b.rollback();
}

TEST_F(TransactionTest, RetainingKeepsCursorsAndEndingClosesThem)
{
    Transaction tr(t.db);
    for (int i = 1; i <= 3; ++i)
        tr.execute("insert into bill(id, state) values(?, 0)", {i});
    // q belongs to tr and reads the three uncommitted inserts in id order.
    Statement q(tr, "select id from bill order by id");
    q.execute();
    ASSERT_TRUE(q.fetch());
    // commitRetaining commits the inserts but keeps q's cursor open, so the next fetch gives the
    // second row, id 2.
    tr.commitRetaining();
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // A full commit closes q's cursor: fetch then returns false instead of throwing.
    tr.commit();
    EXPECT_FALSE(q.isOpen());
    EXPECT_FALSE(q.fetch());
    // The statement runs again in the transaction, which starts by itself.
    q.execute();
    EXPECT_TRUE(q.fetch());
    EXPECT_TRUE(tr.isActive());
}

TEST_F(TransactionTest, DestroyingAnActiveTransactionRollsBack)
{
    {
        // Neither committed nor rolled back: leaving the block destroys tr while it is active, and
        // the insert of id 9 must be gone.
        Transaction tr(t.db);
        tr.execute("insert into bill(id, state) values(9, 0)");
    }
    Transaction check(t.db, TransactionOptions::read());
    // With no row, selectValue gives a null value rather than throwing.
    EXPECT_TRUE(check.selectValue("select id from bill").isNull());
}

TEST_F(TransactionTest, RunCommitsTheWorkOrRollsItBackAndPassesTheErrorOn)
{
    Transaction tr(t.db);
    Transaction read(t.db, TransactionOptions::read());
    // run commits when the work returns, so tr ends idle and the separate read transaction sees
    // the row.
    tr.run([&] { tr.execute("insert into bill(id, state) values(1, 0)"); });
    EXPECT_FALSE(tr.isActive());
    EXPECT_EQ(read.selectValue("select count(*) from bill").toInt(), 1);

    // The second insert fails on the key: the first of the same work is gone.
    EXPECT_THROW(tr.run([&] {
        tr.execute("insert into bill(id, state) values(2, 0)");
        // id 1 was committed by the first run, so this insert breaks the primary key; run rolls
        // back the insert of id 2 as well, and the count stays 1.
        tr.execute("insert into bill(id, state) values(1, 0)");
    }),
                 DbError);
    EXPECT_FALSE(tr.isActive());
    EXPECT_EQ(read.selectValue("select count(*) from bill").toInt(), 1);

    // Any error of the work undoes it.
    EXPECT_THROW(tr.run([&] {
        tr.execute("update bill set state=1");
        // An exception that is not a DbError also makes run roll back, and it comes out unchanged.
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    // max(state) is still 0 because the update to 1 was rolled back.
    EXPECT_EQ(read.selectValue("select max(state) from bill").toInt(), 0);

    tr.rollbackQuietly(); // idle: nothing happens
    EXPECT_FALSE(tr.isActive());
}
