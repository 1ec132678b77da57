// The suite against a real Firebird server, started by
// scripts/test-servers/firebird (scripts/run-tests starts the shared one
// before the tests, on the port testsupport::firebirdTestPort() reads).
// Tests of the shared server are skipped when it does not answer; the
// lost-connection test starts and stops a server of its own on another port.

#include "platform/db/Attachment.h"
#include "platform/db/DbError.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include "support/FirebirdTestServer.h"

using namespace db;

namespace {

bool answers(int port)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return s.waitForConnected(2000);
}

// The script on a port of its own (0: the run's server, on the port of
// TARVO_TEST_FIREBIRD_PORT as environment gives it).
int runScript(const QString &action, const QString &buildDir, int port,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setProcessEnvironment(environment);
    QStringList arguments{action, buildDir};
    if (port != 0)
        arguments << QString::number(port);
    p.start(QStringLiteral(TARVO_SOURCE_DIR "/scripts/test-servers/firebird"), arguments);
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The shared server's database or alias.
ConnectionString shared(const QString &database)
{
    return ConnectionString::make(QStringLiteral("127.0.0.1"), database, testsupport::firebirdTestPort());
}

#define REQUIRE_SHARED_SERVER()                                                                              \
    if (!testsupport::firebirdTestServerAnswers())                                                           \
    GTEST_SKIP() << "no Firebird server on port " << testsupport::firebirdTestPort()                         \
                 << ": scripts/test-servers/firebird start <build-dir>"

} // namespace

TEST(FirebirdServer, ConnectsThroughAHostNameAndAnAlias)
{
    REQUIRE_SHARED_SERVER();
    Attachment a;
    a.open(shared(QStringLiteral("fbtest")));
    EXPECT_FALSE(a.connectionString().isEmbedded());
    const QString table = QStringLiteral("SRV_%1").arg(QRandomGenerator::global()->bounded(1000000));
    a.executeImmediate(QStringLiteral("recreate table %1(id integer primary key, name varchar(20))").arg(table));
    {
        Transaction tr(a);
        EXPECT_EQ(tr.selectValue("select rdb$character_set_name from rdb$database").toString().trimmed(), "GBK");
        tr.execute(QStringLiteral("insert into %1 values(?, ?)").arg(table), {1, QStringLiteral("扳手 O'Neil")});
        EXPECT_EQ(tr.selectValue(QStringLiteral("select name from %1").arg(table)).toString(), "扳手 O'Neil");
        try {
            tr.execute(QStringLiteral("insert into %1 values(1, 'again')").arg(table));
            ADD_FAILURE() << "duplicate key accepted";
        } catch (const DbError &e) {
            EXPECT_EQ(e.sqlCode(), -803);
        }
        tr.commit();
    }
    a.executeImmediate(QStringLiteral("drop table %1").arg(table));
}

TEST(FirebirdServer, RefusesAWrongPassword)
{
    REQUIRE_SHARED_SERVER();
    Credentials wrong;
    wrong.password = QStringLiteral("not the password");
    Attachment a;
    EXPECT_THROW(a.open(shared(QStringLiteral("fbtest")), wrong), DbError);
}

TEST(FirebirdServer, BacksUpAndRestoresThroughTheServersServices)
{
    REQUIRE_SHARED_SERVER();
    QTemporaryDir dir; // the server runs on this machine, so it writes here
    // A database of this test's own: other tests change the shared one's
    // tables meanwhile, which a backup must not meet half-dropped.
    const ConnectionString source = shared(dir.filePath("source.fdb"));
    {
        Attachment s;
        s.create(source);
        s.executeImmediate(QStringLiteral("create table KEPT(id integer)"));
    }
    const QString backup = dir.filePath(QStringLiteral("source.fbk"));
    QStringList lines;
    Services(source).backup(backup, [&](const QString &l) { lines << l; });
    EXPECT_GT(QFileInfo(backup).size(), 0);
    EXPECT_FALSE(lines.isEmpty());
    const ConnectionString copy = shared(dir.filePath("copy.fdb"));
    Services(copy).restore(backup);
    Attachment a;
    a.open(copy);
    Transaction tr(a, TransactionOptions::read());
    EXPECT_EQ(tr.selectValue("select mon$page_size from mon$database").toInt(), 4096);
    EXPECT_EQ(tr.selectValue("select count(*) from rdb$relations where rdb$relation_name = 'KEPT'").toInt(), 1);
}

TEST(FirebirdServer, TheListAliasIsTheProgramFoldersDatabase)
{
    REQUIRE_SHARED_SERVER();
    if (!QFileInfo::exists(QStringLiteral(TARVO_PROGRAM_DIR "/Data/zdset.fdb")))
        GTEST_SKIP() << "Data/zdset.fdb has not been built";
    Attachment a;
    a.open(shared(QStringLiteral("xddata")));
    Transaction tr(a, TransactionOptions::read());
    EXPECT_TRUE(tr.selectValue("select mon$database_name from mon$database").toString().endsWith("Data/zdset.fdb"));
}

// A machine that runs the tests exposes no database with the default
// password: a server the script starts takes connections on the loopback
// interface only.
TEST(FirebirdServer, ListensOnTheLoopbackInterfaceOnly)
{
    QHostAddress outside;
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address;
    if (outside.isNull())
        GTEST_SKIP() << "this machine has no address besides the loopback";
    QTemporaryDir build;
    const int port = freePort();
    ASSERT_EQ(runScript(QStringLiteral("start"), build.path(), port), 0);
    EXPECT_TRUE(answers(port));
    QTcpSocket s;
    s.connectToHost(outside, quint16(port));
    EXPECT_FALSE(s.waitForConnected(2000)) << outside.toString().toStdString();
    ASSERT_EQ(runScript(QStringLiteral("stop"), build.path(), port), 0);
}

TEST(FirebirdServer, AServerThatStopsIsReportedAsALostConnection)
{
    QTemporaryDir build;
    const int port = freePort();
    ASSERT_EQ(runScript(QStringLiteral("start"), build.path(), port), 0);
    ASSERT_EQ(runScript(QStringLiteral("start"), build.path(), port), 0); // already running: fine
    Attachment a;
    QList<DbError> lost;
    QObject::connect(&a, &Attachment::connectionLost, [&](const DbError &e) { lost << e; });
    a.open(ConnectionString::parse(QStringLiteral("127.0.0.1/%1:fbtest").arg(port)));
    Transaction tr(a);
    EXPECT_EQ(tr.selectValue("select 1 from rdb$database").toInt(), 1);

    ASSERT_EQ(runScript(QStringLiteral("stop"), build.path(), port), 0);
    EXPECT_FALSE(answers(port));
    try {
        (void)tr.selectValue("select 2 from rdb$database");
        ADD_FAILURE() << "a stopped server answered";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLostConnection()) << e.what();
    }
    EXPECT_THROW((void)tr.selectValue("select 3 from rdb$database"), DbError);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(lost.size(), 1);
    a.close();
}

// The script stops only the server of its own build folder: another
// folder's server on the port is left alone (and ours does not start there),
// a pid file naming another program kills nothing, and the run's server left
// by an earlier run on another port is stopped before the new one starts.
TEST(FirebirdServer, TheScriptStopsOnlyItsOwnFoldersServer)
{
    QTemporaryDir mine, other;
    const int port = freePort();
    ASSERT_EQ(runScript(QStringLiteral("start"), other.path(), port), 0);
    EXPECT_EQ(runScript(QStringLiteral("start"), mine.path(), port), 3);
    EXPECT_EQ(runScript(QStringLiteral("stop"), mine.path(), port), 0);
    EXPECT_TRUE(answers(port));
    ASSERT_EQ(runScript(QStringLiteral("stop"), other.path(), port), 0);
    EXPECT_FALSE(answers(port));

    QProcess bystander;
    bystander.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(bystander.waitForStarted());
    ASSERT_TRUE(QDir(mine.path()).mkpath(QStringLiteral("fbserver")));
    QFile pid(mine.filePath(QStringLiteral("fbserver/pid")));
    ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
    pid.write(QByteArray::number(bystander.processId()) + '\n');
    pid.close();
    EXPECT_EQ(runScript(QStringLiteral("stop"), mine.path(), 0), 0);
    EXPECT_EQ(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const int first = freePort();
    environment.insert(QStringLiteral("TARVO_TEST_FIREBIRD_PORT"), QString::number(first));
    ASSERT_EQ(runScript(QStringLiteral("start"), mine.path(), 0, environment), 0);
    EXPECT_TRUE(answers(first));
    int second = freePort();
    while (second == first)
        second = freePort();
    environment.insert(QStringLiteral("TARVO_TEST_FIREBIRD_PORT"), QString::number(second));
    ASSERT_EQ(runScript(QStringLiteral("start"), mine.path(), 0, environment), 0);
    EXPECT_TRUE(answers(second));
    EXPECT_FALSE(answers(first));
    EXPECT_EQ(runScript(QStringLiteral("stop"), mine.path(), 0, environment), 0);
    EXPECT_FALSE(answers(second));
}
