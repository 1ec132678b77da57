/*
 * Tests how MailModuleState starts and stops on the fixture's program folder. Start restores
 * "User.ini" from "User.bak" when needed, backs it up and limits both files to their owner; it
 * sets the folder paths and cache folder and loads the address book. Stop saves the mailboxes,
 * address book and ini files and closes every window of the library. Each test starts the module
 * through the fixture, and Stop also runs at teardown.
 */
#include "mail/client/MailModuleState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "MailClientFixture.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

QFile::Permissions modeOf(const QString &path)
{
    // The User bits are cleared because they reflect the current user's access rather than the
    // file's mode, which leaves the owner, group and other bits to compare.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

class MailModuleStateTest : public MailClientFixture
{
};

// At start a good "User.ini" is backed up, an empty or missing one comes back
// from "User.bak", and both are readable by their owner only.
TEST_F(MailModuleStateTest, StartKeepsTheAccountsThroughTheBackup)
{
    const QByteArray good = "[Work]\r\nEmailAddress=a@b.com\r\n";
    const QByteArray older = "[Home]\r\nEmailAddress=h@b.com\r\n";
    struct Case
    {
        const char *name;
        QByteArray ini, bak; // null: missing
        QStringList accounts;
        QByteArray iniAfter, bakAfter;
    } cases[] = {
        {"empty ini", "", good, {"Work"}, good, good},
        {"missing ini", QByteArray(), good, {"Work"}, good, good},
        {"good ini", good, older, {"Work"}, good, good},
        {"both missing", QByteArray(), QByteArray(), {}, "<missing>", "<missing>"},
    };
    const QString ini = programFile("User.ini");
    const QString bak = programFile("User.bak");
    // Both files are removed first, and the module is stopped at the end of each pass, so the
    // cases do not affect one another.
    for (const Case &c : cases) {
        QFile::remove(ini);
        QFile::remove(bak);
        if (!c.ini.isNull())
            writeFile(ini, c.ini);
        if (!c.bak.isNull())
            writeFile(bak, c.bak);
        MailModuleState &state = startModule();
        EXPECT_EQ(state.UserIni->sections(), c.accounts) << c.name;
        EXPECT_EQ(readFile(ini), c.iniAfter) << c.name;
        EXPECT_EQ(readFile(bak), c.bakAfter) << c.name;
        for (const QString &file : {ini, bak}) {
            if (QFileInfo::exists(file)) {
                // Only files that exist are checked; in the "both missing" case neither is
                // created.
                EXPECT_EQ(modeOf(file), kOwnerOnly) << c.name << " " << file.toStdString();
            }
        }
        MailModuleState::Stop();
        EXPECT_EQ(MailModuleState::instance(), nullptr);
    }
}

TEST_F(MailModuleStateTest, StartSetsTheFoldersAndLoadsTheAddressBook)
{
    writeFile(programFile("Address.txt"), win::Gbk::fromUnicode(u"张三\t\t\tzs@b.com\t\r\n"));
    MailModuleState &state = startModule();
    EXPECT_EQ(state.ProgramFolder, programFolder() + "/");
    EXPECT_EQ(state.MailFolder, programFolder() + "/Mail");
    EXPECT_EQ(state.MailRoot, programFolder() + "/Mail/");
    ASSERT_FALSE(state.CacheFolder.isEmpty());
    EXPECT_TRUE(state.CacheFolder.endsWith("/velloq/"));
    // The cache folder is readable, writable and searchable by its owner only.
    EXPECT_EQ(modeOf(state.CacheFolder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(state.AddressBook->count(), 1);
    EXPECT_EQ(state.AddressBook->NameOfAddress("ZS@b.com"), "张三");
    EXPECT_FALSE(QFileInfo::exists(state.MailFolder)); // no folder is made at start
}

// DestroyVelloq saves what closing the mail centre saves and closes every
// window of the library, listed or not, before the state goes.
TEST_F(MailModuleStateTest, StopSavesTheStoresAndClosesTheLibrarysWindows)
{
    MailModuleState &state = startModule();
    writeFile(programFile("in.eml"), "From: x@y.com\r\nSubject: hi\r\n\r\nbody\r\n");
    ASSERT_NE(state.Boxes->GetBox("Work\\收件箱")->ImportFile(programFile("in.eml")), nullptr);
    state.AddressBook->AddRecord({"李四", "", "", "ls@b.com"});
    state.UserIni->writeString(u"Work", u"EmailAddress", "a@b.com");
    state.SysIni->writeString(u"常规", u"FontSize", "3");

    QPointer<QWidget> composeBySendMail = new QWidget;
    QPointer<QWidget> composeByRequest = new QWidget;
    state.ComposeWindows.append(composeBySendMail);
    // One window is added straight to ComposeWindows and one is registered; Stop must close both.
    state.RegisterWindow(composeByRequest);

    MailModuleState::Stop();
    // A null QPointer shows the widget was deleted.
    EXPECT_TRUE(composeBySendMail.isNull());
    EXPECT_TRUE(composeByRequest.isNull());
    EXPECT_TRUE(QFileInfo::exists(programFile("Mail/Work/收件箱/Mail.ini")));
    EXPECT_TRUE(readFile(programFile("Address.txt")).contains("ls@b.com"));
    EXPECT_EQ(win::IniFile(programFile("User.ini")).readString(u"Work", u"EmailAddress"), "a@b.com");
    EXPECT_EQ(modeOf(programFile("User.ini")), kOwnerOnly);
    EXPECT_EQ(win::IniFile(programFile("Sys.ini")).readString(u"常规", u"FontSize"), "3");
}
