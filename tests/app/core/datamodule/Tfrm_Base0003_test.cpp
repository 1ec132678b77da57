/*
 * Exercises the data module's SQL helpers against an open account set: single-value reads, option
 * reads, scripts, key and bill-code drawing, the operation log, a lost connection, writes from a
 * worker thread and combo filling. Several tests then check that trSpeedWrite is idle again, so a
 * helper that writes has committed or rolled back before it returns. Values are passed as bound
 * parameters, and the tests with quote-bearing text confirm that this text reaches the database
 * unchanged.
 */
#include <QComboBox>
#include <QThread>

#include <optional>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/support/AppFixture.h"
#include "platform/db/DbError.h"

using apptest::AppFixture;
using Button = ui::DialogService::Button;

class DataModuleTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    }
};

TEST_F(DataModuleTest, SelectValueGivesTheFirstValueAndZeroForNullOrNoRow)
{
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select OPCODE from BAS_OPTER where OPID=?"), {1}).toString(),
              QStringLiteral("ADMIN"));
    // A NULL first value comes back as the integer 0, not as a null or an empty string.
    const db::Value null = dataModule->SelectValue(QStringLiteral("select cast(null as varchar(5)) from rdb$database"));
    EXPECT_EQ(null.type(), db::Value::Type::Int);
    EXPECT_EQ(null.toString(), QStringLiteral("0"));
    // A query that returns no row gives the same 0.
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select OPCODE from BAS_OPTER where OPID=?"), {999}).toInt(), 0);
    EXPECT_FALSE(dataModule->trSpeedWrite().isActive());
}

TEST_F(DataModuleTest, ValuesAreBoundNeverPasted)
{
    // This text holds a quote and a comment marker. Bound as a value, it matches no operator code
    // and no option name, so ReadOption falls back to "0".
    const QString hostile = QStringLiteral("x') or 1=1 --");
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select count(*) from BAS_OPTER where OPCODE=?"), {hostile}).toInt(), 0);
    EXPECT_EQ(dataModule->ReadOption(hostile), QStringLiteral("0"));
    // An existing option reads its stored value, here 1000.
    EXPECT_EQ(dataModule->ReadOption(QStringLiteral("startnum")), QStringLiteral("1000"));
}

TEST_F(DataModuleTest, RunSQLScriptRunsOnlyTheStatementsEndedBySemicolon)
{
    const QString set = QStringLiteral("update BASESYSTEMINFO set DATAVALUE='%1' where NAME='%2'");
    struct Case
    {
        QString tail;
        QString expectedMaxLog;
    } cases[] = {{QStringLiteral(""), QStringLiteral("15")}, {QStringLiteral(";"), QStringLiteral("7")}};
    // With no tail, the last statement has no semicolon and is not run, so MaxLogCount keeps the
    // 15 written before. With ";" the statement runs and gives 7.
    for (const Case &c : cases) {
        // MaxLogCount is reset to 15 on each pass, so the result shows only whether this pass's
        // last statement ran.
        dataModule->RunSQL(set.arg(QStringLiteral("15"), QStringLiteral("MaxLogCount")));
        dataModule->RunSQLScript(set.arg(QStringLiteral("5"), QStringLiteral("StartNum")) + QStringLiteral(";\n")
                                 + set.arg(QStringLiteral("1"), QStringLiteral("BackupMode")) + QStringLiteral(";\n")
                                 + set.arg(QStringLiteral("7"), QStringLiteral("MaxLogCount")) + c.tail);
        EXPECT_EQ(dataModule->ReadOption(QStringLiteral("StartNum")), QStringLiteral("5"));
        EXPECT_EQ(dataModule->ReadOption(QStringLiteral("BackupMode")), QStringLiteral("1"));
        EXPECT_EQ(dataModule->ReadOption(QStringLiteral("MaxLogCount")), c.expectedMaxLog) << c.tail.toStdString();
    }
}

TEST_F(DataModuleTest, RunSQLRollsBackAndPassesTheErrorOn)
{
    // OPID 1 already exists, so the insert fails. RunSQL must roll back and rethrow, which leaves
    // one operator and an idle write transaction.
    EXPECT_THROW(dataModule->RunSQL(QStringLiteral("insert into BAS_OPTER (OPID, OPCODE) values (?, ?)"),
                                    {1, QStringLiteral("DUP")}),
                 db::DbError);
    EXPECT_FALSE(dataModule->trSpeedWrite().isActive());
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select count(*) from BAS_OPTER")).toInt(), 1);
}

TEST_F(DataModuleTest, GetNewKeyIgnoresItsFirstArgumentAndCommitsAtOnce)
{
    // The first argument is ignored and the table name is matched regardless of case, so the
    // second call draws the next key from the same counter: first + 1.
    const int first = dataModule->GetNewKey(QStringLiteral("FIN_FUN0021"), QStringLiteral("BAS_DEPOT"));
    const int second = dataModule->GetNewKey(QStringLiteral("anything"), QStringLiteral("bas_depot"));
    EXPECT_EQ(second, first + 1);
    EXPECT_FALSE(dataModule->trSpeedWrite().isActive());
    EXPECT_GT(dataModule->GetFullBillKey(QString(), QStringLiteral("BAS_FULLBILL")), 0);
    // An unknown table throws instead of giving a key.
    EXPECT_THROW(dataModule->GetNewKey(QString(), QStringLiteral("NO_SUCH_TABLE")), db::DbError);
}

TEST_F(DataModuleTest, GetBillCodeDrawsTheNextNumberOfTheTypeAndDate)
{
    const QDateTime day(QDate(2024, 5, 24), QTime(15, 30));
    // The code is a prefix, the day's digits as yymmdd, then a four-digit counter that rises by
    // one with each call: 0001, then 0002.
    const QString first = dataModule->GetBillCode(1, 2, day);
    EXPECT_EQ(first, QStringLiteral("CD2405240001"));
    EXPECT_EQ(dataModule->GetBillCode(1, 2, day), QStringLiteral("CD2405240002"));
    EXPECT_FALSE(dataModule->trSpeedWrite().isActive());
    // An unknown bill type throws.
    EXPECT_THROW(dataModule->GetBillCode(1, 999999, day), db::DbError);
}

TEST_F(DataModuleTest, WriteOpLogBindsItsValuesAndCutsThemToTheColumns)
{
    TLogInfo &info = appContext().logInfo();
    info.OpId = 1;
    info.OpCode = QStringLiteral("ADMIN");
    info.OpName = QStringLiteral("系统管理员");
    // The quotes in the computer name and in the operation must be stored as given.
    info.ComputerName = QStringLiteral("pc-'01'");
    // The caption is 40 characters against a column that keeps 32, so it is cut to fit, not
    // rejected.
    const QString longCaption = QString(40, QChar(u'窗'));
    dataModule->WriteOpLog(longCaption, QStringLiteral("进入'); delete from SYSLOGMARK; --"), QStringLiteral("XS-001"));

    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK")).toInt(), 1);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select WINDOWNAME from SYSLOGMARK")).toString(), QString(32, QChar(u'窗')));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select OPERATION from SYSLOGMARK")).toString(),
              QStringLiteral("进入'); delete from SYSLOGMARK; --"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select COMPUTERNAME from SYSLOGMARK")).toString(), QStringLiteral("pc-'01'"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLCODE from SYSLOGMARK")).toString(), QStringLiteral("XS-001"));
    // The execution time is stored with its seconds at 0.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select extract(second from EXETIME) from SYSLOGMARK")).toInt(), 0);
}

TEST_F(DataModuleTest, AFailingWriteOpLogNeverStopsTheCaller)
{
    // With the account set closed, the log write cannot succeed; the test passes only if
    // WriteOpLog keeps that failure from reaching the caller.
    dataModule->closeAccountSet();
    dataModule->WriteOpLog(QStringLiteral("窗口"), QStringLiteral("进入"));
    SUCCEED();
}

TEST_F(DataModuleTest, ALostConnectionIsToldOnceAndEndsTheProgram)
{
    dataModule->connectCatalogue(db::ConnectionString::parse(listFile()));
    dialogs.expectMessage(Button::Ok, QStringLiteral("中断与数据库的连接，程序将强制退出!"));
    // Both connections report the same loss. Only one message is shown and the program is ended
    // once, and both connections end up closed.
    const db::DbError lost = db::DbError::make(-901, 335544741, QStringLiteral("connection lost to database"));
    Q_EMIT dataModule->dbDemo().connectionLost(lost);
    Q_EMIT dataModule->zdData().connectionLost(lost);
    EXPECT_TRUE(programEnded);
    EXPECT_FALSE(dataModule->dbDemo().isOpen());
    EXPECT_FALSE(dataModule->zdData().isOpen());
    EXPECT_EQ(dialogs.shown().size(), 1);
    // The failed call's own error shows nothing more.
    DbErrorPresenter::show(lost);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(DataModuleTest, RunSQLOwnConnectionWorksFromAWorkerThread)
{
    std::optional<QString> failure;
    // Called from a QThread; a DbError is caught there and kept, so it can be reported after the
    // thread is joined.
    QThread *worker = QThread::create([&] {
        try {
            dataModule->RunSQLOwnConnection(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where NAME=?"),
                                            {QStringLiteral("42"), QStringLiteral("StartNum")});
        } catch (const db::DbError &e) {
            failure = e.message();
        }
    });
    worker->start();
    // Waits at most 30 s, so a hang fails the test instead of blocking it.
    ASSERT_TRUE(worker->wait(30000));
    delete worker;
    EXPECT_FALSE(failure.has_value()) << failure.value_or(QString()).toStdString();
    EXPECT_EQ(dataModule->ReadOption(QStringLiteral("StartNum")), QStringLiteral("42"));
}

TEST_F(DataModuleTest, FillComboFromSQLListsTheFirstColumn)
{
    QComboBox box;
    box.addItem(QStringLiteral("old"));
    // The old item is cleared first. Only operator 1 matches the query, so one name is left.
    dataModule->FillComboFromSQL(&box, QStringLiteral("select OPNAME from BAS_OPTER where OPID<=?"), {1});
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("系统管理员"));
}
