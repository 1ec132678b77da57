/*
 * Runs TPOP3 against a real dovecot peer and against scripted in-process servers, then checks what
 * lands in the boxes on disk, what the RecordingSink records and what is left on the server. Each
 * test gets a fresh mail root, a cache folder and a TAllBoxList over that root. snapshot() builds
 * the Pop3Snapshot for a run and takes its known UIDs from that list, so a run after a receive
 * skips what the receive stored. receive() puts a MailBoxApplier behind the sink so that stored
 * messages reach the boxes. servePop3 plays a plain server that can send byte by byte, stall on
 * one message or understate one size.
 */
#include "mail/engine/TPOP3.h"

#include "mail/engine/MailBoxApplier.h"
#include "mail/engine/MailNotice.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"

#include "DovecotTestPeer.h"
#include "RecordingSink.h"
#include "ScriptedPeer.h"
#include "TestCertificates.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace mail;
using namespace std::chrono_literals;

namespace {

// Bare LF line ends and a body line that starts with a dot; the first test expects the stored file
// to have CRLF ends and the dot line exactly as it was sent.
const QByteArray kM1 = "From: a@example.com\nTo: sales@example.com\nSubject: m1\n\nfirst\n.hidden\nlast\n";
// Its subject holds "pills" in lower case, and the snapshot's junk rule spells PILLS, so the tests
// expect this one caught as junk and never stored.
const QByteArray kM2 = "From: spam@example.com\nTo: sales@example.com\nSubject: cheap pills\n\nbuy\n";
const QByteArray kM3 = "From: Boss <boss@example.com>\nTo: sales@example.com\nSubject: m3\n\nsee me\n";

// Gives an empty array both for a missing file and for an empty one, so a contains() check on the
// result fails in either case.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TPOP3Test : public ::testing::Test
{
protected:
    // A new box list over this test's own temporary root, so no box state carries over between
    // tests; the last test replaces it to reload what is on disk.
    void SetUp() override { m_boxes = std::make_unique<TAllBoxList>(m_root.path()); }

    // knownUids is read from the box list when this is called, so a snapshot made after a receive
    // carries that receive's UIDs. The account names the top box folder and keys the known UIDs,
    // which is why scripted cases pass a name of their own.
    Pop3Snapshot snapshot(quint16 port, const QString &account = QStringLiteral("acct")) const
    {
        Pop3Snapshot s;
        s.account = account;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.user = QStringLiteral("sales");
        s.password = QStringLiteral("s3cret");
        s.junkRules = QStringList{QStringLiteral("邮件主题含有:PILLS")};
        s.routes = QStringList{QStringLiteral("boss@example.com=acct\\收件箱\\老板")};
        s.knownUids = Pop3Snapshot::AccountUids(*m_boxes, account);
        s.mailRoot = m_root.path();
        s.cacheFolder = m_cache.path();
        // Leaves dovecot room to answer; the silence test cuts this to 300ms so that its run ends
        // quickly.
        s.replyTimeout = 20s;
        return s;
    }

    // Each message is delivered before the peer starts and is named from its position, with %1
    // used twice: the second becomes 2.m2.
    bool startDovecot(DovecotTestPeer &peer, std::initializer_list<QByteArray> messages)
    {
        int n = 0;
        for (const QByteArray &m : messages)
            peer.deliver(QStringLiteral("%1.m%1").arg(++n), m);
        return peer.start();
    }

    // A run with the box applier behind the recording sink.
    int receive(const Pop3Snapshot &s, RecordingSink *out = nullptr)
    {
        // The applier writes into the fixture's m_boxes, so GetBox calls after this return see
        // what the run stored.
        MailBoxApplier applier(*m_boxes, 0);
        RecordingSink sink(&applier);
        TPOP3 pop(s, sink);
        const int result = pop.Receive();
        // The sink is copied out after Receive returns, so the caller keeps its errors, notices,
        // stored list and receive errors once the local applier is gone.
        if (out)
            *out = sink;
        // The tests read a non-negative result as the number of messages stored, and a negative
        // one as an error: -1 for a timeout or a refused certificate, -2 for a refused password.
        return result;
    }

    // Box names use backslashes, but files on disk use slashes under the root.
    QString boxFile(const QString &relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
    QTemporaryDir m_cache;
    std::unique_ptr<TAllBoxList> m_boxes;
};

// Of three messages, kM2 is junk, kM3 is routed and kM1 goes to the inbox, so two are stored; a
// second run with a fresh snapshot stores none.
TEST_F(TPOP3Test, ReceiveStoresRoutesFiltersJunkAndSkipsKnownMailOnTheRerun)
{
    DovecotTestPeer peer;
    ASSERT_TRUE(startDovecot(peer, {kM1, kM2, kM3}));
    RecordingSink sink;

    EXPECT_EQ(receive(snapshot(peer.port()), &sink), 2) << sink.errors.join(u'\n').toStdString();

    // The stored file has CRLF line ends, and the dot-started line is unchanged.
    EXPECT_TRUE(fileBytes(boxFile(QStringLiteral("acct/收件箱/1.eml"))).contains("\r\nfirst\r\n.hidden\r\nlast\r\n"));
    EXPECT_TRUE(QFile::exists(boxFile(QStringLiteral("acct/收件箱/老板/1.eml"))));
    TMailBox *inbox = m_boxes->GetBox(QStringLiteral("acct\\收件箱"));
    ASSERT_EQ(inbox->count(), 1);
    EXPECT_EQ(inbox->MessageAt(0)->uid(), QStringLiteral("1"));
    EXPECT_EQ(m_boxes->GetBox(QStringLiteral("acct\\收件箱\\老板"))->MessageAt(0)->uid(), QStringLiteral("3"));
    EXPECT_FALSE(inbox->isDirty()); // its index was saved
    EXPECT_TRUE(fileBytes(boxFile(QStringLiteral("acct/收件箱/Mail.ini"))).contains("ID=1"));
    // One notice for each stored message, none for the junk.
    EXPECT_EQ(sink.notices.size(), 2u);
    // One of the three has left the server after this run, even though delAfterRead is off.
    EXPECT_EQ(peer.messageCount(), 2);

    // The box folder and its files are the owner's alone.
    auto mode = [this](const char *relative) {
        // The result of stat is not checked; on failure info stays zeroed, so the mode reads 0 and
        // the check fails.
        struct stat info{};
        ::stat(QFile::encodeName(boxFile(QString::fromUtf8(relative))).constData(), &info);
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode("acct/收件箱"), 0700u);
    for (const char *file : {"acct/收件箱/1.eml", "acct/收件箱/Mail.ini", "acct/收件箱/老板/1.eml"})
        EXPECT_EQ(mode(file), 0600u) << file;

    // This snapshot is built after the first run, so its known UIDs hold 1 and 3 and nothing is
    // fetched.
    EXPECT_EQ(receive(snapshot(peer.port())), 0);
    // Waits for two session records; the second must show that no message was retrieved, so known
    // mail is skipped without a RETR.
    const QStringList sessions = peer.logouts(2);
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_TRUE(sessions[1].contains(QLatin1String("retr=0/"))) << sessions[1].toStdString();
}

TEST_F(TPOP3Test, DelAfterReadEmptiesTheMaildir)
{
    DovecotTestPeer peer;
    ASSERT_TRUE(startDovecot(peer, {kM1, kM2, kM3}));
    Pop3Snapshot s = snapshot(peer.port());
    // With this set, stored mail is removed from the server as well.
    s.delAfterRead = true;

    EXPECT_EQ(receive(s), 2);
    peer.logouts(1);
    // All three are gone, the junk message included.
    EXPECT_EQ(peer.messageCount(), 0);
}

// The second of three messages is larger than the limit: it is named and
// stays on the server, also when read mail is deleted; the first and third
// are received, this run and the next.
TEST_F(TPOP3Test, AMessageTooLargeStaysOnTheServerAndTheReceiveGoesOn)
{
    // The subject is an RFC 2047 base64 encoded word, and the 4000-byte body puts this message
    // past the 2000-byte limit set below.
    const QByteArray large = "From: Big <big@example.com>\nTo: sales@example.com\nSubject: =?utf-8?B?"
                             + QByteArray("大附件").toBase64() + "?=\n\n" + QByteArray(4000, 'x') + "\n";
    DovecotTestPeer peer;
    ASSERT_TRUE(startDovecot(peer, {kM1, large, kM3}));
    Pop3Snapshot s = snapshot(peer.port());
    // With no junk rule, only the size can keep a message back.
    s.junkRules.clear();
    s.delAfterRead = true;
    s.maxMessageBytes = 2000;

    RecordingSink sink;
    EXPECT_EQ(receive(s, &sink), 2) << sink.errors.join(u'\n').toStdString();
    EXPECT_EQ(m_boxes->GetBox(QStringLiteral("acct\\收件箱"))->count(), 1);
    EXPECT_EQ(m_boxes->GetBox(QStringLiteral("acct\\收件箱\\老板"))->count(), 1);
    ASSERT_EQ(sink.errors.size(), 2) << sink.errors.join(u'\n').toStdString(); // the count, then the message
    EXPECT_TRUE(sink.errors[1].startsWith(QStringLiteral("邮件过大"))) << sink.errors[1].toStdString();
    EXPECT_TRUE(sink.errors[1].endsWith(QStringLiteral("已留在服务器上：Big<big@example.com> 大附件")))
        << sink.errors[1].toStdString();
    // A single failed step, on the Message bar, for the one message that was too large.
    EXPECT_EQ(sink.failedSteps, QList<MailTransferSink::Bar>{MailTransferSink::Bar::Message});
    peer.logouts(1);
    // Only the large message stays, although read mail is deleted.
    EXPECT_EQ(peer.messageCount(), 1);

    // In the background the mail centre hears of it; the next run fetches
    // nothing else and leaves it where it is.
    s = snapshot(peer.port());
    // A fresh snapshot has delAfterRead off; in the background the too-large message goes to
    // receiveErrors as -5 with the account and its From and subject.
    s.background = true;
    s.maxMessageBytes = 2000;
    RecordingSink background;
    // Only the large message is left on the server, so nothing is stored.
    EXPECT_EQ(receive(s, &background), 0);
    ASSERT_EQ(background.receiveErrors.size(), 1);
    EXPECT_EQ(background.receiveErrors[0].first, -5);
    EXPECT_EQ(background.receiveErrors[0].second, QStringLiteral("acct\\Big<big@example.com> 大附件"));
    peer.logouts(2);
    EXPECT_EQ(peer.messageCount(), 1);
}

TEST_F(TPOP3Test, WrongPasswordGivesMinusTwo)
{
    DovecotTestPeer peer;
    ASSERT_TRUE(startDovecot(peer, {kM1}));
    // The same wrong password is tried in the foreground and in the background, against one peer.
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        Pop3Snapshot s = snapshot(peer.port());
        s.password = QStringLiteral("wrong");
        s.background = background;
        RecordingSink sink;
        EXPECT_EQ(receive(s, &sink), -2);
        // In the background the failure goes to receiveErrors as (-2, account) and errors stays
        // empty; in the foreground it is the other way round.
        if (background) {
            ASSERT_EQ(sink.receiveErrors.size(), 1);
            EXPECT_EQ(sink.receiveErrors[0], std::make_pair(-2, QStringLiteral("acct")));
            EXPECT_TRUE(sink.errors.isEmpty());
        } else {
            EXPECT_TRUE(sink.errors.contains(QStringLiteral("收邮件密码错误")));
            EXPECT_TRUE(sink.receiveErrors.isEmpty());
        }
    }
    // A failed login leaves the mail in place.
    EXPECT_EQ(peer.messageCount(), 1);
}

TEST_F(TPOP3Test, CancelDuringRetrDeletesNothing)
{
    DovecotTestPeer peer;
    ASSERT_TRUE(startDovecot(peer, {kM1, kM2, kM3}));
    Pop3Snapshot s = snapshot(peer.port());
    s.delAfterRead = true;
    RecordingSink sink;
    TPOP3 pop(s, sink);
    // onProgress is called from inside Receive; calling Cancel on the first Message bar stops the
    // run before any message is stored.
    sink.onProgress = [&pop](MailTransferSink::Bar bar, qint64, qint64) {
        if (bar == MailTransferSink::Bar::Message)
            pop.Cancel();
    };

    // A cancelled run returns 0 and not a negative code.
    EXPECT_EQ(pop.Receive(), 0);
    EXPECT_TRUE(sink.stored.isEmpty());
    // All three stay on the server despite delAfterRead.
    EXPECT_EQ(peer.messageCount(), 3);
}

TEST_F(TPOP3Test, AutoDelVirusDeletesScrButKeepsExe)
{
    QTemporaryDir files;
    auto withAttachment = [&files](const QString &subject, const QString &name) {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Both attachments hold the same bytes, so only the file name can tell the two messages
        // apart.
        f.write("MZ\x90");
        f.close();
        TPostMail post;
        post.fromAddress = QStringLiteral("x@example.com");
        post.to = QStringList{QStringLiteral("sales@example.com")};
        post.subject = subject;
        post.textBody = QStringLiteral("see attached");
        post.attachments = QStringList{path};
        EXPECT_TRUE(post.Build());
        return post.source();
    };
    DovecotTestPeer peer;
    ASSERT_TRUE(startDovecot(peer, {withAttachment(QStringLiteral("virus"), QStringLiteral("x.scr")),
                                    withAttachment(QStringLiteral("tool"), QStringLiteral("setup.exe"))}));
    Pop3Snapshot s = snapshot(peer.port());
    s.autoDelVirus = true;
    RecordingSink sink;

    // With autoDelVirus set, the .scr message is dropped and reported as -4 with the account and
    // its subject, while the .exe message is stored.
    EXPECT_EQ(receive(s, &sink), 1);
    ASSERT_EQ(sink.receiveErrors.size(), 1);
    EXPECT_EQ(sink.receiveErrors[0], std::make_pair(-4, QStringLiteral("acct\\virus")));
    ASSERT_EQ(sink.stored.size(), 1);
    EXPECT_EQ(m_boxes->GetBox(QStringLiteral("acct\\收件箱"))->MessageAt(0)->subject(), QStringLiteral("tool"));
    peer.logouts(1);
    // Only one of the two remains on the server, though delAfterRead is off.
    EXPECT_EQ(peer.messageCount(), 1);
}

// A POP3 server over numbered messages whose UIDs are "1", "2", ...; each
// reply goes out in one piece, or a byte at a time.
// With stallAt, RETR of that message sends its first line and nothing more,
// and then sets *stalled when given. With understatedAt, LIST gives 100
// bytes for that message whatever its size.
void servePop3(ScriptedPeer::Connection &c, const QList<QByteArray> &messages, bool byteByByte = false,
               const QByteArray &ok = "+OK", int stallAt = 0, std::atomic<bool> *stalled = nullptr,
               int understatedAt = 0)
{
    // byteByByte sends each byte in its own call, so the client must rebuild replies from many
    // tiny reads.
    auto send = [&](const QByteArray &bytes) {
        if (!byteByByte)
            return c.send(bytes);
        for (char b : bytes)
            c.send(QByteArrayView(&b, 1));
    };
    send(ok + " ready\r\n");
    for (;;) {
        // A closed connection reads as an empty line, which ends the session below just as QUIT
        // does.
        const QByteArray line = c.readLine().trimmed();
        const QList<QByteArray> words = line.split(' ');
        const QByteArray verb = words[0].toUpper();
        const int n = words.size() > 1 ? words[1].toInt() : 0;
        if (line.isEmpty() || verb == "QUIT") {
            send(ok + " bye\r\n");
            return;
        } else if (verb == "CAPA") {
            send("-ERR unknown command\r\n"); // a server of RFC 1939 alone
        } else if (verb == "STAT") {
            send(ok + ' ' + QByteArray::number(messages.size()) + " 0\r\n");
        } else if (verb == "UIDL" || verb == "LIST") {
            QByteArray reply = ok + "\r\n";
            for (int i = 0; i < messages.size(); ++i)
                reply += QByteArray::number(i + 1) + ' '
                    + (verb == "UIDL"            ? QByteArray::number(i + 1)
                           : i + 1 == understatedAt ? QByteArray("100")
                                                    : QByteArray::number(messages[i].size()))
                    + "\r\n";
            send(reply + ".\r\n");
        } else if (verb == "RETR" && n == stallAt) {
            // Sends the reply status and the first line of the message, including its '\n', with
            // no closing dot, so the client waits for the rest.
            send(ok + "\r\n" + messages[n - 1].left(messages[n - 1].indexOf('\n') + 1));
            if (stalled)
                *stalled = true;
        } else if ((verb == "RETR" || verb == "TOP") && n >= 1 && n <= messages.size()) {
            send(ok + "\r\n" + messages[n - 1] + ".\r\n");
        } else {
            // USER, PASS, DELE and any other command get a bare status line.
            send(ok + "\r\n");
        }
    }
}

TEST_F(TPOP3Test, ScriptedLowerCaseOkAndByteByByteRepliesParseTheSame)
{
    // The body line "..dot" is dot-stuffed on the wire, and the stored file is expected to hold
    // ".dot".
    const QByteArray message = "From: a@example.com\r\nSubject: s\r\n\r\nbody\r\n..dot\r\n";
    struct Case { const char *ok; bool byteByByte; };
    for (const Case &c : {Case{"+ok", false}, Case{"+OK", true}}) {
        SCOPED_TRACE(c.ok);
        ScriptedPeer peer([&](ScriptedPeer::Connection &conn) { servePop3(conn, {message}, c.byteByByte, c.ok); });
        RecordingSink sink;
        // The sink has no applier behind it, so the test reads the stored file through sink.stored
        // and not from a box.
        TPOP3 pop(snapshot(peer.port(), c.byteByByte ? QStringLiteral("bytes") : QStringLiteral("lower")), sink);
        EXPECT_EQ(pop.Receive(), 1) << sink.errors.join(u'\n').toStdString();
        ASSERT_EQ(sink.stored.size(), 1);
        EXPECT_EQ(fileBytes(sink.stored[0].file), "From: a@example.com\r\nSubject: s\r\n\r\nbody\r\n.dot\r\n");
    }
}

TEST_F(TPOP3Test, ScriptedSilenceGivesMinusOneAndATimeOutNoticeInTheBackground)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        // Replies to nothing after the first command and holds the connection for 3000ms, well
        // past the 300ms reply timeout, so the client gives up first.
        ScriptedPeer peer([](ScriptedPeer::Connection &c) {
            c.send("+OK ready\r\n");
            c.readLine();
            c.readAll(3000); // silent after USER
        });
        Pop3Snapshot s = snapshot(peer.port());
        s.background = background;
        s.replyTimeout = 300ms;
        RecordingSink sink;
        TPOP3 pop(s, sink);
        EXPECT_EQ(pop.Receive(), -1);
        // Receive returns -1 either way; in the background the timeout is reported to
        // receiveErrors as -3 and not as -1.
        if (background) {
            ASSERT_EQ(sink.receiveErrors.size(), 1);
            EXPECT_EQ(sink.receiveErrors[0], std::make_pair(-3, QStringLiteral("acct")));
        } else {
            EXPECT_TRUE(sink.errors.contains(QStringLiteral("等待应答超时,可能是网络或服务器忙")));
        }
    }
}

// Both accounts see a message with UID "1"; known UIDs are kept per account, so the second account
// still fetches its own.
TEST_F(TPOP3Test, ScriptedTwoAccountsWithTheSameUidEachFetchTheirMessage)
{
    for (const QString &account : {QStringLiteral("one"), QStringLiteral("two")}) {
        SCOPED_TRACE(account.toStdString());
        // The account name goes into the subject, so each server sends a different message under
        // the same UID.
        const QByteArray message = "From: a@example.com\r\nSubject: " + account.toLatin1() + "\r\n\r\nx\r\n";
        ScriptedPeer peer([&](ScriptedPeer::Connection &c) { servePop3(c, {message}); });
        EXPECT_EQ(receive(snapshot(peer.port(), account)), 1);
        TMailBox *inbox = m_boxes->GetBox(account + QStringLiteral("\\收件箱"));
        ASSERT_EQ(inbox->count(), 1);
        EXPECT_EQ(inbox->MessageAt(0)->uid(), QStringLiteral("1"));
    }
}

TEST_F(TPOP3Test, ListHeadersReportsEveryMessageWithJunkMarked)
{
    DovecotTestPeer peer;
    ASSERT_TRUE(startDovecot(peer, {kM1, kM2, kM3}));
    RecordingSink sink;
    TPOP3 pop(snapshot(peer.port()), sink);

    // Lists headers from the server without storing or deleting anything; the row order follows
    // the message numbers.
    EXPECT_EQ(pop.ListHeaders(true), 0);
    ASSERT_EQ(sink.rows.size(), 3);
    EXPECT_EQ(sink.rows[1].subject, QStringLiteral("cheap pills"));
    // The junk row is flagged and is not marked new, while the first row is marked new.
    EXPECT_TRUE(sink.rows[1].junk);
    EXPECT_FALSE(sink.rows[1].markedNew);
    EXPECT_EQ(sink.rows[2].from, QStringLiteral("Boss<boss@example.com>"));
    EXPECT_EQ(sink.rows[2].uid, QStringLiteral("3"));
    EXPECT_TRUE(sink.rows[0].markedNew);
    EXPECT_EQ(peer.messageCount(), 3);
}

// TLS with dovecot: STLS on the plain port, or TLS from the first byte on
// POP3S. The password never crosses the wire in the clear; a certificate
// for another host is refused before the user name is sent.
TEST_F(TPOP3Test, TlsKeepsThePasswordOffTheWireAndACertificateOfAnotherHostIsRefused)
{
    TestCertificates certificates;
    ASSERT_TRUE(certificates.isValid());
    // The test certificates are trusted for this process, so a refusal below can only come from
    // the host check.
    certificates.trust();
    DovecotTestPeer good, other;
    good.useTls(certificates.certFile(true), certificates.keyFile(true));
    // other serves the certificate that does not match the host the client connects to.
    other.useTls(certificates.certFile(false), certificates.keyFile(false));
    ASSERT_TRUE(startDovecot(good, {kM1}));
    ASSERT_TRUE(startDovecot(other, {kM1}));
    const struct
    {
        const char *name;
        DovecotTestPeer *peer;
        bool implicit;
        int result;
    } cases[] = {
        {"stls", &good, false, 1},
        {"pop3s", &good, true, 0}, // the message is held already
        {"stls, other host", &other, false, -1},
        {"pop3s, other host", &other, true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // WireTap relays between client and server and records what the client sends, so the test
        // can check for plain text on the wire.
        WireTap tap(c.implicit ? c.peer->tlsPort() : c.peer->port());
        Pop3Snapshot s = snapshot(tap.port());
        s.implicitTls = c.implicit;
        RecordingSink sink;
        EXPECT_EQ(receive(s, &sink), c.result) << sink.errors.join(u'\n').toStdString();
        const QByteArray wire = tap.fromClient();
        EXPECT_FALSE(wire.contains("s3cret"));
        // No USER in the recorded bytes means the login was sent only after TLS was up, including
        // in the refused cases.
        EXPECT_FALSE(wire.contains("USER"));
        if (c.result < 0) {
            ASSERT_EQ(sink.errors.size(), 1);
            EXPECT_TRUE(sink.errors[0].contains(QStringLiteral("证书未通过验证"))) << sink.errors[0].toStdString();
        } else {
            // On the plain port the session must start with CAPA and then STLS; with implicit TLS
            // the client sends no plain text at all.
            EXPECT_EQ(wire.startsWith("CAPA\r\nSTLS\r\n"), !c.implicit) << wire.left(40).toStdString();
        }
    }
    // Two successful runs, yet one copy in the inbox.
    EXPECT_EQ(m_boxes->GetBox(QStringLiteral("acct\\收件箱"))->count(), 1);

    // In the background a refused certificate is a receive error.
    Pop3Snapshot s = snapshot(other.port());
    // The background run against other's plain port reports the refused certificate in
    // receiveErrors as -1.
    s.background = true;
    RecordingSink sink;
    EXPECT_EQ(receive(s, &sink), -1);
    ASSERT_EQ(sink.receiveErrors.size(), 1);
    EXPECT_EQ(sink.receiveErrors[0].first, -1);
}

// A server whose LIST gives 100 bytes for the second of three messages of
// 300K: the message is read whole and stored when it is within the limit;
// past the limit (and within twice the limit) it is read to its end, left on
// the server and named. Either way the third comes in after it.
TEST_F(TPOP3Test, ScriptedUnderstatedSizeNeitherCutsTheMessageNorBlocksTheBox)
{
    QByteArray big = "From: Big <big@example.com>\r\nSubject: big\r\n\r\n";
    // 300 << 10 is 307200; numbered lines of about 75 bytes are added until big reaches at least
    // that size.
    for (int i = 0; big.size() < 300 << 10; ++i)
        big += QByteArray::number(i) + ' ' + QByteArray(70, 'x') + "\r\n";
    const QList<QByteArray> messages{"From: a@example.com\r\nSubject: one\r\n\r\n1\r\n", big,
                                     "From: a@example.com\r\nSubject: three\r\n\r\n3\r\n"};
    const struct
    {
        const char *name;
        qint64 limit;
        bool background;
    } cases[] = {
        {"within the limit", 1 << 20, false},
        {"past the limit", 200 << 10, false},
        {"past the limit, in the background", 200 << 10, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome is chosen from the real size of big, not from the 100 bytes that LIST
        // reports.
        const bool stored = c.limit > big.size();
        ScriptedPeer peer([&](ScriptedPeer::Connection &conn) {
            // understatedAt 2 makes LIST report big at 100 bytes.
            servePop3(conn, messages, false, "+OK", 0, nullptr, 2);
        });
        // The case name with spaces and commas removed, such as "pastthelimitinthebackground",
        // becomes the account, so each case has boxes and known UIDs of its own.
        Pop3Snapshot s = snapshot(peer.port(), QString::fromLatin1(c.name).remove(u' ').remove(u','));
        s.maxMessageBytes = c.limit;
        s.background = c.background;
        RecordingSink sink;
        EXPECT_EQ(receive(s, &sink), stored ? 3 : 2) << sink.errors.join(u'\n').toStdString();
        QStringList uids;
        for (const StoredMessage &m : sink.stored)
            uids << m.uid;
        EXPECT_EQ(uids, stored ? QStringList({"1", "2", "3"}) : QStringList({"1", "3"}));
        if (stored) {
            ASSERT_EQ(sink.stored.size(), 3);
            // byte-identical to big, so the understated size did not cut the message short.
            EXPECT_EQ(fileBytes(sink.stored[1].file), big);
        } else if (c.background) {
            ASSERT_EQ(sink.receiveErrors.size(), 1);
            EXPECT_EQ(sink.receiveErrors[0].first, -5);
            EXPECT_EQ(sink.receiveErrors[0].second, s.account + QStringLiteral("\\Big<big@example.com> big"));
        } else {
            ASSERT_FALSE(sink.errors.isEmpty());
            EXPECT_TRUE(sink.errors.last().startsWith(QStringLiteral("邮件过大"))) << sink.errors.last().toStdString();
            EXPECT_TRUE(sink.errors.last().endsWith(QStringLiteral("已留在服务器上：Big<big@example.com> big")))
                << sink.errors.last().toStdString();
            EXPECT_EQ(sink.failedSteps, QList<MailTransferSink::Bar>{MailTransferSink::Bar::Message});
        }
        // Waits for the server thread to end before the peer goes out of scope.
        peer.join();
    }
}

// Servers that send without end: a message past its size, a list of ids.
// Each run stops with a message and a closed connection, nothing stored,
// the memory it took bounded. A STAT count at the integer limit hides no
// mail.
TEST_F(TPOP3Test, ScriptedEndlessRepliesAreCutAndAHugeStatCountHidesNoMail)
{
    const QByteArray message = "From: a@example.com\r\nSubject: s\r\n\r\nbody\r\n";
    enum class Kind { EndlessRetr, EndlessUidl, HugeStat };
    const struct
    {
        const char *name;
        Kind kind;
        int result;
        const char *error;
    } cases[] = {
        {"endless RETR", Kind::EndlessRetr, -1, "邮件过大"},
        {"endless UIDL", Kind::EndlessUidl, -1, "服务器的应答过长"},
        {"STAT 2147483647", Kind::HugeStat, 2, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer([&](ScriptedPeer::Connection &conn) {
            conn.send("+OK ready\r\n");
            for (;;) {
                const QByteArray line = conn.readLine().trimmed();
                const QByteArray verb = line.split(' ').first().toUpper();
                const int n = line.split(' ').value(1).toInt();
                if (line.isEmpty() || verb == "QUIT")
                    return;
                if (verb == "CAPA") {
                    conn.send("-ERR\r\n");
                } else if (verb == "STAT") {
                    // A count at the int maximum and a huge total; the LIST below still names only
                    // three messages.
                    conn.send(c.kind == Kind::HugeStat ? "+OK 2147483647 99999999999\r\n" : "+OK 3 300\r\n");
                } else if (verb == "UIDL" && c.kind == Kind::EndlessUidl) {
                    QByteArray block = "+OK\r\n";
                    for (int i = 1; i <= 10000; ++i)
                        block += QByteArray::number(i) + " uid" + QByteArray::number(i) + "\r\n";
                    // "+OK\r\n" is five bytes, so mid(5) drops the status line after the first
                    // block and keeps sending the id lines until the client stops taking them.
                    while (conn.trySend(block))
                        block = block.mid(block.startsWith("+OK") ? 5 : 0);
                    return;
                } else if (verb == "UIDL" || verb == "LIST") {
                    conn.send(verb == "UIDL" ? "+OK\r\n1 u1\r\n2 u2\r\n3 u3\r\n.\r\n"
                                             : "+OK\r\n1 100\r\n2 100\r\n3 9223372036854775807\r\n.\r\n");
                } else if (verb == "RETR" && c.kind == Kind::EndlessRetr) {
                    conn.send(QByteArray("+OK\r\n" + message));
                    const QByteArray more(65536, 'x');
                    // After a whole message, 64K lines follow with no closing dot, until the
                    // client stops reading.
                    while (conn.trySend(QByteArray(more + "\r\n"))) {
                    }
                    return;
                } else if (verb == "RETR") {
                    // An X-N line after the body makes each stored file differ by message number.
                    conn.send(QByteArray("+OK\r\n" + message + "X-N: " + QByteArray::number(n) + "\r\n.\r\n"));
                } else if (verb == "TOP") {
                    conn.send(QByteArray("+OK\r\n" + message.left(message.indexOf("\r\n\r\n") + 2) + ".\r\n"));
                } else {
                    conn.send("+OK\r\n");
                }
            }
        });
        // ru_maxrss is the peak resident size in kilobytes on Linux; the check below bounds its
        // growth during one run at 200 * 1024, about 200 MiB.
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        RecordingSink sink;
        const QString account = QString::fromLatin1(c.name).remove(u' ');
        Pop3Snapshot s = snapshot(peer.port(), account);
        // An 8 MiB limit sits far above the 100-byte sizes listed and far below the qint64 size of
        // the third message.
        s.maxMessageBytes = 8 << 20;
        EXPECT_EQ(receive(s, &sink), c.result) << sink.errors.join(u'\n').toStdString();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "kilobytes";
        if (c.error) {
            ASSERT_FALSE(sink.errors.isEmpty());
            EXPECT_TRUE(sink.errors.last().contains(QString::fromUtf8(c.error))) << sink.errors.last().toStdString();
            EXPECT_TRUE(sink.stored.isEmpty());
        } else {
            // The third, listed at the largest size there is, stays on the
            // server by name.
            EXPECT_EQ(m_boxes->GetBox(account + QStringLiteral("\\收件箱"))->count(), 2);
            ASSERT_FALSE(sink.errors.isEmpty());
            EXPECT_TRUE(sink.errors.last().contains(QStringLiteral("已留在服务器上"))) << sink.errors.last().toStdString();
        }
        peer.join();
    }
}

// A receive killed after half the messages, then another: every message
// once, each with its id; no half-written file is left.
TEST_F(TPOP3Test, ScriptedReceiveKilledHalfWayThenRunAgainHoldsEveryMessageOnce)
{
    QList<QByteArray> messages;
    for (int i = 1; i <= 10; ++i)
        messages.append("From: a@example.com\r\nSubject: m" + QByteArray::number(i) + "\r\n\r\nbody\r\n");
    const QString inbox = boxFile(QStringLiteral("acct/收件箱"));
    {
        // The server stalls at the sixth message; the run is killed there.
        std::atomic<bool> stalled{false};
        // The server stalls on the sixth RETR, after the first five are sent whole, and sets
        // stalled.
        ScriptedPeer stalling([&](ScriptedPeer::Connection &c) { servePop3(c, messages, false, "+OK", 6, &stalled); });
        const Pop3Snapshot s = snapshot(stalling.port());
        // The run happens in a forked child so that it can be killed mid-run without killing the
        // test; the child opens its own box list over the same root.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TAllBoxList boxes(m_root.path());
            MailBoxApplier applier(boxes, 0);
            TPOP3 pop(s, applier);
            pop.Receive();
            ::_exit(0);
        }
        // Waits until the server has stalled and five messages are on disk, so the kill comes
        // while the sixth is half received.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return stalled && QDir(inbox).entryList({QStringLiteral("*.eml")}, QDir::Files).size() == 5;
        }));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(QDir(inbox).entryList({QStringLiteral("*.eml")}, QDir::Files).size(), 5);
        EXPECT_FALSE(QFile::exists(inbox + QStringLiteral("/Mail.ini"))); // the run never got to save it
    }
    ScriptedPeer whole([&](ScriptedPeer::Connection &c) { servePop3(c, messages); });
    // The box list is replaced so the next run sees only what the killed run left on disk.
    m_boxes = std::make_unique<TAllBoxList>(m_root.path());
    // Returns 5: the five files the killed run left count as held, even though Mail.ini was never
    // written, so only messages 6 to 10 are fetched.
    EXPECT_EQ(receive(snapshot(whole.port())), 5);
    TMailBox *box = m_boxes->GetBox(QStringLiteral("acct\\收件箱"));
    ASSERT_EQ(box->count(), 10);
    QSet<QString> uids, subjects;
    for (qsizetype i = 0; i < box->count(); ++i) {
        uids.insert(box->MessageAt(i)->uid());
        subjects.insert(box->MessageAt(i)->subject());
    }
    EXPECT_EQ(uids.size(), 10);
    // Every message has a UID, including the five that were stored without an index.
    EXPECT_FALSE(uids.contains(QString()));
    EXPECT_EQ(subjects.size(), 10);
    // Hidden files count too, so no .tmp file from the half-received sixth message may remain.
    EXPECT_TRUE(QDir(inbox).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")).isEmpty());
}

} // namespace
