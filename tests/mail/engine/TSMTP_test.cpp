/*
 * Tests TSMTP against three kinds of peer: a shared SMTP peer that records each session as JSON,
 * scripted peers that replay fixed server replies, and TLS peers behind a wire tap. The TSMTPTest
 * fixture starts one SmtpTestPeer for the whole suite. At each SetUp it notes how many records
 * already exist, so newRecords and deliveries see only the current test's sessions. Each test
 * builds a SmtpSnapshot and a TPostMail and hands them to TSMTP with a RecordingSink. It then
 * checks the return code of Send, SendOutbox or Login together with the errors, statuses, notices
 * and events the sink captured.
 */
#include "mail/engine/TSMTP.h"

#include "mail/engine/Base64.h"
#include "mail/engine/MailBoxApplier.h"
#include "mail/engine/MailNotice.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"

#include "RecordingSink.h"
#include "ScriptedPeer.h"
#include "SmtpTestPeer.h"
#include "TestCertificates.h"
#include "platform/win/Gbk.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mail;
using namespace std::chrono_literals;

namespace {

class TSMTPTest : public ::testing::Test
{
protected:
    // One peer serves every test in the suite. It is created before the first test and deleted
    // after the last, so its records build up across tests.
    static void SetUpTestSuite() { s_peer = new SmtpTestPeer; }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        // If the peer failed to start, each test fails here at once, rather than later through a
        // confusing connection error.
        ASSERT_TRUE(s_peer->isRunning()) << "smtp_peer.py did not start (python3-aiosmtpd missing?)";
        // Records from earlier tests stay in the shared peer. Remembering their count lets
        // newRecords return only this test's sessions by slicing from m_seen.
        m_seen = s_peer->records().size();
    }

    // The default port is read from the suite peer at each call. Tests with their own peer or a
    // wire tap pass that port instead. The empty-password test passes 1, since Login must fail
    // there before connecting.
    static SmtpSnapshot snapshot(quint16 port = s_peer ? s_peer->port() : 0)
    {
        SmtpSnapshot s;
        s.account = QStringLiteral("acct");
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.user = QStringLiteral("sales@example.com");
        s.password = QStringLiteral("s3cret");
        s.outboxPath = QStringLiteral("acct\\发件箱");
        s.replyTimeout = 20s;
        return s;
    }

    // Builds a one-recipient mail with the given transfer encoding. It uses EXPECT_TRUE because
    // gtest's ASSERT macros can only be used in functions returning void.
    static TPostMail post(const QByteArray &encoding = "base64", const QString &body = QStringLiteral("你好"))
    {
        TPostMail p;
        p.fromAddress = QStringLiteral("sales@example.com");
        p.to = QStringList{QStringLiteral("x@example.com")};
        p.subject = QStringLiteral("报价单");
        p.textBody = body;
        EXPECT_TRUE(p.Build(encoding));
        return p;
    }

    // Records made since the test began.
    QList<QJsonObject> newRecords() const { return s_peer->records().mid(m_seen); }
    // Only records holding a data field count as deliveries. Other records, such as one holding
    // just the EHLO name, are skipped.
    QList<QJsonObject> deliveries() const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : newRecords())
            if (o.contains("data"))
                out.append(o);
        return out;
    }

    // Being inline lets the static member be defined inside the class, where every test of the
    // fixture shares it.
    static inline SmtpTestPeer *s_peer = nullptr;
    qsizetype m_seen = 0;
};

// Treats the notice record as an array of GBK C strings and converts entry i. A null entry becomes
// the text <null>, so a comparison fails with a readable value. In the tests below, entry 2 holds
// the comma-joined recipients and entry 4 the subject.
QString word(const MailNotice &notice, int i)
{
    const auto *words = reinterpret_cast<const char *const *>(notice.record());
    return words[i] ? win::Gbk::toUnicode(words[i]) : QStringLiteral("<null>");
}

TEST_F(TSMTPTest, RefusedRecipientIsToldWhileTheOthersGetTheMailWithoutBccHeader)
{
    TPostMail p;
    p.fromAddress = QStringLiteral("sales@example.com");
    p.to = QStringList{QStringLiteral("王五 <a@x.com>"), QStringLiteral("李四 <bad@example.com>")};
    p.cc = QStringList{QStringLiteral("c@x.com")};
    p.bcc = QStringList{QStringLiteral("d@x.com")};
    p.subject = QStringLiteral("s");
    p.textBody = QStringLiteral("b");
    ASSERT_TRUE(p.Build());
    RecordingSink sink;
    TSMTP smtp(snapshot(), sink);

    // Send gives 1 rather than the 0 of a clean send: the mail still went to the accepted
    // addresses, and the one refusal is reported through sink.errors.
    EXPECT_EQ(smtp.Send(p), 1);

    const auto sent = deliveries();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["rcpt"].toArray(), QJsonArray({"a@x.com", "c@x.com", "d@x.com"}));
    const QString data = sent[0]["data"].toString();
    // The Bcc address may appear only in the envelope; in the data it would be shown to the other
    // recipients.
    EXPECT_FALSE(data.contains(QLatin1String("d@x.com"))) << data.toStdString();
    EXPECT_FALSE(data.contains(QLatin1String("Bcc"), Qt::CaseInsensitive));
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].startsWith(QStringLiteral("不能发送到 bad@example.com 550"))) << sink.errors[0].toStdString();
    ASSERT_EQ(sink.notices.size(), 1u);
    // The host hears of the three the mail went to.
    EXPECT_EQ(word(*sink.notices[0], 2), QStringLiteral("a@x.com,c@x.com,d@x.com"));
    EXPECT_TRUE(sink.statuses.contains(QStringLiteral("发送完毕")));
}

TEST_F(TSMTPTest, WrongPasswordGivesMinusTwoAndSendsNothing)
{
    SmtpSnapshot s = snapshot();
    s.password = QStringLiteral("wrong");
    RecordingSink sink;
    TSMTP smtp(s, sink);
    TPostMail p = post();

    // -2 is the failed-authentication code, which Login also gives for an empty password below.
    EXPECT_EQ(smtp.Send(p), -2);
    EXPECT_EQ(sink.statuses.last(), QStringLiteral("AUTH LOGIN认证失败"));
    ASSERT_FALSE(sink.errors.isEmpty());
    EXPECT_TRUE(sink.errors.last().startsWith(QStringLiteral("密码错误，AUTH LOGIN认证失败 535")));
    // The error text must not echo the password that was tried.
    EXPECT_FALSE(sink.errors.join(u'\n').contains(QLatin1String("wrong")));
    EXPECT_TRUE(deliveries().isEmpty());
    EXPECT_TRUE(sink.notices.empty());
}

TEST_F(TSMTPTest, EmptyPasswordWhileAuthenticatingGivesMinusTwoWithoutConnecting)
{
    SmtpSnapshot s = snapshot(1);
    s.password.clear();
    RecordingSink sink;
    TSMTP smtp(s, sink);
    // Login gives -2 before any connection attempt, so no connection error reaches the sink even
    // though port 1 is used.
    EXPECT_EQ(smtp.Login(), -2);
    EXPECT_TRUE(sink.errors.isEmpty());
}

TEST_F(TSMTPTest, EmptyUserGreetsWithTheLocalPartOfTheFromAddress)
{
    SmtpSnapshot s = snapshot();
    s.user.clear();
    RecordingSink sink;
    TSMTP smtp(s, sink);
    TPostMail p = post();
    // With user cleared, the EHLO name comes from this from-address up to the @, which the peer
    // records as sales.
    p.fromAddress = QStringLiteral("sales@x.com");

    // Only the greeting is checked here, so the result of Send is ignored.
    smtp.Send(p);
    const auto records = newRecords();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records[0]["ehlo"].toString(), QStringLiteral("sales"));
}

TEST_F(TSMTPTest, DotLinesInsideBuiltEntriesArriveWhole)
{
    RecordingSink sink;
    TSMTP smtp(snapshot(), sink);
    // 8bit keeps the body lines as written. SMTP ends the data at a lone dot line, so these lines
    // arrive whole only if leading dots are doubled on sending and stripped again by the server.
    TPostMail p = post("8bit", QStringLiteral("first\r\n.\r\n..two\r\nlast"));

    EXPECT_EQ(smtp.Send(p), 0);
    const auto sent = deliveries();
    ASSERT_EQ(sent.size(), 1);
    // The body lies between CRLFs in the received data, so the match also shows that the lone dot
    // did not end the message early.
    EXPECT_TRUE(sent[0]["data"].toString().contains(QLatin1String("\r\nfirst\r\n.\r\n..two\r\nlast\r\n")));
}

TEST_F(TSMTPTest, OutboxMessageArrivesWholeAndMovesToTheSentBox)
{
    // The boxes live in a temporary folder that is removed at the end of the test.
    QTemporaryDir root;
    TAllBoxList boxes(root.path());
    TMailBox *outbox = boxes.GetBox(QStringLiteral("acct\\发件箱"));
    TPostMail p = post("8bit", QStringLiteral("line\r\n.\r\nend"));
    TMailMessage *stored = outbox->AddPostMail(p);
    ASSERT_TRUE(stored);
    SmtpSnapshot s = snapshot();
    // SendOutbox works from this list of stored files, here the one file AddPostMail just wrote.
    s.outboxFiles = QStringList{stored->file()};
    // The sink is built with an applier over boxes. The outbox and sent-box counts checked below
    // are read from those same boxes.
    MailBoxApplier applier(boxes, 0);
    RecordingSink sink(&applier);
    TSMTP smtp(s, sink);

    EXPECT_EQ(smtp.SendOutbox(), 1);

    const auto sent = deliveries();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0]["data"].toString().contains(QLatin1String("\r\nline\r\n.\r\nend\r\n")));
    // The message left the outbox, and the sent box holds it with its file present on disk.
    EXPECT_EQ(outbox->count(), 0);
    TMailBox *sentBox = boxes.GetBox(QStringLiteral("acct\\已发邮件"));
    ASSERT_EQ(sentBox->count(), 1);
    EXPECT_TRUE(QFile::exists(sentBox->MessageAt(0)->file()));
    // The event names the sent box first and the outbox second.
    EXPECT_TRUE(sink.events.contains(QStringLiteral("boxesChanged acct\\已发邮件 acct\\发件箱")));
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(word(*sink.notices[0], 4), QStringLiteral("报价单"));
}

TEST_F(TSMTPTest, UnsafeAddressNeverReachesTheEnvelope)
{
    RecordingSink sink;
    TSMTP smtp(snapshot(), sink);
    TPostMail p = post();
    p.to = QStringList{QStringLiteral("a@x.com"), QStringLiteral("b@x.com>\r\nRCPT TO:<evil@x.com")};

    EXPECT_EQ(smtp.Send(p), 1);
    const auto sent = deliveries();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["rcpt"].toArray(), QJsonArray({"a@x.com"}));
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].startsWith(QStringLiteral("不能发送到 b@x.com>")));
}

// Greets and logs in; the EHLO reply comes in two packets.
void playLogin(ScriptedPeer::Connection &c)
{
    c.send("220 scripted\r\n");
    c.readLine();
    c.send("250-scripted\r\n");
    // The pause sends the rest of the EHLO reply as a separate packet. TSMTP must keep reading
    // until the final 250 line that has no dash.
    std::this_thread::sleep_for(150ms);
    c.send("250-AUTH LOGIN\r\n250 OK\r\n");
    // The 334 prompt is sent only if the client asked for AUTH LOGIN. The two lines read next are
    // the encoded user name and password, which the script does not check.
    if (c.readLine().startsWith("AUTH LOGIN"))
        c.send("334 VXNlcm5hbWU6\r\n");
    c.readLine();
    c.send("334 UGFzc3dvcmQ6\r\n");
    c.readLine();
    c.send("235 ok\r\n");
}

TEST_F(TSMTPTest, ScriptedEhloReplyInTwoPacketsStillLogsIn)
{
    ScriptedPeer peer([](ScriptedPeer::Connection &c) {
        playLogin(c);
        // Keeps reading whatever the client sends after login, such as QUIT, until readAll
        // returns.
        c.readAll(3000);
    });
    RecordingSink sink;
    TSMTP smtp(snapshot(peer.port()), sink);
    EXPECT_EQ(smtp.Login(), 1) << sink.errors.join(u'\n').toStdString();
    EXPECT_EQ(sink.statuses.last(), QStringLiteral("SMTP认证成功"));
}

TEST_F(TSMTPTest, ScriptedRcptReplyNotLeadingWith250IsARefusal)
{
    QByteArray rest;
    ScriptedPeer peer([&rest](ScriptedPeer::Connection &c) {
        playLogin(c);
        c.readLine();
        c.send("250 reset\r\n");
        c.readLine();
        c.send("250 sender ok\r\n");
        c.readLine();
        // The reply code is 550 even though 250 appears later in the line; only a reply that leads
        // with 250 may count as acceptance.
        c.send("550 no such user 250 fooled\r\n");
        // Everything the client sends afterwards is kept, to show that DATA never followed.
        rest = c.readAll(3000);
    });
    RecordingSink sink;
    TSMTP smtp(snapshot(peer.port()), sink);
    TPostMail p = post();

    // -1 because the only recipient was refused and nothing was delivered, unlike the 1 of a
    // partly refused mail.
    EXPECT_EQ(smtp.Send(p), -1);
    // Quit and join let the script finish its read before rest is inspected.
    smtp.Quit();
    peer.join();
    EXPECT_FALSE(rest.contains("DATA")) << rest.constData();
    EXPECT_TRUE(sink.notices.empty());
}

TEST_F(TSMTPTest, ScriptedCancelDuringDataNeverSendsTheEndLine)
{
    QByteArray data;
    ScriptedPeer peer([&data](ScriptedPeer::Connection &c) {
        playLogin(c);
        for (const char *reply : {"250 reset\r\n", "250 sender\r\n", "250 rcpt\r\n", "354 go\r\n"}) {
            c.readLine();
            c.send(reply);
        }
        data = c.readAll(3000);
    });
    RecordingSink sink;
    TSMTP smtp(snapshot(peer.port()), sink);
    // Cancel is called at the first progress report of a bar with more than 10 steps that has
    // moved past 0. This lands the cancel while the body is being written.
    sink.onProgress = [&smtp](MailTransferSink::Bar, qint64 value, qint64 maximum) {
        if (maximum > 10 && value > 0)
            smtp.Cancel();
    };
    // A 400000-character body keeps the data in flight long enough for the cancel to land mid-way.
    TPostMail p = post("base64", QString(400000, u'x'));

    EXPECT_EQ(smtp.Send(p), -1);
    peer.join();
    EXPECT_GT(data.size(), 0);
    // A CRLF dot CRLF would tell the server the message is complete. A cancelled send must stop
    // short of it, so the server gets no mail.
    EXPECT_FALSE(data.contains("\r\n.\r\n")) << data.right(40).constData();
    EXPECT_TRUE(sink.notices.empty());
}

// STARTTLS when offered, TLS from the first byte on port 465: the name and
// password never cross the wire in the clear and the message arrives; a
// certificate of another host is refused before anything is sent.
TEST_F(TSMTPTest, TlsKeepsThePasswordOffTheWireAndACertificateOfAnotherHostIsRefused)
{
    TestCertificates certificates;
    ASSERT_TRUE(certificates.isValid());
    // From here the process trusts only the test authority. The other-host certificate is also
    // signed by it, so that certificate can fail only on its name.
    certificates.trust();
    const struct
    {
        const char *name;
        bool loopback, implicit;
        int result;
    } cases[] = {
        {"starttls", true, false, 0},
        {"implicit", true, true, 0},
        {"starttls, other host", false, false, -1},
        {"implicit, other host", false, true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh TLS peer, started with that case's certificate and key.
        SmtpTestPeer peer(true, certificates.certFile(c.loopback), certificates.keyFile(c.loopback), c.implicit);
        ASSERT_TRUE(peer.isRunning());
        // The tap sits between TSMTP and the peer and keeps the bytes the client sends, so the
        // checks below see exactly what crossed the wire.
        WireTap tap(peer.port());
        SmtpSnapshot s = snapshot(tap.port());
        s.implicitTls = c.implicit;
        RecordingSink sink;
        TSMTP smtp(s, sink);
        TPostMail p = post();
        EXPECT_EQ(smtp.Send(p), c.result) << sink.errors.join(u'\n').toStdString();
        const QByteArray wire = tap.fromClient();
        // Neither the encoded password nor the word AUTH may show. Both travel only inside TLS,
        // and with a refused certificate they are not sent at all.
        EXPECT_FALSE(wire.contains(Base64Encode("s3cret")));
        EXPECT_FALSE(wire.contains("AUTH"));
        qsizetype delivered = 0;
        for (const QJsonObject &o : peer.records())
            delivered += o.contains("data");
        // There is exactly one delivery when the certificate matched, and none when it did not.
        EXPECT_EQ(delivered, c.result == 0 ? 1 : 0);
        if (c.result < 0) {
            ASSERT_FALSE(sink.errors.isEmpty());
            EXPECT_TRUE(sink.errors.last().contains(QStringLiteral("证书未通过验证"))) << sink.errors.last().toStdString();
        } else if (!c.implicit) {
            EXPECT_TRUE(wire.contains("STARTTLS\r\n"));
        }
    }
}

} // namespace
