// The start-up road against the Firebird server that the test run starts on
// port 5078 (scripts/test-servers): the list of account sets through the
// parameter "S", the account set through the server named in its row. The
// program always names port 5078, so the test is skipped when the run's
// server had to take another port.
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "app/support/AppFixture.h"
#include "support/FirebirdTestServer.h"

class FirebirdServerRoadTest : public apptest::AppFixture
{
};

TEST_F(FirebirdServerRoadTest, TheParameterSReachesTheServerOnThisComputer)
{
    if (const std::string why = testsupport::whyNoTestServerOnTheProgramsPort(); !why.empty())
        GTEST_SKIP() << why;
    execList(QStringLiteral("update TBL_ZD set SERVERNAME=?, DATAPATH=?"), {QStringLiteral("127.0.0.1"), accountSetFile()});
    // The server opens the files itself; an embedded connection of this
    // process would keep them locked.
    releaseOwnConnections();

    driver->on(QStringLiteral("frm_ZDManager"), chooseAccountSet())
        .on(QStringLiteral("frm_Base0011"), logIn(QStringLiteral("系统管理员"), QString()));
    ASSERT_TRUE(AppStartup::DataModuleCreate(QStringLiteral("s")));

    EXPECT_FALSE(dataModule->zdData().connectionString().isEmbedded());
    EXPECT_EQ(dataModule->zdData().connectionString().text(),
              QStringLiteral("127.0.0.1/5078:") + listFile());
    EXPECT_FALSE(dataModule->dbDemo().connectionString().isEmbedded());
    EXPECT_EQ(appContext().logInfo().ServerName, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(mainWindow->statusPanel(0), QStringLiteral("账套名称:默认账套"));
    EXPECT_EQ(mainWindow->statusPanel(1), QStringLiteral("操作员:系统管理员"));
    dataModule->WriteOpLog(QStringLiteral("窗口"), QStringLiteral("进入"));
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select count(*) from SYSLOGMARK")).toInt(), 1);
}
