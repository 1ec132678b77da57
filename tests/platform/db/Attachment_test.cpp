#include "platform/db/Attachment.h"

#include "platform/db/Statement.h"
#include "TempDatabase.h"
#include "support/HelperProcess.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>

#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace db;

TEST(Attachment, CreatesAGbkDatabaseAndReattaches)
{
    TempDatabase t{"create table t(s varchar(10))"};
    {
        Transaction tr(t.db);
        EXPECT_EQ(tr.selectValue("select rdb$character_set_name from rdb$database").toString().trimmed(), "GBK");
        EXPECT_EQ(tr.selectValue("select mon$sql_dialect from mon$database").toInt(), 3);
        tr.execute("insert into t values(?)", {QStringLiteral("汉字")});
        tr.commit();
    }
    t.db.close();
    EXPECT_FALSE(t.db.isOpen());
    t.db.open(ConnectionString::parse(QStringLiteral("LocalHost/5078:") + t.path));
    Transaction tr(t.db);
    EXPECT_EQ(tr.selectValue("select s from t").toString(), "汉字");
}

TEST(Attachment, OpeningAMissingDatabaseThrows)
{
    Attachment a;
    EXPECT_THROW(a.open(ConnectionString::parse("/nonexistent/folder/x.fdb")), DbError);
    EXPECT_FALSE(a.isOpen());
}

TEST(Attachment, CloseEndsOpenTransactionsAndStatementsPrepareAgainAfterReopen)
{
    TempDatabase t{"create table t(n integer)"};
    Transaction tr(t.db);
    Statement ins(tr, "insert into t values(?)");
    ins.bindAll(1).execute();
    Statement q(tr, "select n from t");
    q.execute();
    t.db.close(); // rolls back: the insert is gone
    EXPECT_FALSE(tr.isActive());
    EXPECT_THROW(ins.bindAll(2).execute(), DbError);

    t.db.open(ConnectionString::parse(t.path));
    ins.bindAll(3).execute();
    tr.commit();
    EXPECT_EQ(tr.selectValue("select sum(n) from t").toInt(), 3);
}

TEST(Attachment, ALostConnectionIsReportedOnceAndEveryCallThenFails)
{
    TempDatabase t{"create table t(n integer)"};
    Attachment victim;
    victim.open(ConnectionString::parse(t.path));
    QList<DbError> lost;
    QObject::connect(&victim, &Attachment::connectionLost, [&](const DbError &e) { lost.append(e); });
    Transaction tr(victim);
    const int id = tr.selectValue("select current_connection from rdb$database").toInt();

    // Another attachment shuts this one down, as a server going away would.
    t.db.executeImmediate(QStringLiteral("delete from mon$attachments where mon$attachment_id = %1").arg(id));

    try {
        (void)tr.selectValue("select count(*) from t");
        ADD_FAILURE() << "the dead attachment still answered";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLostConnection()) << e.what();
    }
    EXPECT_THROW((void)tr.selectValue("select count(*) from t"), DbError);
    EXPECT_TRUE(victim.isConnectionLost());
    EXPECT_EQ(lost.count(), 0); // queued: arrives once the failed call has unwound
    QCoreApplication::processEvents();
    ASSERT_EQ(lost.count(), 1);
    EXPECT_TRUE(lost.at(0).isLostConnection());
    victim.close(); // releases what is left without the server
    QCoreApplication::processEvents();
    EXPECT_EQ(lost.count(), 1);
}

// The client library catches SIGTERM to close the databases; the process must
// still end on it, or a logout or "kill" would leave it running without them.
TEST(Attachment, DISABLED_TerminatedWithAnOpenDatabase)
{
    if (qEnvironmentVariable("TARVO_SIGNAL_HELPER") != QLatin1String("1"))
        return;
    TempDatabase t{"create table t(n integer)"};
    Transaction tr(t.db);
    tr.execute("insert into t values(1)");
    std::raise(SIGTERM);
    QThread::sleep(120);
    std::exit(7); // still alive: the signal was swallowed
}

TEST(Attachment, SigtermEndsTheProcessAfterTheDatabasesAreClosed)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("TARVO_SIGNAL_HELPER"), QStringLiteral("1"));
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    const int result = testsupport::runHelperTest(QStringLiteral("Attachment.DISABLED_TerminatedWithAnOpenDatabase"), env,
                                                  90000, &output);
    EXPECT_NE(result, 7) << output.toStdString();
    EXPECT_EQ(result, -1) << output.toStdString(); // ended by the signal
    // Well before the helper's own sleep ends: the signal, not a timeout, ended it.
    EXPECT_LT(clock.elapsed(), 75000);
}
