#include "mail/client/TransferManager.h"

#include <chrono>
#include <future>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TFormInputPwd.h"
#include "mail/client/TFormMain.h"
#include "mail/client/TFormPopMail.h"
#include "mail/client/TFormSendProgress.h"
#include "mail/client/TPopThread.h"
#include "mail/engine/DovecotTestPeer.h"
#include "mail/engine/PasswordCipher.h"
#include "mail/engine/ScriptedPeer.h"
#include "mail/engine/SmtpTestPeer.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowRegistration.h"
#include "support/ModalDriver.h"
#include "support/WaitUntil.h"

class TransferManagerTest : public MailClientFixture
{
protected:
    [[nodiscard]] QString ini() const { return programFile("User.ini"); }

    void writeAccount(quint16 port, const QByteArray &password, const QByteArray &extra = {})
    {
        writeFile(ini(), "[acct]\r\nPopHost=127.0.0.1\r\nPopUser=sales\r\nPopPwd=" + mail::EncryptText(
                             QString::fromLatin1(password)).toUtf8()
                             + "\r\nPopPort=" + QByteArray::number(port) + "\r\n" + extra);
    }

    static QByteArray message(int n)
    {
        return "From: a@example.com\nSubject: m" + QByteArray::number(n) + "\n\nbody " + QByteArray::number(n) + "\n";
    }

    // Dovecot with messages 1 and 2, and the account on it.
    void serveTwoMessages(DovecotTestPeer &dovecot)
    {
        dovecot.deliver("m1", message(1));
        dovecot.deliver("m2", message(2));
        ASSERT_TRUE(dovecot.start());
        writeAccount(dovecot.port(), "s3cret");
    }

    // Dovecot with message 1, and the account on it with a password it refuses.
    void serveOneWithAWrongPassword(DovecotTestPeer &dovecot)
    {
        dovecot.deliver("m1", message(1));
        ASSERT_TRUE(dovecot.start());
        writeAccount(dovecot.port(), "wrong");
    }

    static bool idle(MailModuleState &s)
    {
        return testsupport::waitUntil([&] { return !s.Transfers->isReceiving(); }, 20000);
    }
};

TEST_F(TransferManagerTest, SnapshotsComeFromTheAccountWithTheirDefaults)
{
    writeFile(ini(), "[a]\r\nPopHost= h \r\nPopUser=u\r\nPopPort=abc\r\nPopPwd=" + mail::EncryptText(u"pw").toUtf8()
                         + "\r\nDelAfterRead=1\r\nAutoRecvTo=" + win::Gbk::fromUnicode(u"x@y.com=a\\收件箱\\x")
                         + "\r\n[b]\r\nPopHost=h\r\n");
    MailModuleState &s = startModule();
    const mail::Pop3Snapshot a = s.Transfers->ReceiveSnapshot("a", true, {}, {});
    EXPECT_EQ(a.host, "h");
    EXPECT_EQ(a.port, 110);
    EXPECT_EQ(a.user, "u");
    EXPECT_EQ(a.password, "pw");
    EXPECT_TRUE(a.delAfterRead);
    EXPECT_FALSE(a.background);
    EXPECT_EQ(a.routes, QStringList{"x@y.com=a\\收件箱\\x"});
    const mail::Pop3Snapshot b = s.Transfers->ReceiveSnapshot("b", false, "given", "secret");
    EXPECT_EQ(b.port, 110);
    EXPECT_EQ(b.user, "given");
    EXPECT_EQ(b.password, "secret");
    EXPECT_TRUE(b.background);
}

TEST_F(TransferManagerTest, AnAccountWithoutServerIsToldAsABoxOrANotice)
{
    writeFile(ini(), "[acct]\r\nPopUser=u\r\n");
    MailModuleState &s = startModule();
    QStringList notices;
    s.Transfers->ShowNotice = [&](const QString &text) { notices.append(text); };
    const QString text = "请设置帐户 acct 的收邮件服务器和用户名";
    dialogs.expectMessage(ui::DialogService::Ok, text, "提示");
    EXPECT_FALSE(s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true));
    EXPECT_FALSE(s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, false));
    EXPECT_EQ(notices, QStringList{text});
}

// A second request for an account and mode that runs starts nothing.
TEST_F(TransferManagerTest, OneWorkerPerAccountAndMode)
{
    ScriptedPeer silent([](ScriptedPeer::Connection &c) { c.readAll(5000); });
    writeAccount(silent.port(), "s3cret");
    MailModuleState &s = startModule();
    TPopThread *first = s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true);
    ASSERT_TRUE(first);
    EXPECT_FALSE(s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true));
    EXPECT_EQ(s.Transfers->receiveWorkers().size(), 1);
    EXPECT_TRUE(first->ProgressWindow->isVisible());
    first->ProgressWindow->ButtonCloseClick();
    ASSERT_TRUE(idle(s));
}

// Stopping the module during a run cancels it and waits for it.
TEST_F(TransferManagerTest, DestroyDuringAReceiveReturnsAfterTheWorker)
{
    // Silent for two minutes, or until the worker hangs up.
    ScriptedPeer silent([](ScriptedPeer::Connection &c) { c.readAll(120000); });
    writeAccount(silent.port(), "s3cret");
    MailModuleState &s = startModule();
    ASSERT_TRUE(s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true));
    const auto began = std::chrono::steady_clock::now();
    MailModuleState::Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60)) << "waited for the server";
    EXPECT_EQ(MailModuleState::instance(), nullptr);
}

// A failed run keeps its window 20 seconds, counting down.
TEST_F(TransferManagerTest, AFailedRunClosesItsWindowAfterTwentyTicks)
{
    ScriptedPeer refusing([](ScriptedPeer::Connection &c) { c.send("-ERR go away\r\n"); c.readAll(2000); });
    writeAccount(refusing.port(), "s3cret");
    MailModuleState &s = startModule();
    TPopThread *worker = s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true);
    ASSERT_TRUE(worker);
    QPointer<TFormPopMail> window = worker->ProgressWindow;
    ASSERT_TRUE(idle(s));
    ASSERT_TRUE(testsupport::waitUntil([&] { return window && window->isFinished(); }));
    EXPECT_EQ(window->result(), -1);
    EXPECT_TRUE(window->TimerClose->isActive());
    EXPECT_TRUE(window->MemoErr->toPlainText().contains("go away"));
    EXPECT_EQ(window->LabelStep->text(), "错误: -ERR go away");
    // The bar says so, where it stopped.
    EXPECT_TRUE(window->ProgressBarTotal->format().endsWith("失败")) << window->ProgressBarTotal->format().toStdString();
    EXPECT_LT(window->ProgressBarTotal->value(), 100);
    window->TimerClose->stop();
    for (int tick = 1; tick < 20; ++tick) {
        window->TimerCloseTick();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->LabelTotal->text(), QString::number(20 - tick) + " 秒后关闭");
    }
    window->TimerCloseTick();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !window; }));
}

// The step of a failed run tells the failure: the error of its last step,
// else "失败"; an error line of an earlier step, or none at all, leaves no
// step caption standing above the failed bar.
TEST_F(TransferManagerTest, AFailedRunsStepTellsTheFailure)
{
    MailModuleState &s = startModule();
    const struct
    {
        const char *name;
        QList<std::pair<bool, QString>> reports; // (an error line, else a status), in order
        const char *step;
    } cases[] = {
        {"nothing reported", {}, "失败"},
        {"an error at once", {{true, "连接服务器h失败，可能是网络故障或服务器域名错"}},
         "连接服务器h失败，可能是网络故障或服务器域名错"},
        {"an error of the last step", {{false, "认证成功"}, {false, "正在收取：a(1K)"}, {true, "连接终断"}}, "连接终断"},
        {"an error of an earlier step", {{false, "LIST..."}, {true, "服务器上共有 2 个邮件备份 0.1M"}, {false, "开始收邮件"}},
         "失败"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TFormPopMail> window = new TFormPopMail(*s.Transfers, nullptr, nullptr);
        window->show();
        EXPECT_EQ(window->LabelStep->text(), "正在连接服务器...");
        for (const auto &[isError, text] : c.reports) {
            if (isError)
                window->addErrorLine(text);
            else
                window->showStatus(text);
        }
        window->ReceiveDone(-1);
        EXPECT_EQ(window->LabelStep->text(), c.step);
        window->close();
        EXPECT_TRUE(testsupport::waitUntil([&] { return !window; }));
    }
}

// A message too large is named and left; the others come in, and the window
// stays as after a failure, its bar telling that part of the run failed.
TEST_F(TransferManagerTest, AMessageLeftOnTheServerKeepsTheWindowAndMarksTheBar)
{
    DovecotTestPeer dovecot;
    dovecot.deliver("m1", message(1));
    dovecot.deliver("m2", "From: a@example.com\nSubject: big\n\n" + QByteArray(5000, 'x') + "\n");
    dovecot.deliver("m3", message(3));
    ASSERT_TRUE(dovecot.start());
    writeAccount(dovecot.port(), "s3cret");
    MailModuleState &s = startModule();
    s.Transfers->MaxMessageBytes = 2000;
    TPopThread *worker = s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true);
    ASSERT_TRUE(worker);
    QPointer<TFormPopMail> window = worker->ProgressWindow;
    ASSERT_TRUE(idle(s));
    ASSERT_TRUE(testsupport::waitUntil([&] { return window && window->isFinished(); }));
    EXPECT_EQ(window->result(), 2);
    EXPECT_EQ(s.Boxes->GetBox("acct\\收件箱")->count(), 2);
    EXPECT_TRUE(window->MemoErr->toPlainText().contains("已留在服务器上：a@example.com big"));
    EXPECT_TRUE(window->TimerClose->isActive());
    EXPECT_EQ(window->ProgressBarTotal->format(), "%p% 部分失败");
    window->close();
}

// A refused password asks for it; the entered one, remembered, receives and
// is stored enciphered.
TEST_F(TransferManagerTest, AWrongPasswordPromptsAndTheEnteredOneReceives)
{
    DovecotTestPeer dovecot;
    serveOneWithAWrongPassword(dovecot);
    MailModuleState &s = startModule();
    testsupport::onModal<TFormInputPwd>([](TFormInputPwd *p) {
        EXPECT_EQ(p->EditUser->text(), "sales");
        p->EditPwd->setText("s3cret");
        p->CheckBoxPwd->setChecked(true);
        p->findChild<QPushButton *>("BitBtn_OK")->click();
    });
    ASSERT_TRUE(s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true));
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.Boxes->GetBox("acct\\收件箱")->count() == 1; }, 20000));
    ASSERT_TRUE(idle(s));
    const QString stored = win::IniFile(ini()).readString(u"acct", u"PopPwd");
    EXPECT_NE(stored, "s3cret");
    EXPECT_EQ(mail::DecryptText(stored), "s3cret");
    // The mail folder is the owner's alone.
    EXPECT_EQ(QFileInfo(s.MailFolder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The module stopped while the password prompt of a receive is open (the
// host unloading it): the progress window goes, and its prompt ends with it
// instead of being freed from under its own event loop.
TEST_F(TransferManagerTest, StoppingTheModuleDuringThePasswordPromptEndsItSafely)
{
    DovecotTestPeer dovecot;
    serveOneWithAWrongPassword(dovecot);
    MailModuleState &s = startModule();
    bool asked = false;
    testsupport::onModal<TFormInputPwd>([&](TFormInputPwd *) {
        asked = true;
        MailModuleState::Stop();
    });
    ASSERT_TRUE(s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true));
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(MailModuleState::instance(), nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "FormPopMail");
}

// A subject naming a local picture is shown as written: the progress label
// stays one line high and reads no file.
TEST_F(TransferManagerTest, ASubjectOfMarkupShowsAsWrittenInTheProgressWindow)
{
    const QString picture = programFile("big.png");
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    const QByteArray markup = "<img src=\"" + picture.toUtf8() + "\">";
    ScriptedPeer stalling([&](ScriptedPeer::Connection &c) {
        c.send("+OK ready\r\n");
        for (;;) {
            const QByteArray line = c.readLine().trimmed();
            const QByteArray verb = line.split(' ').first().toUpper();
            if (line.isEmpty() || verb == "QUIT")
                return;
            if (verb == "CAPA")
                c.send("-ERR\r\n");
            else if (verb == "UIDL" || verb == "LIST")
                c.send(verb == "UIDL" ? "+OK\r\n1 u1\r\n.\r\n" : "+OK\r\n1 90000\r\n.\r\n");
            else if (verb == "RETR") // the header, then nothing more until the window is closed
                c.send(QByteArray("+OK\r\nFrom: " + markup + " <a@example.com>\r\nSubject: " + markup + "\r\n\r\nbody\r\n"));
            else
                c.send("+OK 1 90000\r\n");
        }
    });
    writeAccount(stalling.port(), "s3cret");
    MailModuleState &s = startModule();
    TPopThread *worker = s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true);
    ASSERT_TRUE(worker);
    QPointer<TFormPopMail> window = worker->ProgressWindow;
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->LabelStep->text().contains(QString::fromUtf8(markup)); }, 20000))
        << window->LabelStep->text().toStdString();
    EXPECT_EQ(window->LabelStep->textFormat(), Qt::PlainText);
    EXPECT_LT(window->LabelStep->sizeHint().height(), 3 * window->LabelStep->fontMetrics().height());
    window->ButtonCloseClick();
    ASSERT_TRUE(idle(s));
}

// "清空垃圾箱" from the menu while the inbox is shown empties the recycle
// bin, here and on the server.
TEST_F(TransferManagerTest, EmptyingTheRecycleBinDeletesItsMailOnTheServer)
{
    DovecotTestPeer dovecot;
    serveTwoMessages(dovecot);
    MailModuleState &s = startModule();
    auto *main = new TFormMain(s);
    s.MailCentre = main;
    main->FormShowBuild();
    main->ReceiveClick();
    mail::TMailBox *inbox = s.Boxes->GetBox("acct\\收件箱");
    ASSERT_TRUE(testsupport::waitUntil([&] { return inbox->count() == 2 && !s.Transfers->isReceiving(); }, 20000));
    mail::TMailBox *recycle = s.Boxes->GetBox("acct\\垃圾箱");
    ASSERT_TRUE(mail::TMailBox::MoveMessage(inbox, inbox->MessageAt(0), recycle));
    main->TreeViewUser->setCurrentItem(main->TreeViewUser->topLevelItem(0)->child(0));
    ASSERT_EQ(main->CurrentBox, inbox);

    dialogs.expectMessage(ui::DialogService::Ok, "确定要删除 acct\\垃圾箱 中的邮件和服务器上的备份吗？", "提示");
    main->action("N19")->trigger();
    EXPECT_EQ(recycle->count(), 0);
    EXPECT_EQ(inbox->count(), 1);
    EXPECT_EQ(main->CurrentBox, inbox);
    ASSERT_TRUE(idle(s));
    EXPECT_TRUE(testsupport::waitUntil([&] { return dovecot.messageCount() == 1; }));
}

namespace {

std::shared_ptr<mail::TPostMail> post(const QStringList &to)
{
    auto mail = std::make_shared<mail::TPostMail>();
    mail->fromAddress = "sales@example.com";
    mail->to = to;
    mail->subject = "hello";
    mail->textBody = "body";
    return mail;
}

int deliveries(const SmtpTestPeer &peer)
{
    int n = 0;
    for (const QJsonObject &o : peer.records())
        n += o.contains("data") ? 1 : 0;
    return n;
}

} // namespace

// "SmtpAuth" 0 against a server that wants a login: the second try logs in
// and sends; closing the window then remembers to authenticate.
TEST_F(TransferManagerTest, ASendWithoutAuthenticationTriesOnceMoreWithIt)
{
    SmtpTestPeer smtp(true);
    ASSERT_TRUE(smtp.isRunning());
    writeFile(ini(), "[acct]\r\nSmtpHost=127.0.0.1\r\nSmtpPort=" + QByteArray::number(smtp.port())
                         + "\r\nSmtpAuth=0\r\nSmtpUser=sales@example.com\r\nSmtpPwd="
                         + mail::EncryptText(u"s3cret").toUtf8() + "\r\n");
    MailModuleState &s = startModule();
    QPointer<TFormSendProgress> window = s.Transfers->StartSend("acct", post({"a@x.com"}), "发邮件", nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->isFinished(); }, 20000));
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(deliveries(smtp), 1);
    window->ButtonCloseClick();
    EXPECT_EQ(s.UserIni->readString(u"acct", u"SmtpAuth"), "1");
}

// A refused recipient among accepted ones: the mail went out once, and is
// not sent again with authentication.
TEST_F(TransferManagerTest, ARefusedRecipientAfterDeliveryIsNotSentAgain)
{
    SmtpTestPeer smtp;
    ASSERT_TRUE(smtp.isRunning());
    writeFile(ini(), "[acct]\r\nSmtpHost=127.0.0.1\r\nSmtpPort=" + QByteArray::number(smtp.port())
                         + "\r\nSmtpAuth=0\r\nSmtpUser=sales@example.com\r\n");
    MailModuleState &s = startModule();
    QPointer<TFormSendProgress> window =
        s.Transfers->StartSend("acct", post({"a@x.com", "bad@example.com"}), "发邮件", nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->isFinished(); }, 20000));
    EXPECT_EQ(window->result(), 1); // sent, one recipient refused
    EXPECT_EQ(deliveries(smtp), 1);
    EXPECT_TRUE(window->MemoErr->toPlainText().contains("不能发送到 bad@example.com"));
    EXPECT_EQ(window->ProgressBar->format(), "%p% 部分失败");
}

// A send to a server that cannot be reached tells so on its step.
TEST_F(TransferManagerTest, AFailedSendsStepTellsTheFailure)
{
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const quint16 port = gone.serverPort();
    gone.close();
    writeFile(ini(), "[acct]\r\nSmtpHost=127.0.0.1\r\nSmtpPort=" + QByteArray::number(port)
                         + "\r\nSmtpUser=sales@example.com\r\nSmtpPwd=" + mail::EncryptText(u"s3cret").toUtf8() + "\r\n");
    MailModuleState &s = startModule();
    QPointer<TFormSendProgress> window = s.Transfers->StartSend("acct", post({"a@x.com"}), "发邮件", nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->isFinished(); }, 20000));
    EXPECT_EQ(window->result(), -1);
    EXPECT_EQ(window->LabelStep->text(), "连接服务器127.0.0.1失败，可能是网络故障或服务器域名错");
    EXPECT_TRUE(window->ProgressBar->format().endsWith("失败"));
    window->ButtonCloseClick();
}

namespace {

// A host that counts the mail notices it is sent.
class CountingHost : public QObject, public win::MessageTarget
{
public:
    qintptr windowMessage(quint32 msg, quintptr, qintptr) override
    {
        notices += msg == win::WM_MAILSENT || msg == win::WM_MAILRECEIVED;
        return 0;
    }
    int notices = 0;
    win::WindowRegistration registration{this, this};
};

} // namespace

// The module stops while an outbox send runs: the mail the server took
// leaves the outbox (it is not sent again), the rest stays, and the host,
// which is ending, hears of nothing.
TEST_F(TransferManagerTest, StoppingTheModuleDuringAnOutboxSendKeepsWhatWasSentOutOfTheOutbox)
{
    std::promise<void> firstTaken;
    // Takes one message; a second connection is never answered.
    ScriptedPeer smtp([&](ScriptedPeer::Connection &c) {
        c.send("220 ready\r\n");
        bool data = false;
        for (QByteArray line = c.readLine(); !line.isEmpty(); line = c.readLine()) {
            if (data) {
                if (line == ".\r\n") {
                    data = false;
                    c.send("250 queued\r\n");
                }
            } else if (line.startsWith("DATA")) {
                data = true;
                c.send("354 go on\r\n");
            } else if (line.startsWith("QUIT")) {
                c.send("221 bye\r\n");
                firstTaken.set_value();
                return;
            } else {
                c.send("250 ok\r\n");
            }
        }
    });
    writeFile(ini(), "[acct]\r\nSmtpHost=127.0.0.1\r\nSmtpPort=" + QByteArray::number(smtp.port())
                         + "\r\nSmtpAuth=0\r\nSmtpUser=sales@example.com\r\n");
    const QString outbox = programFile("Mail/acct/发件箱");
    for (const char *n : {"1", "2"})
        writeFile(outbox + "/" + n + ".eml", QByteArray("From: sales@example.com\r\nTo: a@x.com\r\nSubject: m") + n
                                                 + "\r\n\r\nbody\r\n");
    MailModuleState &s = startModule();
    CountingHost host;
    s.HostWindow = host.registration.handle();
    ASSERT_TRUE(s.Transfers->StartSend("acct", nullptr, "发送发件箱里的所有邮件", nullptr));

    // No event is handled from here on: the run's reports are still queued
    // when the module stops.
    ASSERT_EQ(firstTaken.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    MailModuleState::Stop();

    EXPECT_EQ(QDir(outbox).entryList({"*.eml"}, QDir::Files).size(), 1);
    EXPECT_EQ(QDir(programFile("Mail/acct/已发邮件")).entryList({"*.eml"}, QDir::Files).size(), 1);
    EXPECT_EQ(host.notices, 0);
}

namespace {

// A host whose handler of the first notice turns an event loop, as a message
// box would, until the run's thread has ended and its last reports are due.
class NestingHost : public QObject, public win::MessageTarget
{
public:
    qintptr windowMessage(quint32 msg, quintptr, qintptr) override
    {
        if (msg == win::WM_MAILNOTICESDONE) {
            runsEnded.append(!window || window->isFinished() ? "finished" : "running");
        } else if (msg == win::WM_MAILRECEIVED && ++notices == 1 && worker) {
            const QPointer<TPopThread> w = worker;
            testsupport::waitUntil([&] { return !w || !w->isRunning(); }, 20000);
            // The run's end was queued before its thread ended, and what it
            // queues for the window comes before a call queued after it.
            passQueue(w);
            passQueue(window);
            aliveInside = w && window && !window->isFinished();
        }
        return 0;
    }

    // Turns the event loop until a call queued to target now has run.
    static void passQueue(QObject *target)
    {
        if (!target)
            return;
        bool passed = false;
        QMetaObject::invokeMethod(target, [&passed] { passed = true; }, Qt::QueuedConnection);
        testsupport::waitUntil([&] { return passed; }, 20000);
    }

    QPointer<TPopThread> worker;
    QPointer<TFormPopMail> window;
    int notices = 0;
    bool aliveInside = false;
    QStringList runsEnded;
    win::WindowRegistration registration{this, this};
};

} // namespace

// Nothing of a run goes while the host handles its notice: the worker and
// its window outlive a handler that turns an event loop, the window closes
// normally afterwards, and the host hears once, after the window, that the
// run has ended.
TEST_F(TransferManagerTest, AHostTurningAnEventLoopInItsNoticeHandlerFreesNothingOfTheRun)
{
    DovecotTestPeer dovecot;
    serveTwoMessages(dovecot);
    MailModuleState &s = startModule();
    NestingHost host;
    s.HostWindow = host.registration.handle();
    TPopThread *worker = s.Transfers->StartReceive(nullptr, "acct", ReceiveMode::ReceiveNew, nullptr, {}, {}, true);
    ASSERT_TRUE(worker);
    host.worker = worker;
    host.window = worker->ProgressWindow;

    ASSERT_TRUE(testsupport::waitUntil([&] { return !host.runsEnded.isEmpty() && !host.window; }, 20000));
    EXPECT_TRUE(host.aliveInside);
    EXPECT_EQ(host.notices, 2);
    EXPECT_EQ(host.runsEnded, QStringList{"finished"});
    EXPECT_EQ(s.Boxes->GetBox("acct\\收件箱")->count(), 2);
    EXPECT_FALSE(s.Transfers->isReceiving());
}
