// The record routines of the data module on data sets of the account set.
#include <QFile>

#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/support/RecordsFixture.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

using Button = ui::DialogService::Button;
using State = db::DataSet::State;

// Uses the records fixture's units(cached) data sets and its appendUnit/unitCount helpers.
// BAS_UNIT starts with two units (1 个, 2 箱), so each expected count is 2 plus the records actually
// saved.
class RecordRoutinesTest : public apptest::RecordsFixture
{
};

TEST_F(RecordRoutinesTest, PostAndCommitSavesAndCommits)
{
    // Runs once on a data set that posts straight away and once on one that caches its updates.
    // Both must commit, end the transaction and return to Browse.
    for (bool cached : {false, true}) {
        auto ds = units(cached);
        appendUnit(*ds, cached ? 11 : 10, cached ? QStringLiteral("盒") : QStringLiteral("包"));
        EXPECT_EQ(dataModule->PostAndCommit(*ds), RecordResult::Done) << cached;
        EXPECT_FALSE(ds->transaction().isActive());
        EXPECT_EQ(ds->state(), State::Browse);
    }
    EXPECT_EQ(unitCount(), 4);
}

TEST_F(RecordRoutinesTest, ARefusedPostLeavesTheRecordInEditWithTheUsersValues)
{
    for (bool cached : {false, true}) {
        dialogs.reset();
        dialogs.expectMessage(Button::Ok, {}, QStringLiteral("操作提示"));
        auto ds = units(cached);
        // 个 repeats unit 1's name, so the post is refused and one message with the given title is
        // shown.
        appendUnit(*ds, cached ? 21 : 20, QStringLiteral("个"));
        EXPECT_EQ(dataModule->PostAndCommit(*ds), RecordResult::NotDone) << cached;
        EXPECT_NE(ds->state(), State::Browse) << cached;
        EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("个"));
        EXPECT_FALSE(ds->transaction().isActive());
        dialogs.verifyAllConsumed();

        // Corrected, the same record saves.
        if (ds->state() == State::Browse)
            ds->edit();
        // With a name no other unit uses, the same pending record saves on the second try, which
        // brings the total to 4.
        ds->setValue(u"NAME", cached ? QStringLiteral("双") : QStringLiteral("对"));
        EXPECT_EQ(dataModule->PostAndCommit(*ds), RecordResult::Done) << cached;
    }
    EXPECT_EQ(unitCount(), 4);
}

TEST_F(RecordRoutinesTest, PostOrRollbackDropsRefusedCachedChanges)
{
    struct Case
    {
        bool cached;
        State after;
    } cases[] = {{true, State::Browse}, {false, State::Insert}};
    // A refused PostOrRollback discards the change: the cached data set drops its pending update
    // and returns to Browse, while the uncached one stays in Insert. Neither keeps pending
    // updates, and the count stays 2.
    for (const Case &c : cases) {
        dialogs.reset();
        dialogs.expectMessage(Button::Ok);
        auto ds = units(c.cached);
        // 箱 is unit 2's name, so the post is refused on both passes.
        appendUnit(*ds, 30, QStringLiteral("箱"));
        EXPECT_EQ(dataModule->PostOrRollback(*ds), RecordResult::NotDone);
        EXPECT_EQ(ds->state(), c.after) << c.cached;
        EXPECT_FALSE(ds->hasPendingUpdates());
    }
    EXPECT_EQ(unitCount(), 2);
}

TEST_F(RecordRoutinesTest, PostAndKeepLeavesTheTransactionOpen)
{
    auto ds = units(false);
    appendUnit(*ds, 40, QStringLiteral("条"));
    // The row is written while the transaction stays active; the count of 3 shows unitCount
    // already sees it.
    EXPECT_EQ(dataModule->PostAndKeep(*ds), RecordResult::Done);
    EXPECT_TRUE(ds->transaction().isActive());
    EXPECT_EQ(unitCount(), 3);
}

TEST_F(RecordRoutinesTest, OpenSQLOpensInTheReadTransactionWithItsParameters)
{
    // The :ID parameter is bound by name from the map, and unit 2 is 箱.
    auto ds = dataModule->OpenSQL(QStringLiteral("select NAME from BAS_UNIT where UNITID=:ID"), {{QStringLiteral("ID"), 2}});
    ASSERT_TRUE(ds->isActive());
    EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("箱"));
    EXPECT_EQ(&ds->transaction(), &dataModule->trRead());
    // Reopening the same data set with invalid SQL throws instead of returning it closed.
    EXPECT_THROW(dataModule->OpenSQL(*ds, QStringLiteral("select nothing from nowhere")), db::DbError);
}


// A read ends where it began: an idle transaction is idle again after it,
// whether it read or failed; an active one stays active.
TEST_F(RecordRoutinesTest, ReadRowsLeavesTheTransactionAsItFoundIt)
{
    // The transaction starts idle here, so ReadRows has to start it and end it itself.
    db::Transaction &tr = dataModule->trSpeedRead();
    const QString sql = QStringLiteral("select NAME from BAS_UNIT where UNITID>=? order by UNITID");
    QStringList names;
    // The callback runs once per row, in query order; both units match >=1.
    Tfrm_Base0003::ReadRows(tr, sql, {1}, [&](db::Statement &row) { names << row.value(0).toString(); });
    EXPECT_EQ(names, (QStringList{QStringLiteral("个"), QStringLiteral("箱")}));
    EXPECT_FALSE(tr.isActive());

    EXPECT_THROW(Tfrm_Base0003::ReadRows(tr, QStringLiteral("select nothing from nowhere"), {}, [](db::Statement &) {}),
                 db::DbError);
    // Even after a failed read, the transaction it started is ended again.
    EXPECT_FALSE(tr.isActive());

    // Once the caller has started the transaction, ReadRows leaves it active, so ending it stays
    // with the caller.
    tr.start();
    names.clear();
    Tfrm_Base0003::ReadRows(tr, sql, {2}, [&](db::Statement &row) { names << row.value(0).toString(); });
    EXPECT_EQ(names, QStringList{QStringLiteral("箱")});
    EXPECT_TRUE(tr.isActive());
    tr.rollback();
}
