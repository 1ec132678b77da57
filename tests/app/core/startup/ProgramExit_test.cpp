// The program ends on "退出" whatever windows of the mail library are open:
// run as the program runs, in a process of its own, it ends, and leaves the
// account set's database and the single-instance lock to the next process.
// A typed mail asks first, as its own window's close does, and may keep the
// program running.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "app/support/AppFixture.h"
#include "mail/engine/PasswordCipher.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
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
// The mail typed before "退出" in the compose cases.
const QString kTypedSubject = QStringLiteral("退出前写的信");
const QString kTypedBody = QStringLiteral("这封信还没有发出。");

QWidget *topLevel(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

// What the operator does once logged in, one step per tick of the event
// loop: open the mail centre, wait for its account, minimise it or start a
// receive from a server that never answers, or type a mail in a compose
// window of the host's "发邮件", then "退出". In the case "compose-cancel"
// the first "退出" is cancelled by the mail's question: on the next tick the
// program still runs with the mail as typed, and a second "退出" discards it.
class Operator : public QObject
{
public:
    Operator(QString mailCase, QTcpServer &silentServer) : m_case(std::move(mailCase)), m_server(silentServer)
    {
        connect(&m_timer, &QTimer::timeout, this, &Operator::step);
        m_timer.start(20);
    }

    bool exited = false;
    // compose-cancel: the program ran on after the cancelled exit.
    bool checkedAfterCancel = false;

private:
    // The window of that name once it shows; until then null, the menu
    // command that opens it run once.
    static QWidget *opened(Tfrm_XD0001 &main, const QString &window, const QString &command, bool &commandRun)
    {
        QWidget *w = topLevel(window);
        if (!w && !commandRun) {
            main.runMenuEntry(command);
            commandRun = true;
        }
        return w;
    }

    void step()
    {
        Tfrm_XD0001 *main = Tfrm_XD0001::current();
        Tfrm_Base0003 *dm = appContext().dataModule();
        if (exited || !main || !dm || !dm->isAccountSetOpen() || QApplication::activeModalWidget())
            return;
        QWidget *centre = opened(*main, QStringLiteral("FormMain"), QStringLiteral("cmd:MailCentre"), m_opened);
        if (!centre)
            return;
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
        if (m_case.startsWith(QLatin1String("compose"))) {
            QWidget *compose = opened(*main, QStringLiteral("FormSendMail"), QStringLiteral("cmd:SendMail"), m_composing);
            if (!compose)
                return;
            auto *body = compose->findChild<QTextEdit *>(QStringLiteral("RichEdit2Body"));
            if (!m_typed) {
                compose->findChild<QComboBox *>(QStringLiteral("ComboBoxToAddress"))->setEditText(u"buyer@example.com"_qs);
                compose->findChild<QLineEdit *>(QStringLiteral("EditSubject"))->setText(kTypedSubject);
                body->setFocus();
                body->insertPlainText(kTypedBody);
                m_typedBody = body->toPlainText();
                m_typed = true;
                return;
            }
            if (m_case == QLatin1String("compose-cancel") && m_exits == 1) {
                // The exit was cancelled: everything is open and as typed.
                EXPECT_TRUE(main->isVisible());
                EXPECT_TRUE(centre->isVisible());
                EXPECT_EQ(body->toPlainText(), m_typedBody);
                EXPECT_EQ(compose->findChild<QLineEdit *>(QStringLiteral("EditSubject"))->text(), kTypedSubject);
                checkedAfterCancel = true;
            }
        }
        ++m_exits;
        exited = m_case != QLatin1String("compose-cancel") || m_exits == 2;
        main->runMenuEntry(QStringLiteral("cmd:Exit"));
    }


    QString m_case;
    QTcpServer &m_server;
    QTimer m_timer;
    bool m_opened = false;
    bool m_composing = false;
    bool m_typed = false;
    QString m_typedBody;
    int m_exits = 0;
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
    ini.write("[acct]\r\nEmailAddress=sales@example.com\r\nPopHost=127.0.0.1\r\nPopUser=sales\r\nPopPwd="
              + mail::EncryptText(u"s3cret").toUtf8()
              + "\r\nPopPort=" + QByteArray::number(silentPop.serverPort()) + "\r\n");
    ini.close();

    const QString mailCase = qEnvironmentVariable(kCaseVariable);
    testsupport::ScriptedDialogs dialogs;
    ui::DialogService *previous = ui::setDialogService(&dialogs);
    const auto exitQuestion = [&] {
        dialogs.expectMessage(Button::Yes, QStringLiteral("确定退出本系统吗？"), QStringLiteral("退出确认"));
    };
    const auto mailQuestion = [&](Button answer) {
        dialogs.expectMessage(answer, QStringLiteral("邮件内容已被修改,要保存吗?"), QStringLiteral("Tambrel"));
    };
    exitQuestion();
    if (mailCase == QLatin1String("compose-save")) {
        mailQuestion(Button::Yes);
    } else if (mailCase == QLatin1String("compose-cancel")) {
        mailQuestion(Button::Cancel);
        exitQuestion();
        mailQuestion(Button::No);
    }
    dialogs.expectMessage(Button::No, QStringLiteral("是否备份系统数据？"), QStringLiteral("备份确认"));
    apptest::ModalScript driver;
    driver.on(QStringLiteral("frm_ZDManager"), apptest::AppFixture::chooseAccountSet())
        .on(QStringLiteral("frm_Base0011"), apptest::AppFixture::logIn(QStringLiteral("系统管理员"), QString()));
    Operator clerk(mailCase, silentPop);

    EXPECT_EQ(AppStartup::RunProgram(*qApp, QString()), 0);
    EXPECT_TRUE(clerk.exited);
    EXPECT_EQ(clerk.checkedAfterCancel, mailCase == QLatin1String("compose-cancel"));
    dialogs.verifyAllConsumed();
    ui::setDialogService(previous);
}

class ProgramExitTest : public testsupport::ProgramFolderFixture
{
};

namespace {

// The messages in the outbox of the helper's account, as subject and text.
QStringList outboxMessages(const QString &programFolder)
{
    QStringList out;
    const QDir outbox(mail::TMailBox::FolderOf(programFolder + QStringLiteral("/Mail/"), u"acct\\发件箱"_qs));
    for (const QString &name : outbox.entryList({QStringLiteral("*.eml")}, QDir::Files)) {
        QFile file(outbox.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        mail::TMailMessage message;
        message.setSource(file.readAll());
        message.Parse(false);
        out.append(message.subject() + u'|' + message.text().trimmed());
    }
    return out;
}

} // namespace

TEST_F(ProgramExitTest, ExitEndsTheProcessWithTheMailCentreOpenMinimisedOrReceiving)
{
    const struct
    {
        const char *mailCase;
        QStringList outbox; // after the end: outboxMessages
    } cases[] = {
        {"open", {}},
        {"minimised", {}},
        {"receiving", {}},
        // A typed mail saved by its question's "是" is in the outbox; one
        // whose "取消" kept the program running and whose "否" then let it end
        // is not.
        {"compose-save", {kTypedSubject + u'|' + kTypedBody}},
        {"compose-cancel", {}},
    };
    for (const auto &[mailCase, outbox] : cases) {
        SCOPED_TRACE(mailCase);
        QDir(programFile(QStringLiteral("Mail"))).removeRecursively();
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
        EXPECT_EQ(outboxMessages(programFolder()), outbox);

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
