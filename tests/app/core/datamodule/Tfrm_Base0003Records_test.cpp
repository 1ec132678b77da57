// The record routines of the data module on data sets of the account set.
#include <QFile>

#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"

using apptest::AppFixture;
using Button = ui::DialogService::Button;
using State = db::DataSet::State;

class RecordRoutinesTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (2, '箱')"));
    }

    // The units, with the statements the data set writes for the table.
    std::unique_ptr<db::DataSet> units(bool cached)
    {
        auto ds = std::make_unique<db::DataSet>(dataModule->dbDemo());
        ds->setSelectSql(QStringLiteral("select UNITID, NAME from BAS_UNIT order by UNITID"));
        ds->setCachedUpdates(cached);
        dataModule->PrepareUpdateSQL(QStringLiteral("UNITID"), QStringLiteral("BAS_UNIT"), *ds);
        return ds;
    }
    int unitCount() { return queryAccountSet(QStringLiteral("select count(*) from BAS_UNIT")).toInt(); }
    static void appendUnit(db::DataSet &ds, int id, const QString &name)
    {
        ds.append();
        ds.setValue(u"UNITID", id);
        ds.setValue(u"NAME", name);
    }
};

TEST_F(RecordRoutinesTest, PostAndCommitSavesAndCommits)
{
    for (bool cached : {false, true}) {
        auto ds = units(cached);
        appendUnit(*ds, cached ? 11 : 10, cached ? QStringLiteral("盒") : QStringLiteral("包"));
        EXPECT_EQ(dataModule->PostAndCommit(*ds), 1) << cached;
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
        appendUnit(*ds, cached ? 21 : 20, QStringLiteral("个"));
        EXPECT_EQ(dataModule->PostAndCommit(*ds), 0) << cached;
        EXPECT_NE(ds->state(), State::Browse) << cached;
        EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("个"));
        EXPECT_FALSE(ds->transaction().isActive());
        dialogs.verifyAllConsumed();

        // Corrected, the same record saves.
        if (ds->state() == State::Browse)
            ds->edit();
        ds->setValue(u"NAME", cached ? QStringLiteral("双") : QStringLiteral("对"));
        EXPECT_EQ(dataModule->PostAndCommit(*ds), 1) << cached;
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
    for (const Case &c : cases) {
        dialogs.reset();
        dialogs.expectMessage(Button::Ok);
        auto ds = units(c.cached);
        appendUnit(*ds, 30, QStringLiteral("箱"));
        EXPECT_EQ(dataModule->PostOrRollback(*ds), 0);
        EXPECT_EQ(ds->state(), c.after) << c.cached;
        EXPECT_FALSE(ds->hasPendingUpdates());
    }
    EXPECT_EQ(unitCount(), 2);
}

TEST_F(RecordRoutinesTest, PostAndKeepLeavesTheTransactionOpen)
{
    auto ds = units(false);
    appendUnit(*ds, 40, QStringLiteral("条"));
    EXPECT_EQ(dataModule->PostAndKeep(*ds), 1);
    EXPECT_TRUE(ds->transaction().isActive());
    EXPECT_EQ(unitCount(), 3);
}

TEST_F(RecordRoutinesTest, DeleteWithConfirmReportsSuccessOnlyWhenTheRowIsGone)
{
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, UNITID) values (1, 1)"));
    auto ds = units(false);

    dialogs.expectMessage(Button::No, QStringLiteral("您确认要删除此条记录？"), QStringLiteral("删除确认"));
    EXPECT_EQ(dataModule->DeleteWithConfirm(*ds), 0);
    EXPECT_EQ(unitCount(), 2);

    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"))
        .expectMessage(Button::Ok, QStringLiteral("该记录已经被使用不能删除!"), QStringLiteral("操作提示"));
    EXPECT_EQ(dataModule->DeleteWithConfirm(*ds), 0);
    EXPECT_EQ(unitCount(), 2);
    EXPECT_EQ(ds->rowCount(), 2);

    ds->setRecNo(1);
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
    EXPECT_EQ(dataModule->DeleteWithConfirm(*ds), 1);
    EXPECT_EQ(unitCount(), 1);
    EXPECT_EQ(ds->rowCount(), 1);
}

TEST_F(RecordRoutinesTest, CancelWithConfirmAsksBeforeDroppingTheEdit)
{
    auto ds = units(false);
    ds->edit();
    ds->setValue(u"NAME", QStringLiteral("改"));
    dialogs.expectMessage(Button::No, QStringLiteral("您确认要取消这次操作?"), QStringLiteral("取消提示"));
    EXPECT_EQ(dataModule->CancelWithConfirm(*ds), -1);
    EXPECT_EQ(ds->state(), State::Edit);
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
    EXPECT_EQ(dataModule->CancelWithConfirm(*ds), 1);
    EXPECT_EQ(ds->state(), State::Browse);
    EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("个"));
    EXPECT_EQ(dialogs.shown().first().icon, ui::DialogService::Icon::None);
}

TEST_F(RecordRoutinesTest, AskSaveRecordAsksOnlyWhileARecordHoldsChanges)
{
    for (bool cached : {false, true}) {
        dialogs.reset();
        auto ds = units(cached);
        EXPECT_EQ(dataModule->AskSaveRecord(*ds), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty());

        // An edit that changed nothing (a value set back to what it was) asks nothing.
        ds->edit();
        ds->setValue(u"NAME", QStringLiteral("改"));
        ds->setValue(u"NAME", QStringLiteral("个"));
        EXPECT_EQ(dataModule->AskSaveRecord(*ds), 0) << cached;
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(ds->state(), State::Browse);

        ds->edit();
        ds->setValue(u"NAME", QStringLiteral("改"));
        dialogs.expectMessage(Button::Yes, QStringLiteral("该记录没有保存，是否保存？"), QStringLiteral("保存提示"));
        EXPECT_EQ(dataModule->AskSaveRecord(*ds), 6) << cached;
        EXPECT_EQ(ds->state(), State::Edit);

        dialogs.expectMessage(Button::No, QStringLiteral("该记录没有保存，是否保存？"));
        EXPECT_EQ(dataModule->AskSaveRecord(*ds), 7) << cached;
        EXPECT_EQ(ds->state(), State::Browse);
        EXPECT_FALSE(ds->hasPendingUpdates());
        EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("个"));
    }
}

TEST_F(RecordRoutinesTest, OpenSQLOpensInTheReadTransactionWithItsParameters)
{
    auto ds = dataModule->OpenSQL(QStringLiteral("select NAME from BAS_UNIT where UNITID=:ID"), {{QStringLiteral("ID"), 2}});
    ASSERT_TRUE(ds->isActive());
    EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("箱"));
    EXPECT_EQ(&ds->transaction(), &dataModule->trRead());
    EXPECT_THROW(dataModule->OpenSQL(*ds, QStringLiteral("select nothing from nowhere")), db::DbError);
}

TEST_F(RecordRoutinesTest, BlobFieldsAreClearedAndLoadedFromAFile)
{
    execAccountSet(QStringLiteral("insert into BAS_BGPIC (PICID, NAME, PIC) values (1, 'a', 'xyz')"));
    auto ds = std::make_unique<db::DataSet>(dataModule->dbDemo());
    ds->setSelectSql(QStringLiteral("select PICID, NAME, PIC from BAS_BGPIC"));
    dataModule->PrepareUpdateSQL(QStringLiteral("PICID"), QStringLiteral("BAS_BGPIC"), *ds);

    EXPECT_EQ(dataModule->ClearBlobField(*ds, QStringLiteral("PIC")), 1);
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select PIC from BAS_BGPIC")).isNull());

    const QString file = programFile(QStringLiteral("picture.jpg"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("\xFF\xD8\xFF\x00picture", 11));
    }
    dialogs.expectOpenFile(QString()).expectOpenFile(file);
    EXPECT_EQ(dataModule->LoadBlobFromFile(*ds, QStringLiteral("PIC"), 1), 0);
    EXPECT_EQ(dataModule->LoadBlobFromFile(*ds, QStringLiteral("PIC"), 1), 1);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select PIC from BAS_BGPIC")).toByteArray(), QByteArray("\xFF\xD8\xFF\x00picture", 11));
    EXPECT_TRUE(dialogs.shown().first().filter.startsWith(QStringLiteral("JPEG Image File (*.jpg)|*.jpg")));
}
