/*
 * Tests the backup and restore of the open account set through Tfrm_Back. The fixture's backUp and
 * restore helpers script the file dialog and the closing message, then run BackupAccountSet or
 * RestoreAccountSet on a fresh window and keep its log text. A marker row in BAS_DATALIB shows
 * which state of the database is live: it is added or deleted around a backup and counted after
 * each restore. The cases cover restoring into another account set, corrupt backups, a second open
 * connection, the main-menu road, the order of file dialog and window, a cancelled file dialog and
 * a server-hosted account set.
 */
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <cstdio>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/zdadmin/Tfrm_Back.h"
#include "app/support/AppFixture.h"
#include "platform/db/Attachment.h"
#include "support/FirebirdTestServer.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;

namespace {

// Counts the marker rows: 1 where the state with the marker is live, 0 where it is not.
const QString Marker = QStringLiteral("select count(*) from BAS_DATALIB where NAME='备份标记'");

} // namespace

class Tfrm_BackTest : public apptest::AppFixture
{
protected:
    // Inserts the marker with the fixed ID 9001, which the tests delete by that ID.
    void addMarker()
    {
        dataModule->RunSQL(QStringLiteral("insert into BAS_DATALIB(ID, KIND, NAME) values(9001, 20, '备份标记')"));
    }
    int markers() { return dataModule->SelectValue(Marker).toInt(); }

    // Backs the open account set up into file; true on success. The message
    // shown afterwards is expected to read message (any text when empty).
    bool backUp(const QString &file, const QString &message = QStringLiteral("数据备份成功!"))
    {
        // Scripted in order: the save dialog returns file, then the final message must read
        // message.
        dialogs.expectSaveFile(file).expectMessage(Button::Ok, message);
        Tfrm_Back window(nullptr, 0);
        const bool ok = window.BackupAccountSet();
        // The log is read after the run, while the window still exists.
        lastLog = window.findChild<QPlainTextEdit *>(QStringLiteral("memoLog"))->toPlainText();
        return ok;
    }
    bool restore(const QString &file, const QString &message = QStringLiteral("数据恢复成功!"))
    {
        // Same as backUp for the restore: the open dialog returns file, then the message is
        // checked.
        dialogs.expectOpenFile(file).expectMessage(Button::Ok, message);
        Tfrm_Back window(nullptr, 0);
        const bool ok = window.RestoreAccountSet();
        lastLog = window.findChild<QPlainTextEdit *>(QStringLiteral("memoLog"))->toPlainText();
        return ok;
    }

    QString lastLog;
};

TEST_F(Tfrm_BackTest, ABackupRestoredIntoAnotherAccountSetGivesTheSameRows)
{
    // A byte copy of the account set, taken before the marker exists, so it holds no marker.
    const QString other = programFile(QStringLiteral("Data/other.fdb"));
    ASSERT_TRUE(QFile::copy(accountSetFile(), other));
    ASSERT_TRUE(startAndLogIn());
    addMarker();

    const QString backup = programFile(QStringLiteral("DataBack/001.fbk"));
    ASSERT_TRUE(backUp(backup));
    // The save dialog is offered DataBack, then the account-set code 001, then today's date.
    EXPECT_EQ(QDir::cleanPath(dialogs.shown().first().initialPath),
              programFile(QStringLiteral("DataBack/001") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_TRUE(QFileInfo(backup).size() > 0);
    EXPECT_FALSE(lastLog.isEmpty());

    // Switches the live connection to the copy through the server on port 5078, and gives it the
    // code 002.
    dataModule->connectAccountSet(db::ConnectionString::parse(QStringLiteral("Localhost/5078:") + other));
    appContext().logInfo().ZdCode = QStringLiteral("002");
    EXPECT_EQ(markers(), 0);
    // The backup carries the marker into the copy, and the copy's single operator row is still
    // there.
    ASSERT_TRUE(restore(backup));
    ASSERT_TRUE(dataModule->isAccountSetOpen());
    EXPECT_EQ(markers(), 1);
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select count(*) from BAS_OPTER")).toInt(), 1);
    EXPECT_FALSE(lastLog.isEmpty());
    // A finished restore leaves neither the ".restoring" file nor the ".old" file beside the
    // database.
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".restoring")));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".old")));
}

TEST_F(Tfrm_BackTest, AFailedRestoreLeavesTheLiveAccountSetWorking)
{
    // The embedded engine asks for the next volume of a truncated backup on
    // standard input; a test never waits for a keyboard.
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    ASSERT_TRUE(startAndLogIn());
    addMarker();
    const QString good = programFile(QStringLiteral("DataBack/good.fbk"));
    ASSERT_TRUE(backUp(good));
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The whole good backup, from which the truncated case takes the first half.
    const QByteArray whole = source.readAll();
    dialogs.reset();

    // Two broken backups: 40000 bytes of 'x', and the good backup cut in half.
    const QList<std::pair<const char *, QByteArray>> corrupt = {
        {"garbage", QByteArray(40000, 'x')},
        {"truncated", whole.left(whole.size() / 2)},
    };
    for (const auto &[name, bytes] : corrupt) {
        SCOPED_TRACE(name);
        const QString file = programFile(QStringLiteral("DataBack/%1.fbk").arg(QLatin1String(name)));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The restore fails with exactly one message, of any text but the success one. The live
        // account set stays open with its marker, and no ".restoring" file is left.
        EXPECT_FALSE(restore(file, QString()));
        ASSERT_EQ(dialogs.messageTexts().size(), 1);
        EXPECT_NE(dialogs.messageTexts().first(), QStringLiteral("数据恢复成功!"));
        dialogs.reset();
        ASSERT_TRUE(dataModule->isAccountSetOpen());
        EXPECT_EQ(markers(), 1);
        EXPECT_FALSE(QFileInfo::exists(accountSetFile() + QStringLiteral(".restoring")));
    }

    // Another connection to the account set would keep writing into the
    // replaced file: the restore is refused while it is open.
    dataModule->RunSQL(QStringLiteral("delete from BAS_DATALIB where ID=9001"));
    {
        db::Attachment other;
        // A second attachment to the same database stays open until the end of this scope.
        other.open(dataModule->dbDemo().connectionString(), dataModule->credentials());
        // Refused while the other connection is open: the message names the set as in use and the
        // marker stays at 0.
        EXPECT_FALSE(restore(good, QString()));
        ASSERT_EQ(dialogs.messageTexts().size(), 1);
        EXPECT_TRUE(dialogs.messageTexts().first().contains(QStringLiteral("账套正在被其他用户使用")))
            << dialogs.messageTexts().first().toStdString();
        dialogs.reset();
        ASSERT_TRUE(dataModule->isAccountSetOpen());
        EXPECT_EQ(markers(), 0);
        EXPECT_FALSE(QFileInfo::exists(accountSetFile() + QStringLiteral(".restoring")));
    }
    // With the other attachment closed, the same backup restores and brings the marker back.
    EXPECT_TRUE(restore(good));
    EXPECT_EQ(markers(), 1);
}

TEST_F(Tfrm_BackTest, TheMainMenuBacksUpAndRestoresThroughTheWindow)
{
    ASSERT_TRUE(startAndLogIn());
    // The window stays modal while the service runs: it is watched, not
    // driven step by step.
    driver.reset();
    addMarker();
    const QString backup = programFile(QStringLiteral("DataBack/menu.fbk"));
    dialogs.expectSaveFile(backup).expectMessage(Button::Ok, QStringLiteral("数据备份成功!"));
    QString caption;
    // Records the caption of the modal Tfrm_Back the menu action opens.
    testsupport::onModal<Tfrm_Back>([&](Tfrm_Back *d) { caption = d->windowTitle(); });
    mainWindow->mainMenu()->action(QStringLiteral("数据备份"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("数据备份"));
    ASSERT_TRUE(QFileInfo::exists(backup));

    dataModule->RunSQL(QStringLiteral("delete from BAS_DATALIB where ID=9001"));
    // The restore's script in order: a prompt answered with empty text, Yes to the question before
    // the restore, the backup file, then the success message.
    dialogs.expectPrompt(QString())
        .expectMessage(Button::Yes, QStringLiteral("恢复数据之前将关闭所有子窗体，是否继续？"))
        .expectOpenFile(backup)
        .expectMessage(Button::Ok, QStringLiteral("数据恢复成功!"));
    testsupport::onModal<Tfrm_Back>([&](Tfrm_Back *d) { caption = d->windowTitle(); });
    mainWindow->mainMenu()->action(QStringLiteral("数据恢复"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("数据恢复"));
    EXPECT_EQ(markers(), 1);
}

// The file comes first: no empty window stands behind the file dialog.
TEST_F(Tfrm_BackTest, TheBackupAsksForTheFileBeforeItsWindowShows)
{
    ASSERT_TRUE(startAndLogIn());
    // A ScriptedDialogs that, when asked for the save file, notes whether a visible Tfrm_Back
    // already exists, then answers as scripted.
    struct Watching : testsupport::ScriptedDialogs
    {
        QString saveFileName(QWidget *parent, const QString &caption, const QString &filter, const QString &initialPath,
                             const QString &defaultSuffix, int *filterIndex) override
        {
            for (QWidget *w : QApplication::topLevelWidgets())
                windowShown = windowShown || (qobject_cast<Tfrm_Back *>(w) && w->isVisible());
            return ScriptedDialogs::saveFileName(parent, caption, filter, initialPath, defaultSuffix, filterIndex);
        }
        bool windowShown = false;
    } watching;
    // The watching service replaces the fixture's for this call and is put back before the checks.
    ui::DialogService *previous = ui::setDialogService(&watching);
    const QString backup = programFile(QStringLiteral("DataBack/first.fbk"));
    watching.expectSaveFile(backup).expectMessage(Button::Ok, QStringLiteral("数据备份成功!"));
    mainWindow->mainMenu()->action(QStringLiteral("数据备份"))->trigger();
    ui::setDialogService(previous);
    EXPECT_FALSE(watching.windowShown);
    EXPECT_TRUE(QFileInfo::exists(backup));
    // Both the save dialog and the success message were consumed.
    EXPECT_EQ(watching.pendingCount(), 0);
}

TEST_F(Tfrm_BackTest, ACancelledFileDialogDoesNothing)
{
    ASSERT_TRUE(startAndLogIn());
    // An empty path stands for a cancelled dialog. Neither operation runs or shows a message, and
    // the account set stays open.
    dialogs.expectSaveFile(QString());
    Tfrm_Back backup(nullptr, 0);
    EXPECT_FALSE(backup.BackupAccountSet());
    dialogs.expectOpenFile(QString());
    Tfrm_Back restore(nullptr, 0);
    EXPECT_FALSE(restore.RestoreAccountSet());
    EXPECT_EQ(dialogs.messageTexts().size(), 0);
    EXPECT_TRUE(dataModule->isAccountSetOpen());
}

// The account set on the Firebird server that the test run starts on port
// 5078: backup and restore through that server's service manager (skipped
// when the run's server had to take another port).
TEST_F(Tfrm_BackTest, FirebirdServerBacksUpAndRestoresTheAccountSet)
{
    if (const std::string why = testsupport::whyNoTestServerOnTheProgramsPort(); !why.empty())
        GTEST_SKIP() << why;
    execList(QStringLiteral("update TBL_ZD set SERVERNAME=?, DATAPATH=?"), {QStringLiteral("127.0.0.1"), accountSetFile()});
    ASSERT_TRUE(startAndLogIn());
    ASSERT_FALSE(dataModule->dbDemo().connectionString().isEmbedded());

    const QString backup = programFile(QStringLiteral("DataBack/server.fbk"));
    ASSERT_TRUE(backUp(backup));
    EXPECT_TRUE(QFileInfo(backup).size() > 0);
    // The marker is added after the backup, so the restore must take it away again.
    addMarker();
    EXPECT_EQ(markers(), 1);

    ASSERT_TRUE(restore(backup));
    ASSERT_TRUE(dataModule->isAccountSetOpen());
    EXPECT_EQ(markers(), 0);
    EXPECT_FALSE(QFileInfo::exists(accountSetFile() + QStringLiteral(".restoring")));

    QFile broken(programFile(QStringLiteral("DataBack/broken.fbk")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(40000, 'x'));
    broken.close();
    // After a marker is added again, the broken backup fails and the live database keeps that
    // marker.
    addMarker();
    EXPECT_FALSE(restore(broken.fileName(), QString()));
    ASSERT_TRUE(dataModule->isAccountSetOpen());
    EXPECT_EQ(markers(), 1);
}
