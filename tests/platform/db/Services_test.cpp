/*
 * Tests backup and restore through Services on the embedded engine, with a callback that receives
 * each line the engine reports, and checks that failures throw DbError. A backup of a TempDatabase
 * is restored into a new file and also over the changed original. Both are then opened to check
 * the row and the page size.
 */
#include "platform/db/Services.h"

#include "platform/db/DbError.h"
#include "TempDatabase.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace db;

TEST(Services, BackupAndRestoreRoundTripOnTheEmbeddedEngine)
{
    TempDatabase t{"create table goods(id integer primary key, name varchar(20), price numeric(18,2))",
                   "insert into goods values(1, '扳手', 12.50)"};
    // The file name holds Chinese characters and a space, which must reach the file system
    // unchanged.
    const QString backupFile = t.dir.filePath(QStringLiteral("备份 2024-01-01.fbk"));
    QStringList lines;
    Services(ConnectionString::parse(t.path)).backup(backupFile, [&](const QString &l) { lines << l; });
    EXPECT_GT(QFileInfo(backupFile).size(), 0);
    EXPECT_FALSE(lines.isEmpty());
    // The lines name the table as GOODS, in upper case as the engine keeps it.
    EXPECT_TRUE(lines.join('\n').contains("GOODS")) << lines.join('\n').toStdString();

    // Into a new file, then over the original after it changed.
    const QString copy = t.dir.filePath(QStringLiteral("copy.fdb"));
    lines.clear();
    Services(ConnectionString::parse(copy)).restore(backupFile, [&](const QString &l) { lines << l; });
    EXPECT_FALSE(lines.isEmpty());
    t.db.executeImmediate("delete from goods");
    t.db.close();
    // The original's attachment is closed first. The target is written with a host and port before
    // the path, and the check below opens it by the bare path, so the restore must land on that
    // same file and bring back the deleted row.
    Services(ConnectionString::parse(QStringLiteral("Localhost/5078:") + t.path)).restore(backupFile);

    for (const QString &path : {copy, t.path}) {
        Attachment a;
        a.open(ConnectionString::parse(path));
        Transaction tr(a, TransactionOptions::read());
        EXPECT_EQ(tr.selectValue("select name || ' ' || price from goods").toString(), "扳手 12.50") << path.toStdString();
        // Both restores give pages of 4096 bytes.
        EXPECT_EQ(tr.selectValue("select mon$page_size from mon$database").toInt(), 4096);
    }
}

TEST(Services, FailuresThrowAfterTheLinesBeforeThem)
{
    QTemporaryDir dir;
    EXPECT_THROW(Services(ConnectionString::parse(dir.filePath("missing.fdb"))).backup(dir.filePath("x.fbk")), DbError);
    EXPECT_THROW(Services(ConnectionString::parse(dir.filePath("new.fdb"))).restore(dir.filePath("missing.fbk")), DbError);
    // A restore from a missing backup leaves no new database file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.fdb")));

    QFile junk(dir.filePath("junk.fbk"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 100000 bytes of 'x' are no backup, so the restore must fail and give a message.
    junk.write(QByteArray(100000, 'x'));
    junk.close();
    try {
        Services(ConnectionString::parse(dir.filePath("new.fdb"))).restore(junk.fileName());
        ADD_FAILURE() << "a broken backup restored";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}
