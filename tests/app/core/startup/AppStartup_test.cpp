/*
 * Runs the start-up road through AppStartup::DataModuleCreate and OpenAccountSet with every window
 * answered by the fixture. The modal driver answers each dialog, matched by object name, with the
 * next handler queued for it by on(). The scripted dialogs check each message and prompt in order
 * and give the scripted button or text. Each test queues its answers first, sometimes after
 * breaking the connection file, the list file or an account-set path. It then checks the call's
 * result, programEnded, the log info, the main window's status panels and the dialogs shown.
 */
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QCloseEvent>
#include <QLabel>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "app/core/startup/Tfrm_Base0004.h"
#include "app/core/startup/Tfrm_ZDManager.h"
#include "app/support/AppFixture.h"
#include "platform/ui/ProgramEndQuery.h"
#include "platform/win/IniFile.h"

using apptest::AppFixture;
using Button = ui::DialogService::Button;

namespace {

// Object names that the driver's on() matches against the dialogs it answers: the account-set
// choice, the login and the connection wizard.
const QString Choice = QStringLiteral("frm_ZDManager");
const QString Login = QStringLiteral("frm_Base0011");
const QString Wizard = QStringLiteral("frm_Base0004");
// The seeded administrator's operator name, picked in the login and expected back as
// TLogInfo::OpName.
const QString Admin = QStringLiteral("系统管理员");

} // namespace

// Adds nothing: the driver, dialogs, databases, mainWindow and programEnded come from AppFixture.
class AppStartupTest : public AppFixture
{
};

namespace {

// A window of the mail library with a typed mail: its own close asks, and
// the answer is this window's `keep`.
class TypedMail : public QWidget
{
public:
    // Registers a ProgramEndQuery on this window with a callback that returns true; the test below
    // shows that ending the program then sends this window a close event.
    TypedMail() { new ui::ProgramEndQuery(this, [] { return true; }); }
    bool keep = true;
    int asked = 0;

protected:
    // Counts every close asked of the window and refuses it while keep is true, so asked shows how
    // often the program's end asked first.
    void closeEvent(QCloseEvent *event) override
    {
        ++asked;
        event->setAccepted(!keep);
    }
};

} // namespace

// Cancelling the choice ends the program only once the mail windows let it
// end: a typed mail whose question is cancelled keeps the choice open.
TEST_F(AppStartupTest, CancellingTheChoiceAsksATypedMailFirstAndItsCancelKeepsTheChoiceOpen)
{
    TypedMail mail;
    mail.show();
    // First round: the cancel tries to end the program, the mail keeps it running and the choice
    // shows again. Second round: the account set is chosen and Admin logs in with an empty
    // password, so DataModuleCreate still returns true.
    driver->on(Choice, cancel()).on(Choice, chooseAccountSet()).on(Login, logIn(Admin, QString()));
    EXPECT_TRUE(AppStartup::DataModuleCreate(QString()));
    EXPECT_FALSE(programEnded);
    EXPECT_EQ(mail.asked, 1);
    EXPECT_TRUE(mail.isVisible());

    // Now the mail lets the close through: with the account set closed, cancelling the choice
    // reached through OpenAccountSet ends the program, and the mail has been asked a second time.
    mail.keep = false;
    appContext().dataModule()->closeAccountSet();
    driver->on(Choice, cancel());
    AppStartup::OpenAccountSet(QStringLiteral("3"));
    EXPECT_TRUE(programEnded);
    EXPECT_EQ(mail.asked, 2);
}

TEST_F(AppStartupTest, TheAdministratorLogsInWithTheEmptyPasswordAndTheMainWindowShowsTheAccountSet)
{
    // Uses the fixture's helper for the usual choice and login. The values checked below are those
    // of the seeded account set and its single administrator.
    ASSERT_TRUE(startAndLogIn());
    EXPECT_FALSE(programEnded);

    const TLogInfo &info = appContext().logInfo();
    EXPECT_EQ(info.OpCode, QStringLiteral("ADMIN"));
    EXPECT_EQ(info.OpName, Admin);
    EXPECT_EQ(info.OpId, 1);
    EXPECT_EQ(info.Seek, 1);
    EXPECT_EQ(info.ZdCode, QStringLiteral("001"));
    EXPECT_EQ(info.ZdName, QStringLiteral("默认账套"));
    EXPECT_EQ(info.ServerName, QStringLiteral("Localhost"));
    EXPECT_EQ(info.DataPath, accountSetFile());
    EXPECT_EQ(info.StartNum, QStringLiteral("1000"));
    EXPECT_EQ(info.QtyDecimal, 2);
    EXPECT_EQ(info.AmountDecimal, 2);
    EXPECT_EQ(info.ShopId, 1);
    EXPECT_EQ(info.IsStartUse, 0);
    EXPECT_EQ(info.PrintAfterCheck, QStringLiteral("1"));
    EXPECT_FALSE(info.ComputerName.isEmpty());

    EXPECT_EQ(mainWindow->statusPanel(0), QStringLiteral("账套名称:默认账套"));
    EXPECT_EQ(mainWindow->statusPanel(1), QStringLiteral("操作员:") + Admin);
    EXPECT_TRUE(mainWindow->isVisible());
    // The title is not fixed text: it is read from the root row of BAS_MODNAME, the one whose
    // PARENTID is null.
    const QString root = queryAccountSet(QStringLiteral("select NAME from BAS_MODNAME where PARENTID is null")).toString();
    EXPECT_EQ(mainWindow->windowTitle(), root);
    EXPECT_EQ(appContext().appTitle(), root);
    // A plain login shows no message or prompt.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The seeded administrator's password is clear text. Logging in with it rewrites the stored value
// as a hash of the same password, short enough for the 128-character check below.
TEST_F(AppStartupTest, AClearTextPasswordIsAcceptedOnceAndReplacedByItsHash)
{
    ASSERT_TRUE(startAndLogIn());
    const QString stored = queryAccountSet(QStringLiteral("select OPPASSWORD from BAS_OPTER where OPID=1")).toString();
    EXPECT_TRUE(OperatorPassword::isHashed(stored)) << stored.toStdString();
    EXPECT_TRUE(OperatorPassword::matches(QString(), stored));
    EXPECT_LE(stored.size(), 128);
}

TEST_F(AppStartupTest, AWrongPasswordKeepsTheLoginOpen)
{
    // The wrong-password message, with its exact text and caption, is expected exactly once,
    // answered with Ok.
    dialogs.expectMessage(Button::Ok, QStringLiteral("密码不对,系统无法让您登录,请与系统管理员联系!"),
                          QStringLiteral("提示"));
    // The login is answered twice: the wrong password brings the message and the login back, and
    // the empty password then gets through.
    driver->on(Choice, chooseAccountSet())
        .on(Login, logIn(Admin, QStringLiteral("wrong")))
        .on(Login, logIn(Admin, QString()));
    ASSERT_TRUE(AppStartup::DataModuleCreate(QString()));
    EXPECT_EQ(appContext().logInfo().OpName, Admin);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().icon, ui::DialogService::Icon::Information);
}

TEST_F(AppStartupTest, CancellingTheLoginKeepsTheChoiceOpenAndCancellingTheChoiceEndsTheProgram)
{
    // Cancelling the login returns to the choice rather than ending. Only the later cancel of the
    // choice ends the program, so no operator reaches the status panel.
    driver->on(Choice, chooseAccountSet()).on(Login, cancel()).on(Choice, cancel());
    EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
    EXPECT_TRUE(programEnded);
    EXPECT_EQ(mainWindow->statusPanel(1), QString());
}

TEST_F(AppStartupTest, AnEmptyListAsksForANewAccountSet)
{
    // With no rows in TBL_ZD, accepting the choice brings the first message and deleting brings
    // the second. The choice then shows again until the cancel.
    execList(QStringLiteral("delete from TBL_ZD"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("没有可用的账套请新增账套！"))
        .expectMessage(Button::Ok, QStringLiteral("没有可用的账套！"));
    driver->on(Choice, [](QDialog *d) { static_cast<Tfrm_ZDManager *>(d)->accept(); })
        .on(Choice, [](QDialog *d) { static_cast<Tfrm_ZDManager *>(d)->deleteAccountSet(); })
        .on(Choice, cancel());
    EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
    EXPECT_TRUE(programEnded);
}

TEST_F(AppStartupTest, DeletingAnAccountSetNeedsTheAdministratorsExactPassword)
{
    // Gives the administrator the hashed password "secret", so the delete's prompt must match that
    // hash.
    execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD=? where OPID=1"),
                   {OperatorPassword::hash(QStringLiteral("secret"))});
    // The prompt label is matched exactly, including its 11 trailing spaces.
    const QString label = QStringLiteral("请输入管理员的密码") + QString(11, QLatin1Char(' '));
    // Three delete attempts in order. "Secret" differs in case and is refused. "secret" passes but
    // the confirmation is answered No. "secret" again is confirmed with Yes and deletes.
    dialogs.expectPrompt(QStringLiteral("Secret"), label, QStringLiteral("删除操作提示"))
        .expectMessage(Button::Ok, QStringLiteral("管理员密码不对，您无权删除此账套！请与系统管理员联系。"))
        .expectPrompt(QStringLiteral("secret"), label)
        .expectMessage(Button::No, QStringLiteral("您确定要删除当前账套？"), QStringLiteral("询问"))
        .expectPrompt(QStringLiteral("secret"), label)
        .expectMessage(Button::Yes, QStringLiteral("您确定要删除当前账套？"));
    const auto remove = [](QDialog *d) { static_cast<Tfrm_ZDManager *>(d)->deleteAccountSet(); };
    int rowsLeft = -1;
    // Four rounds of the choice: the three deletes, then a round that records how many rows the
    // list still holds and rejects.
    driver->on(Choice, remove).on(Choice, remove).on(Choice, remove).on(Choice, [&](QDialog *d) {
        rowsLeft = int(static_cast<Tfrm_ZDManager *>(d)->rows().size());
        d->reject();
    });
    EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
    EXPECT_EQ(rowsLeft, 0);
    EXPECT_EQ(queryList(QStringLiteral("select count(*) from TBL_ZD")).toInt(), 0);
    // Deleting removes only the list row; the account set's database file stays on disk.
    EXPECT_TRUE(QFile::exists(accountSetFile()));
    ASSERT_GE(dialogs.shown().size(), 4);
    // shown() holds prompt, refusal, prompt, confirmation, in that order. Index 3 is the first
    // confirmation, which must offer No as its default.
    EXPECT_EQ(dialogs.shown()[3].defaultButton, ui::DialogService::No);
    // The first prompt starts filled with 28 asterisks rather than empty.
    EXPECT_EQ(dialogs.shown()[0].initialText, QString(28, QLatin1Char('*')));
}

TEST_F(AppStartupTest, WithoutAnAdministratorPasswordTheDeleteAcceptsOnlyZero)
{
    // With no password stored, the empty entry is refused and only "0" opens the delete, as the
    // expected prompts script.
    execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD=null where OPID=1"));
    dialogs.expectPrompt(QString())
        .expectMessage(Button::Ok, QStringLiteral("管理员密码不对，您无权删除此账套！请与系统管理员联系。"))
        .expectPrompt(QStringLiteral("0"))
        .expectMessage(Button::Yes, QStringLiteral("您确定要删除当前账套？"));
    const auto remove = [](QDialog *d) { static_cast<Tfrm_ZDManager *>(d)->deleteAccountSet(); };
    driver->on(Choice, remove).on(Choice, remove).on(Choice, cancel());
    EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
    EXPECT_EQ(queryList(QStringLiteral("select count(*) from TBL_ZD")).toInt(), 0);
    // The delete leaves the administrator's null password as it was.
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select OPPASSWORD from BAS_OPTER where OPID=1")).isNull());
}

TEST_F(AppStartupTest, ChangingTheOperatorChangesOnlyTheOperatorPanel)
{
    // Operator 2 has a clear-text password and SEEK 0. Operator 3 has ISUSE=1 and, as the check of
    // offered shows, is left out of the login's list.
    execAccountSet(QStringLiteral("insert into BAS_OPTER (OPID, OPCODE, OPNAME, OPPASSWORD, SEEK) "
                                  "values (2, 'C01', '张三', 'abc', '0')"));
    execAccountSet(QStringLiteral("insert into BAS_OPTER (OPID, OPCODE, OPNAME, OPPASSWORD, ISUSE) "
                                  "values (3, 'C02', '李四', 'x', 1)"));
    ASSERT_TRUE(startAndLogIn());

    QStringList offered;
    // Collects the operator names the login offers before logging in as operator 2.
    driver->on(Login, [&](QDialog *d) {
        auto *names = d->findChild<QComboBox *>(QStringLiteral("cbName"));
        for (int i = 0; i < names->count(); ++i)
            offered << names->itemText(i);
        logIn(QStringLiteral("张三"), QStringLiteral("abc"))(d);
    });
    AppStartup::OpenAccountSet(QStringLiteral("2"));

    // Only the administrator and operator 2 are offered, in that order.
    EXPECT_EQ(offered, (QStringList{Admin, QStringLiteral("张三")}));
    EXPECT_EQ(mainWindow->statusPanel(0), QStringLiteral("账套名称:默认账套"));
    EXPECT_EQ(mainWindow->statusPanel(1), QStringLiteral("操作员:张三"));
    const TLogInfo &info = appContext().logInfo();
    EXPECT_EQ(info.OpId, 2);
    EXPECT_EQ(info.OpCode, QStringLiteral("C01"));
    EXPECT_EQ(info.Seek, 0);
    EXPECT_EQ(info.ZdName, QStringLiteral("默认账套"));
    EXPECT_TRUE(dataModule->isAccountSetOpen());

    // A cancelled login during a later OpenAccountSet keeps the operator already logged in.
    driver->on(Login, cancel());
    AppStartup::OpenAccountSet(QStringLiteral("2"));
    EXPECT_EQ(appContext().logInfo().OpName, QStringLiteral("张三"));
}

TEST_F(AppStartupTest, AnUnreachableServerRunsTheWizardTwiceAndEnds)
{
    {
        // Kept in its own scope so the ini object is saved and gone before start-up reads the
        // file. The ".invalid" name never resolves, so the connection fails.
        win::IniFile ini(programFile(QStringLiteral("INIFile/Connect.Ini")));
        ini.writeString(u"CONNECT_PARAMS", u"Server_NAME", QStringLiteral("nohost.invalid"));
        ASSERT_TRUE(ini.save());
    }
    QString shownServer, shownFailure;
    // The wizard's first showing records what it displays and accepts, so the connection is tried
    // again. The second showing is cancelled, and the program ends.
    driver->on(Wizard, [&](QDialog *d) {
        shownServer = static_cast<Tfrm_Base0004 *>(d)->serverName();
        shownFailure = static_cast<Tfrm_Base0004 *>(d)->lblFailure()->text();
        d->accept();
    }).on(Wizard, cancel());
    // An empty text expects any text; the caption must still match.
    dialogs.expectMessage(Button::Ok, {}, QStringLiteral("出错"));
    EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
    EXPECT_EQ(shownServer, QStringLiteral("nohost.invalid"));
    EXPECT_FALSE(dataModule->zdData().isOpen());
    // The wizard and the last message tell why: the server and the engine's reason.
    EXPECT_TRUE(shownFailure.startsWith(QStringLiteral("无法连接数据库服务器“nohost.invalid”："))) << shownFailure.toStdString();
    const QString said = dialogs.messageTexts().value(0);
    EXPECT_TRUE(said.startsWith(QStringLiteral("连接数据库出错,程序将会终止.\n\n无法连接数据库服务器“nohost.invalid”："))) << said.toStdString();
    // The reason in Chinese; the engine's English goes to the technical log.
    EXPECT_TRUE(said.endsWith(QStringLiteral("不能连接数据库服务器，请检查服务器名、网络以及数据库服务是否已经启动。")))
        << said.toStdString();
}

// An account set whose file cannot be opened is named with the reason in
// Chinese, and the choice stays open.
TEST_F(AppStartupTest, AnAccountSetThatCannotBeOpenedIsToldInChineseAndTheChoiceStays)
{
    // Points every list row at a file that does not exist, so opening the chosen account set
    // fails.
    execList(QStringLiteral("update TBL_ZD set DATAPATH='%1'").arg(programFile(QStringLiteral("Data/missing.fdb"))));
    // One message of any text is expected; its exact wording is checked against messageTexts()
    // below.
    dialogs.expectMessage(Button::Ok, {});
    driver->on(Choice, chooseAccountSet()).on(Choice, cancel());
    EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
    EXPECT_TRUE(programEnded);
    EXPECT_EQ(dialogs.messageTexts().value(0),
              QStringLiteral("无法打开账套“默认账套”。\n不能打开数据库文件，文件不存在或没有访问权限。"));
}

TEST_F(AppStartupTest, AMissingOrBrokenListFileIsNamedWithWhatIsWrong)
{
    // One pass with the list file missing and one with it replaced by 8192 bytes that are not a
    // database. Each must be named with its own reason.
    const QString list = programFile(QStringLiteral("Data/zdset.fdb"));
    for (const bool broken : {false, true}) {
        QFile::remove(list);
        if (broken) {
            QFile f(list);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        driver->on(Wizard, cancel()).on(Wizard, cancel());
        // Clears the previous pass's record and expectations before scripting this pass's single
        // error message.
        dialogs.reset();
        dialogs.expectMessage(Button::Ok, {}, QStringLiteral("出错"));
        EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
        const QString said = dialogs.messageTexts().value(0);
        // Compared in native separators, as the message names the file.
        const QString file = QDir::toNativeSeparators(list);
        EXPECT_TRUE(said.contains(broken ? QStringLiteral("账套列表文件“%1”无法打开：该文件不是有效的数据库文件。").arg(file)
                                         : QStringLiteral("账套列表文件“%1”不存在。").arg(file)))
            << said.toStdString();
    }
}

// With the connection file gone, the wizard opens on Localhost. Accepting it writes the server
// back and opens the list, and the choice's cancel then ends start-up with false.
TEST_F(AppStartupTest, AMissingConnectionFileOpensTheWizardOnLocalhostAndConfirmingItWritesTheFile)
{
    const QString ini = programFile(QStringLiteral("INIFile/Connect.Ini"));
    ASSERT_TRUE(QFile::remove(ini));
    QString shownServer;
    driver->on(Wizard, [&](QDialog *d) {
        shownServer = static_cast<Tfrm_Base0004 *>(d)->serverName();
        d->accept();
    });
    driver->on(Choice, cancel());
    EXPECT_FALSE(AppStartup::DataModuleCreate(QString()));
    EXPECT_EQ(shownServer, QStringLiteral("Localhost"));
    EXPECT_TRUE(dataModule->zdData().isOpen());
    EXPECT_EQ(win::IniFile(ini).readString(u"CONNECT_PARAMS", u"Server_NAME"), QStringLiteral("Localhost"));
}

TEST_F(AppStartupTest, TheWizardTellsWhenItCannotSaveTheServerName)
{
    const QString ini = programFile(QStringLiteral("INIFile/Connect.Ini"));
    ASSERT_TRUE(QFile::remove(ini));
    // A folder at the file's path makes saving fail. The wizard says so in a message but still
    // closes as Accepted.
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file belongs: it cannot be written
    Tfrm_Base0004 wizard;
    wizard.show();
    wizard.edtServerName()->setEditText(QStringLiteral("shop-pc"));
    dialogs.expectMessage(Button::Ok, {}, QStringLiteral("连接向导"));
    wizard.accept();
    EXPECT_TRUE(dialogs.messageTexts().value(0).startsWith(QStringLiteral("服务器名没有保存")))
        << dialogs.messageTexts().value(0).toStdString();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}
