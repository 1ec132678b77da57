// The SMS gateway library against a scripted SMSC (Net::SMPP): what arrives
// at the gateway, and the results and statuses the callers rely on.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QObject>
#include <QTcpServer>

#include <chrono>
#include <cstring>
#include <future>
#include <vector>

#include "platform/sms/SmppPdu.h"
#include "platform/sms/SmsGateway.h"
#include "platform/sms/SmsSdk.h"
#include "platform/win/Gbk.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowRegistration.h"
#include "support/SmppTestGateway.h"
#include "support/WaitUntil.h"

using testsupport::SmppTestGateway;
using testsupport::waitUntil;

namespace {

// The window the library announces arrivals to.
class ArrivalWindow : public QObject, public win::MessageTarget
{
public:
    // Counts only WM_SMSARRIVED; the library posts one per received message, and the tests compare
    // the count with the deliveries.
    qintptr windowMessage(quint32 msg, quintptr, qintptr) override
    {
        if (msg == win::WM_SMSARRIVED)
            ++arrivals;
        return 0;
    }
    // The registration gives this object a window handle that can be passed to Sms_Connect as the
    // target for arrival messages.
    win::WindowRegistration registration{this, this};
    int arrivals = 0;
};

// The library takes and returns message text as GBK bytes, so text is encoded and decoded through
// this helper.
QByteArray gbk(const QString &text)
{
    return win::Gbk::fromUnicode(text);
}

// The wait argument counts tenths of a second, since 600 is called a minute below, so the default
// of 30 is three seconds.
int connectTo(const SmppTestGateway &gateway, int wait = 30, uintptr_t window = 0)
{
    // Sets a direct connection first, since a refused proxy setting makes later connects fail, as
    // ProxyOtherThanDirectIsRefused shows; the 10000 reaches the gateway as system_type.
    Sms_Proxy(0, "192.168.0.1", 8080, nullptr, nullptr);
    return Sms_Connect(gateway.server().constData(), 10000, "Admin", "secret", wait, window);
}

class SmsSdkTest : public ::testing::Test
{
protected:
    // The gateway state is one shared instance, so every test ends disconnected and the next one
    // starts fresh.
    void TearDown() override { Sms_DisConnect(); }
};

} // namespace

TEST_F(SmsSdkTest, ConnectResults)
{
    // Listening and then closing again gives a local port with nothing behind it, for the
    // refused-connection case.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QByteArray closedPort = "127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();

    // Results: 0 bound, -2 no answer within the wait, -3 credentials refused, -4 account already
    // bound; an unreachable or null server gives -1.
    struct Case { const char *name; QStringList options; int expected; };
    const std::vector<Case> cases = {
        {"bound", {"--system-id=Admin", "--password=secret"}, 0},
        {"silent peer", {"--silent"}, -2},
        {"bad password", {"--system-id=Admin", "--password=other"}, -3},
        {"unknown system id", {"--system-id=Someone"}, -3},
        {"already bound", {"--bound"}, -4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SmppTestGateway gateway(c.options);
        ASSERT_TRUE(gateway.isListening());
        // A wait of 5 keeps the silent case to half a second; disconnecting after each case lets
        // the next one connect anew.
        EXPECT_EQ(connectTo(gateway, 5), c.expected);
        Sms_DisConnect();
    }
    EXPECT_EQ(Sms_Connect(closedPort.constData(), 10000, "Admin", "secret", 5, 0), -1);
    EXPECT_EQ(Sms_Connect(nullptr, 10000, "Admin", "secret", 5, 0), -1);
}

TEST_F(SmsSdkTest, BindCarriesAccountPasswordAndCorporateIdAndDisconnectUnbinds)
{
    SmppTestGateway gateway;
    ASSERT_EQ(connectTo(gateway), 0);
    // The bind event records what the SMSC received; interface_version 0x34 is SMPP 3.4.
    ASSERT_TRUE(gateway.waitFor("bind"));
    const QJsonObject bind = gateway.events("bind").first();
    EXPECT_EQ(bind.value("command").toString(), "bind_transceiver");
    EXPECT_EQ(bind.value("system_id").toString(), "Admin");
    EXPECT_EQ(bind.value("password").toString(), "secret");
    EXPECT_EQ(bind.value("system_type").toString(), "10000");
    EXPECT_EQ(bind.value("interface_version").toInt(), 0x34);
    Sms_DisConnect();
    EXPECT_TRUE(gateway.waitFor("unbind"));
    int id = 0;
    // After the unbind, a send returns -1.
    EXPECT_EQ(Sms_Send2("1065", "13800000001", "x", &id), -1);
}

TEST_F(SmsSdkTest, ProxyOtherThanDirectIsRefused)
{
    SmppTestGateway gateway;
    // Only type 0, a direct connection, is accepted; the refusal persists, so a plain connect
    // fails until connectTo sets direct again.
    EXPECT_EQ(Sms_Proxy(1, "10.0.0.1", 8080, nullptr, nullptr), -1);
    EXPECT_EQ(Sms_Connect(gateway.server().constData(), 10000, "Admin", "secret", 30, 0), -1);
    EXPECT_EQ(connectTo(gateway), 0);
}

TEST_F(SmsSdkTest, SubmitArrivesIntact)
{
    SmppTestGateway gateway;
    ASSERT_EQ(connectTo(gateway), 0);
    // The text holds a quote, CR LF and brackets, and must arrive unchanged; it is sent as UCS-2,
    // coding 8.
    const QString text = QStringLiteral("你好'啊\r\n[ACME]");
    const QString longText = QString(QStringLiteral("长")).repeated(100);
    int id = 0;
    // Send2 returns 1 when the SMSC accepts the submit, and writes a positive id.
    EXPECT_EQ(Sms_Send2("88", "13800000001", gbk(text).constData(), &id), 1);
    EXPECT_GT(id, 0);
    // The leading plus is removed and the number is sent with TON 1; the 100-character text goes
    // in the payload parameter rather than the short message.
    EXPECT_EQ(Sms_Send2("88", "+8613800000002", gbk(longText).constData(), &id), 1);
    const QDateTime at(QDate(2027, 1, 2), QTime(8, 30, 0));
    // Send3 takes a local time as yyyy-MM-dd HH:mm:ss and sends it as an SMPP absolute schedule.
    EXPECT_EQ(Sms_Send3("2", "13800000003", "timed", "2027-01-02 08:30:00", &id), 1);
    ASSERT_TRUE(gateway.waitFor("submit", 3));

    const auto submits = gateway.events("submit");
    EXPECT_EQ(submits[0].value("source").toString(), "88");
    EXPECT_EQ(submits[0].value("destination").toString(), "13800000001");
    EXPECT_EQ(submits[0].value("text").toString(), text);
    EXPECT_EQ(submits[0].value("coding").toInt(), 8);
    EXPECT_EQ(submits[0].value("registered_delivery").toInt(), 1);
    EXPECT_EQ(submits[0].value("schedule").toString(), "");
    EXPECT_FALSE(submits[0].value("payload").toBool());

    EXPECT_EQ(submits[1].value("destination").toString(), "8613800000002");
    EXPECT_EQ(submits[1].value("dest_ton").toInt(), 1);
    EXPECT_TRUE(submits[1].value("payload").toBool());
    EXPECT_EQ(submits[1].value("text").toString(), longText);

    // The expected offset comes from the local zone at that moment: UTC+8 gives 28800 / 900 = 32,
    // so the schedule ends in 032+.
    const int quarters = at.offsetFromUtc() / 900;
    const QString offset = QStringLiteral("0%1%2").arg(qAbs(quarters), 2, 10, QLatin1Char('0'))
                               .arg(quarters < 0 ? QLatin1Char('-') : QLatin1Char('+'));
    EXPECT_EQ(submits[2].value("schedule").toString(), QStringLiteral("270102083000") + offset);
}

TEST_F(SmsSdkTest, StatusOfEachOutcome)
{
    // The options make the SMSC refuse one number, send DELIVRD and UNDELIV receipts for two
    // others and answer query_sm with state 2 for one more.
    SmppTestGateway gateway({"--refuse=13900000002", "--receipt=13800000010:DELIVRD",
                             "--receipt=13800000011:UNDELIV", "--state=13800000012:2"});
    ASSERT_EQ(connectTo(gateway), 0);
    struct Case { const char *number; int result; qint16 status; };
    // Status codes: 0 en route, 6 refused as an invalid number, 10 delivered, 11 undeliverable; a
    // refused send returns 0 but still writes an id to ask about.
    const std::vector<Case> cases = {
        {"13800000001", 1, 0},   // accepted, en route by query_sm
        {"13900000002", 0, 6},   // refused as an invalid number
        {"13800000010", 1, 10},  // receipt DELIVRD
        {"13800000011", 1, 11},  // receipt UNDELIV
        {"13800000012", 1, 10},  // delivered by query_sm
    };
    std::vector<int> ids;
    for (const Case &c : cases) {
        // Starting at -7 shows that every call, refused ones included, writes the id.
        int id = -7;
        EXPECT_EQ(Sms_Send2("2", c.number, "hi", &id), c.result) << c.number;
        ids.push_back(id);
    }
    // Waiting for the acknowledgements of both receipts makes sure they are recorded before any
    // status is read.
    ASSERT_TRUE(gateway.waitFor("deliver_sm_resp", 2));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Sms_Status(ids[i]), cases[i].status) << cases[i].number;
    // An id that was never issued gives -3.
    EXPECT_EQ(Sms_Status(987654), -3);

    int id = 0;
    // A time that cannot be read makes Send3 return 0, and that id's status is 3.
    EXPECT_EQ(Sms_Send3("2", "13800000001", "x", "not a time", &id), 0);
    EXPECT_EQ(Sms_Status(id), 3);

    Sms_DisConnect();
    // A receipt already held still answers without a connection; an en-route message would need
    // query_sm, so it gives -1, and a send while disconnected returns -1 and its id has status -1.
    EXPECT_EQ(Sms_Status(ids[2]), 10) << "a receipt is kept after the connection";
    EXPECT_EQ(Sms_Status(ids[0]), -1) << "en route, nobody to ask";
    EXPECT_EQ(Sms_Send2("2", "13800000001", "x", &id), -1);
    EXPECT_EQ(Sms_Status(id), -1);
}

TEST_F(SmsSdkTest, ArrivalsArePostedAndTakenInOrder)
{
    ArrivalWindow window;
    SmppTestGateway gateway;
    ASSERT_EQ(connectTo(gateway, 30, window.registration.handle()), 0);
    gateway.deliver("13800000001", "106588", QStringLiteral("第一条"));
    gateway.deliver("13800000002", "106588", QStringLiteral("second"));
    gateway.deliver("13800000003", "1065", QStringLiteral("第三条 third"));
    // Each arrival is announced by one window message; all three must be announced before taking,
    // and every deliver_sm must be answered with status 0.
    ASSERT_TRUE(waitUntil([&] { return window.arrivals == 3; }));
    EXPECT_TRUE(gateway.waitFor("deliver_sm_resp", 3));
    for (const auto &resp : gateway.events("deliver_sm_resp"))
        EXPECT_EQ(resp.value("status").toInt(), 0);

    const QStringList texts = {QStringLiteral("第一条"), QStringLiteral("second"), QStringLiteral("第三条 third")};
    for (int i = 0; i < 3; ++i) {
        char mobile[64], extension[64], content[512], time[64];
        // Sms_Get2 takes the oldest arrival first, filling mobile, extension, GBK content and a
        // yyyy-MM-dd HH:mm:ss time; it returns 0 or more while messages remain.
        ASSERT_GE(Sms_Get2(mobile, extension, content, time), 0);
        EXPECT_EQ(QByteArray(mobile), "1380000000" + QByteArray::number(i + 1));
        EXPECT_EQ(QByteArray(extension), i < 2 ? "106588" : "1065");
        EXPECT_EQ(win::Gbk::toUnicode(content), texts[i]);
        EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(time), "yyyy-MM-dd HH:mm:ss").isValid()) << time;
    }
    char mobile[64], extension[64], content[512], time[64];
    // With the queue empty, Sms_Get2 returns a negative value and Sms_Get returns -1.
    EXPECT_LT(Sms_Get2(mobile, extension, content, time), 0);
    EXPECT_EQ(Sms_Get(mobile, content, time), -1);
}

TEST_F(SmsSdkTest, LongArrivalIsCutAtACharacterBoundary)
{
    SmppTestGateway gateway;
    ASSERT_EQ(connectTo(gateway), 0);
    // Two ASCII letters and 299 two-byte GBK characters make 600 bytes, more than the 512-byte
    // content buffer holds.
    gateway.deliver("13800000001", "1065", QStringLiteral("ab") + QString(QStringLiteral("字")).repeated(299));
    char mobile[64], content[512], time[64];
    ASSERT_TRUE(waitUntil([&] { return Sms_Get(mobile, content, time) == 0; }));
    // At most 511 bytes fit before the zero; 2 + 254 × 2 = 510, and one more byte would cut the
    // 255th character in half, so the copy stops at 510.
    EXPECT_EQ(std::strlen(content), 510u) << "511 bytes would split a character";
    EXPECT_EQ(win::Gbk::toUnicode(content), QStringLiteral("ab") + QString(QStringLiteral("字")).repeated(254));
}

TEST_F(SmsSdkTest, BalanceByVendorCommand)
{
    // Without a connection the balance query returns -1; with one, the answer to the vendor
    // command is the balance, and a gateway that lacks the command gives -2.
    EXPECT_EQ(Sms_KYSms(), -1);
    {
        SmppTestGateway gateway({"--balance=4321"});
        ASSERT_EQ(connectTo(gateway), 0);
        EXPECT_EQ(Sms_KYSms(), 4321);
    }
    // The first gateway is gone once its block ends, and this connect binds to a second SMSC
    // started without a balance.
    SmppTestGateway without;
    ASSERT_EQ(connectTo(without), 0);
    EXPECT_EQ(Sms_KYSms(), -2);
}

// A window waits for the gateway on a worker; arrivals are taken meanwhile.
TEST_F(SmsSdkTest, TakingDoesNotWaitForACallInProgress)
{
    SmppTestGateway silent({"--silent"});
    // The connect waits on a worker for a gateway that never answers, while the main thread takes
    // arrivals.
    auto connecting = std::async(std::launch::async, [&] { return connectTo(silent, 600); }); // a minute
    ASSERT_TRUE(silent.waitFor("connected"));
    char mobile[64], content[512], time[64];
    // Sms_Get returns -1 at once, and the connect still running afterwards shows that the take did
    // not wait behind it.
    EXPECT_EQ(Sms_Get(mobile, content, time), -1);
    EXPECT_EQ(connecting.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "taken after the call";
    Sms_DisConnect(); // breaks the call's wait
    // A broken wait counts as a failed connect.
    EXPECT_NE(connecting.get(), 0);
}

TEST_F(SmsSdkTest, ArrivalInTheDefaultAlphabetKeepsEverySign)
{
    SmppTestGateway gateway;
    ASSERT_EQ(connectTo(gateway), 0);
    // GSM 03.38: "@" is 0x00, "£" 0x01, "€" the escape 0x1B and 0x65.
    gateway.deliverOctets("13800000001", "1065", 0, QByteArray("reply to x\x00y.com \x1b\x65" "5 \x01" "3", 23));
    char mobile[64], content[512], time[64];
    ASSERT_TRUE(waitUntil([&] { return Sms_Get(mobile, content, time) == 0; }));
    // GBK has no "£"; its full-width form stands in.
    EXPECT_EQ(win::Gbk::toUnicode(content), QStringLiteral("reply to x@y.com €5 ￡3"));
}

TEST_F(SmsSdkTest, ABrokenDeliveryGetsAnErrorStatusAndGivesNoMessage)
{
    ArrivalWindow window;
    SmppTestGateway gateway;
    ASSERT_EQ(connectTo(gateway, 30, window.registration.handle()), 0);
    // Command id 5 is deliver_sm; the body is written by hand so it can be sent raw, bypassing the
    // SMSC's own encoding.
    sms::SmppPdu pdu(0x00000005, 77); // deliver_sm
    pdu.appendCString({}, 6).appendByte(1).appendByte(1).appendCString("13800000001", 21);
    pdu.appendByte(0).appendByte(0).appendCString("1065", 21);
    pdu.appendByte(0).appendByte(0).appendByte(0).appendCString({}, 17).appendCString({}, 17);
    pdu.appendByte(0).appendByte(0).appendByte(0).appendByte(0).appendByte(0);
    pdu.appendOctets(QByteArray("\x04\x24\x00\x32hi", 6)); // message_payload of 50 octets, 2 there
    gateway.sendRaw(pdu.encode());
    // On failure the message lists every recorded event, one compact JSON line each.
    ASSERT_TRUE(gateway.waitFor("deliver_sm_resp")) << [&] {
        QByteArray all;
        for (const auto &e : gateway.events())
            all += QJsonDocument(e).toJson(QJsonDocument::Compact) + "\n";
        return all.toStdString();
    }();
    // The broken delivery is answered with a non-zero status, and no message is queued or
    // announced.
    EXPECT_NE(gateway.events("deliver_sm_resp").first().value("status").toInt(), 0);
    char mobile[64], content[512], time[64];
    EXPECT_EQ(Sms_Get(mobile, content, time), -1);
    EXPECT_EQ(window.arrivals, 0);
}

// A disconnect does not wait behind a call that waits for the gateway: it
// breaks it, and the call counts as not sent.
TEST_F(SmsSdkTest, DisconnectBreaksACallWaitingForTheGateway)
{
    using namespace std::chrono;
    // The SMSC records submits but never answers them, so the send blocks for up to its wait of a
    // minute.
    SmppTestGateway gateway({"--mute-submits"});
    ASSERT_EQ(connectTo(gateway, 600), 0); // a minute for each answer
    int id = 0;
    auto sending = std::async(std::launch::async, [&] { return Sms_Send2("2", "13800000001", "hi", &id); });
    ASSERT_TRUE(gateway.waitFor("submit"));
    const auto start = steady_clock::now();
    // Disconnect must return well within that wait; then the send finishes with -1 and its id has
    // no status.
    Sms_DisConnect();
    EXPECT_LT(steady_clock::now() - start, seconds(30)); // not the minute of the wait
    ASSERT_EQ(sending.wait_for(seconds(30)), std::future_status::ready);
    EXPECT_EQ(sending.get(), -1);
    EXPECT_EQ(Sms_Status(id), -1);
}

// An SMSC that stops reading while it floods enquire_link: the answers the
// session owes it cannot be written, which ends the session within a bound
// instead of blocking its threads; then nothing waits at all.
TEST_F(SmsSdkTest, AGatewayThatStopsReadingLosesTheSession)
{
    using namespace std::chrono;
    // The stalled SMSC stops reading while it keeps sending enquire_link, so the answers owed to
    // it back up until the session drops; 40000 bounds that wait.
    SmppTestGateway gateway({"--stall"});
    ASSERT_EQ(connectTo(gateway, 600), 0);
    ASSERT_TRUE(gateway.waitFor("stalled"));
    ASSERT_TRUE(waitUntil([] { return !sms::SmsGateway::instance().isConnected(); }, 40000));
    int id = 0;
    const auto start = steady_clock::now();
    // Once the session is gone, sending fails at once with -1 instead of waiting for the gateway.
    EXPECT_EQ(Sms_Send2("2", "13800000001", "hi", &id), -1);
    Sms_DisConnect();
    EXPECT_LT(steady_clock::now() - start, seconds(30)); // not the minute of the wait
}
