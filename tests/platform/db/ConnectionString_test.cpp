/*
 * Tests how ConnectionString splits a database location into host and file, and which target it
 * gives the client library and the service manager. A localhost host in any case, no host, or a
 * drive path means the embedded engine. Other hosts get port 5078 when none is given. The xddata
 * alias and relative paths resolve inside the program folder.
 */
#include "platform/db/ConnectionString.h"

#include "platform/win/ProgramFolder.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using db::ConnectionString;

TEST(ConnectionString, LocalhostInAnyCaseMeansTheEmbeddedEngine)
{
    for (const char *text : {"Localhost/5078:xddata", "LOCALHOST/5078:/data/a.fdb", "localhost:/x.fdb", "/tmp/a.fdb"}) {
        const auto c = ConnectionString::parse(QString::fromLatin1(text));
        EXPECT_TRUE(c.isEmbedded()) << text;
        EXPECT_EQ(c.serviceManager(), "service_mgr") << text;
    }
    // The alias is matched in any case and maps to Data/zdset.fdb.
    EXPECT_TRUE(ConnectionString::parse("Localhost/5078:XDDATA").clientTarget().endsWith("Data/zdset.fdb"));
    EXPECT_EQ(ConnectionString::parse("localhost/5078:/data/a.fdb").clientTarget(), "/data/a.fdb");
}

TEST(ConnectionString, OtherHostsGoToTheServerAtItsPort)
{
    const auto c = ConnectionString::parse("shop-pc/5078:xddata");
    EXPECT_FALSE(c.isEmbedded());
    EXPECT_EQ(c.server(), "shop-pc");
    EXPECT_EQ(c.clientTarget(), "shop-pc/5078:xddata");
    EXPECT_EQ(c.serviceManager(), "shop-pc/5078:service_mgr");
    // A host given with only a colon gets the default port added.
    EXPECT_EQ(ConnectionString::parse("10.0.0.5:D:\\xd\\A01.fdb").clientTarget(), "10.0.0.5/5078:D:\\xd\\A01.fdb");
    EXPECT_EQ(ConnectionString::make("Srv", "D:\\xd\\A01.fdb").text(), "Srv/5078:D:\\xd\\A01.fdb");
    EXPECT_TRUE(ConnectionString::parse("C:\\xd\\A01.fdb").isEmbedded());
}

TEST(ConnectionString, TheListAliasAndRelativePathsLieInTheProgramFolder)
{
    const QString saved = win::ProgramFolder::path();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data");
    // The program folder is pointed at a temporary folder, then restored at the end because other
    // tests read it.
    win::ProgramFolder::setPath(dir.path());
    EXPECT_EQ(ConnectionString::parse("localhost/5078:xddata").clientTarget(), dir.filePath("data/zdset.fdb"));
    EXPECT_EQ(ConnectionString::parse("Localhost/5078:Data\\A01.fdb").clientTarget(), dir.filePath("data/A01.fdb"));
    win::ProgramFolder::setPath(saved);
}
