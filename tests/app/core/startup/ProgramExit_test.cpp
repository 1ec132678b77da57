// The program ends on "退出" whatever windows of the mail library are open:
// run as the program runs, in a process of its own, it ends, and leaves the
// account set's database and the single-instance lock to the next process.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "app/support/AppFixture.h"
#include "mail/engine/PasswordCipher.h"
#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/SingleInstance.h"
#include "support/HelperProcess.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedDialogs.h"

using Button = ui::DialogService::Button;

namespace {

constexpr char kFolderVariable[] = "TARVO_EXIT_PROGRAM_FOLDER";
constexpr char kCaseVariable[] = "TARVO_EXIT_CASE";

QWidget *topLevel(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

// What the operator does once logged in, one step per tick of the event
// loop: open the mail centre, wait for its account, minimise it or start a
// receive from a server that never answers, then "退出".
class Operator : public QObject
{
public:
    Operator(QString mailCase, QTcpServer &silentServer) : m_case(std::move(mailCase)), m_server(silentServer)
    {
        connect(&m_timer, &QTimer::timeout, this, &Operator::step);
        m_timer.start(20);
    }

    bool exited = false;

private:
    void step()
    {
        Tfrm_XD0001 *main = Tfrm_XD0001::current();
        Tfrm_Base0003 *dm = appContext().dataModule();
        if (exited || !main || !dm || !dm->isAccountSetOpen() || QApplication::activeModalWidget())
            return;
        QWidget *centre = topLevel(QStringLiteral("FormMain"));
        if (!centre) {
            if (!m_opened)
                main->runMenuEntry(QStringLiteral("cmd:MailCentre"));
            m_opened = true;
            return;
        }
        auto *tree = centre->findChild<QTreeWidget *>(QStringLiteral("TreeViewUser"));
        if (!tree || !tree->currentItem())
            return; // the centre is being built
        if (m_case == QLatin1String("minimised") && !centre->isMinimized()) {
            centre->showMinimized();
            return;
        }
        if (m_case == QLatin1String("receiving") && !m_server.hasPendingConnections()) {
            if (!topLevel(QStringLiteral("FormPopMail")))
                centre->findChild<QAbstractButton *>(QStringLiteral("ToolButtonPopMail"))->click();
            return;
        }
        exited = true;
        main->runMenuEntry(QStringLiteral("cmd:Exit"));
    }

    QString m_case;
    QTcpServer &m_server;
    QTimer m_timer;
    bool m_opened = false;
};

} // namespace

// The program in this process, on the folder the test names: the real road
// from the account-set choice to the end of the event loop, with the real
// mail library.
TEST(ProgramExitHelper, DISABLED_RunsTheProgramUntilTheOperatorExits)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by ProgramExit tests only";
    win::ProgramFolder::setPath(folder);
    QTcpServer silentPop;
    ASSERT_TRUE(silentPop.listen(QHostAddress::LocalHost));
    QFile ini(folder + QStringLiteral("/User.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[acct]\r\nPopHost=127.0.0.1\r\nPopUser=sales\r\nPopPwd=" + mail::EncryptText(u"s3cret").toUtf8()
              + "\r\nPopPort=" + QByteArray::number(silentPop.serverPort()) + "\r\n");
    ini.close();

    testsupport::ScriptedDialogs dialogs;
    ui::DialogService *previous = ui::setDialogService(&dialogs);
    dialogs.expectMessage(Button::Yes, QStringLiteral("确定退出本系统吗？"), QStringLiteral("退出确认"))
        .expectMessage(Button::No, QStringLiteral("是否备份系统数据？"), QStringLiteral("备份确认"));
    apptest::ModalScript driver;
    driver.on(QStringLiteral("frm_ZDManager"), apptest::AppFixture::chooseAccountSet())
        .on(QStringLiteral("frm_Base0011"), apptest::AppFixture::logIn(QStringLiteral("系统管理员"), QString()));
    Operator clerk(qEnvironmentVariable(kCaseVariable), silentPop);

    EXPECT_EQ(AppStartup::RunProgram(*qApp, QString()), 0);
    EXPECT_TRUE(clerk.exited);
    dialogs.verifyAllConsumed();
    ui::setDialogService(previous);
}

class ProgramExitTest : public testsupport::ProgramFolderFixture
{
};

TEST_F(ProgramExitTest, ExitEndsTheProcessWithTheMailCentreOpenMinimisedOrReceiving)
{
    for (const char *mailCase : {"open", "minimised", "receiving"}) {
        SCOPED_TRACE(mailCase);
        // The helper's lock and settings are its own, never the user's.
        QTemporaryDir user;
        ASSERT_TRUE(user.isValid());
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kFolderVariable), programFolder());
        env.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(mailCase));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), user.filePath(QStringLiteral("cache")));
        QByteArray output;
        EXPECT_EQ(testsupport::runHelperTest(QStringLiteral("ProgramExitHelper.DISABLED_*"), env, 90000, &output), 0)
            << output.toStdString();

        // Another process opens the account set and becomes the running program.
        db::Attachment accountSet;
        EXPECT_NO_THROW(accountSet.open(db::ConnectionString::parse(programFile(QStringLiteral("Data/tarvo.Fdb")))));
        accountSet.close();
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(user.path()));
        {
            win::SingleInstance next;
            EXPECT_TRUE(next.tryBecomePrimary(1000));
        }
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
}
