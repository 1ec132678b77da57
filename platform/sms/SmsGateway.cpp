/*
 * Implements the exported SMS calls over one SmppSession bound as a transceiver. connect() parses
 * the server text, opens the session and sends bind_transceiver; send(), status() and balance()
 * then make single requests on it. Each of these public calls holds m_callMutex, and so does
 * closeSession(), which unbinds and closes. The reader thread enters through onRequest() and
 * touches only what m_mutex guards: the inbox, the receipts and the window. m_live mirrors
 * m_session under m_mutex, so that disconnect() and isConnected() can reach the session without
 * waiting for a call in progress.
 */
#include "platform/sms/SmsGateway.h"

#include <QDateTime>

#include "platform/sms/SmppSession.h"
#include "platform/win/GbkPlus.h"
#include "platform/win/WindowMessages.h"

namespace sms {

namespace {

using namespace std::chrono_literals;

// Used when the server text names no port.
constexpr quint16 DefaultPort = 2775;
// The command_status of deliver_sm_resp when the delivery cannot be parsed.
constexpr quint32 RSysErr = 0x08;
// Used when connect gets zero or negative tenths.
constexpr auto DefaultWait = 10s;
// Status and balance questions are asked while someone waits for the
// answer; they get no more than this.
constexpr auto QuestionWait = 3s;

// The results of the exported functions.
enum ConnectResult { Connected = 0, NoConnection = -1, NoAnswer = -2, LoginRefused = -3, BoundElsewhere = -4 };
// The values status() returns; codeOf() maps a message state onto four of them.
enum StatusCode : qint16 {
    UnknownId = -3, Waiting = -2, NotInitialised = -1, Submitted = 0, SubmitFailed = 3, NumberRefused = 6,
    Delivered = 10, DeliveryFailed = 11
};

// "host", "host:port", "[v6 address]:port" or a bare v6 address.
bool splitServer(const QByteArray &server, QString *host, quint16 *port)
{
    const QString text = QString::fromLatin1(server.trimmed());
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        *host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        // After ']' only nothing or ":port" may follow, so "[::1]x" fails.
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return false;
        portText = rest.mid(1);
    } else if (text.count(QLatin1Char(':')) == 1) {
        *host = text.section(QLatin1Char(':'), 0, 0);
        // Exactly one colon splits host and port, e.g. "smsc:2776" gives "smsc" and 2776; two or
        // more colons reach the else branch as a bare v6 address with the default port.
        portText = text.section(QLatin1Char(':'), 1);
    } else {
        *host = text;
    }
    *port = DefaultPort;
    // An empty port, as in "host:" or "[::1]:", keeps the default.
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint value = portText.toUInt(&ok);
        // Rejects text that is not a number, 0 and anything above 65535.
        if (!ok || value == 0 || value > 0xFFFF)
            return false;
        *port = quint16(value);
    }
    // ":2775" or "[]" leave an empty host and fail.
    return !host->isEmpty();
}

qint16 codeOf(smpp::MessageState state)
{
    switch (state) {
    case smpp::MessageState::Delivered:
        return Delivered;
    case smpp::MessageState::Expired:
    case smpp::MessageState::Deleted:
    case smpp::MessageState::Undeliverable:
        return DeliveryFailed;
    case smpp::MessageState::Rejected:
        return SubmitFailed;
    default:
        return Submitted; // en route, accepted, or a state the SMSC cannot tell
    }
}

// The received text as GBK. The signs of the GSM alphabet that GBK lacks but
// holds in full width go as those, so that "£5" reads as "￡5"; any other
// character GBK lacks goes in GB18030's four-byte form (GbkPlus), never as
// "?".
QByteArray receivedGbk(QString text)
{
    // Swapped to the full-width signs before encoding, so they never take GB18030's four-byte
    // form.
    text.replace(QChar(u'£'), QChar(u'￡'));
    text.replace(QChar(u'¥'), QChar(u'￥'));
    return win::GbkPlus::fromUnicode(text);
}

bool isAnswerTo(const SmppPdu &answer, quint32 commandId)
{
    // A generic_nack fails this test, so callers treat it like a refusal.
    return answer.commandId() == (commandId | smpp::ResponseBit);
}

} // namespace

SmsGateway &SmsGateway::instance()
{
    // Built on first use; its destructor closes any session at program exit.
    static SmsGateway gateway;
    return gateway;
}

SmsGateway::SmsGateway() = default;

SmsGateway::~SmsGateway()
{
    if (m_session)
        m_session->close();
}

int SmsGateway::setProxy(int kind)
{
    // Taken so that the flag cannot change while a connect is running.
    std::lock_guard call(m_callMutex);
    // Only the direct connection is offered; a proxy of another kind makes
    // the next connects fail instead of silently going round it.
    m_direct = kind == 0;
    return m_direct ? 0 : -1;
}

bool SmsGateway::isBound() const
{
    // Reads m_session without m_mutex; every caller holds m_callMutex, which keeps m_session from
    // changing.
    return m_session && m_session->isOpen() && m_bound;
}

bool SmsGateway::isConnected() const
{
    std::lock_guard lock(m_mutex);
    // m_live is cleared at the start of closeSession(), so this reports false as soon as a close
    // begins.
    return m_live && m_live->isOpen() && m_bound;
}

int SmsGateway::connect(const QByteArray &server, qint32 corporateId, const QByteArray &account,
                        const QByteArray &password, int waitTenths, win::WindowHandle window)
{
    std::lock_guard call(m_callMutex);
    // A reconnect first unbinds and closes any earlier session.
    closeSession();
    QString host;
    quint16 port;
    if (!m_direct || !splitServer(server, &host, &port))
        return NoConnection;
    // E.g. 25 tenths gives 2500 ms; the same wait bounds the TCP connect and the bind answer.
    m_wait = waitTenths > 0 ? std::chrono::milliseconds(waitTenths * 100) : std::chrono::milliseconds(DefaultWait);
    {
        std::lock_guard lock(m_mutex);
        // Under m_mutex because onRequest() reads the window on the reader thread.
        m_window = window;
    }
    // The handler captures this and runs on the session's reader thread.
    m_session = std::make_unique<SmppSession>([this](const SmppPdu &pdu) { return onRequest(pdu); });
    {
        std::lock_guard lock(m_mutex);
        // Published before open(), so disconnect() can also interrupt the connect and the bind.
        m_live = m_session.get();
    }
    switch (m_session->open(host, port, m_wait)) {
    case SmppSession::Opened::Failed:
        return NoConnection;
    case SmppSession::Opened::TimedOut:
        return NoAnswer;
    case SmppSession::Opened::Ok:
        break;
    }
    const auto answer = m_session->request(
        bindTransceiverPdu(m_session->nextSequence(), account, password, QByteArray::number(corporateId)), m_wait);
    if (answer.outcome != SmppSession::Outcome::Answered) {
        m_session->close();
        // A timed-out bind gives -2; a connection that closed gives -1.
        return answer.outcome == SmppSession::Outcome::TimedOut ? NoAnswer : NoConnection;
    }
    // Bound only on a bind_transceiver_resp with ROk status.
    if (isAnswerTo(answer.pdu, smpp::BindTransceiver) && answer.pdu.status() == smpp::ROk) {
        m_bound = true;
        return Connected;
    }
    m_session->close();
    // RAlyBnd means the account is bound elsewhere (-4); any other status counts as a refused
    // login (-3).
    return answer.pdu.status() == smpp::RAlyBnd ? BoundElsewhere : LoginRefused;
}

void SmsGateway::disconnect()
{
    // Another call may hold m_callMutex while it waits on the gateway.
    std::unique_lock call(m_callMutex, std::try_to_lock);
    if (!call.owns_lock()) {
        // A call is waiting for the gateway: break the connection under it.
        {
            std::lock_guard lock(m_mutex);
            if (m_live)
                m_live->interrupt();
        }
        // The interrupted call ends as Closed and releases the mutex, so this wait is short.
        call.lock();
    }
    closeSession();
}

void SmsGateway::closeSession()
{
    {
        // From here on nobody else touches the session.
        std::lock_guard lock(m_mutex);
        // From here on, disconnect() and isConnected() no longer see this session.
        m_live = nullptr;
    }
    // The unbind is sent only while bound, and its answer is awaited for at most 2 s.
    if (isBound()) {
        // The SMSC's unbind_resp is waited for only briefly: the socket
        // closes either way.
        m_session->request(SmppPdu(smpp::Unbind, m_session->nextSequence()), std::min(m_wait, 2000ms));
    }
    if (m_session)
        m_session->close();
    // Cleared even when no session existed, so isBound() stays false.
    m_bound = false;
}

qint32 SmsGateway::remember(Sent sent)
{
    // Ids count up from 1 through the run; they are never reused.
    m_sent.emplace(++m_lastId, std::move(sent));
    return m_lastId;
}

int SmsGateway::send(const QByteArray &extension, const QByteArray &mobile, const QByteArray &text,
                     const std::optional<QByteArray> &schedule, qint32 *messageId)
{
    std::lock_guard call(m_callMutex);
    // Starts as NotConnected; the extension is kept as the source address for a later query_sm.
    Sent sent{SubmitOutcome::NotConnected, 0, {}, extension};
    // The GBK text is decoded to Unicode here; submitPdu() encodes it for the SMSC.
    SubmitRequest request{extension, mobile.trimmed(), win::GbkPlus::toUnicode(text), {}};
    if (schedule) {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(schedule->trimmed()),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A bad time records a Refused entry with command status 0, so status() later reports
        // SubmitFailed.
        if (!at.isValid()) {
            sent.outcome = SubmitOutcome::Refused;
            *messageId = remember(sent);
            return 0;
        }
        request.schedule = absoluteTime(at);
    }
    // The id is still handed out, and status() answers NotInitialised for it.
    if (!isBound()) {
        *messageId = remember(sent);
        return -1;
    }
    const auto answer = m_session->request(submitPdu(m_session->nextSequence(), request), m_wait);
    int result = -1;
    switch (answer.outcome) {
    case SmppSession::Outcome::TimedOut:
        sent.outcome = SubmitOutcome::NoAnswer;
        result = -2;
        break;
    case SmppSession::Outcome::Closed:
        // The entry stays NotConnected.
        result = -1;
        break;
    case SmppSession::Outcome::Answered: {
        const auto id = submittedMessageId(answer.pdu);
        // An answer with ROk status but no message id still counts as refused.
        if (isAnswerTo(answer.pdu, smpp::SubmitSm) && answer.pdu.status() == smpp::ROk && id) {
            sent.outcome = SubmitOutcome::Accepted;
            sent.gatewayId = *id;
            result = 1;
        } else {
            sent.outcome = SubmitOutcome::Refused;
            // Kept so that status() can tell an invalid destination (6) from other refusals (3).
            sent.commandStatus = answer.pdu.status();
            result = 0;
        }
        break;
    }
    }
    *messageId = remember(sent);
    return result;
}

qint16 SmsGateway::status(qint32 messageId)
{
    std::lock_guard call(m_callMutex);
    const auto found = m_sent.find(messageId);
    if (found == m_sent.end())
        return UnknownId;
    const Sent &sent = found->second;
    switch (sent.outcome) {
    case SubmitOutcome::NotConnected:
        return NotInitialised;
    case SubmitOutcome::NoAnswer:
        return Waiting;
    case SubmitOutcome::Refused:
        return sent.commandStatus == smpp::RInvDstAdr ? NumberRefused : SubmitFailed;
    case SubmitOutcome::Accepted:
        break;
    }
    {
        std::lock_guard lock(m_mutex);
        // A delivery receipt answers without a round trip, but only if the SMSC's receipted id
        // matches the id from submit_sm_resp byte for byte.
        if (const auto receipt = m_receipts.find(sent.gatewayId); receipt != m_receipts.end())
            return codeOf(receipt->second);
    }
    if (!isBound())
        return NotInitialised;
    const auto answer = m_session->request(queryPdu(m_session->nextSequence(), sent.gatewayId, sent.source),
                                           std::min<std::chrono::milliseconds>(m_wait, QuestionWait));
    if (answer.outcome == SmppSession::Outcome::TimedOut)
        return Waiting;
    // A lost connection during the query reports NotInitialised, as if never bound.
    if (answer.outcome == SmppSession::Outcome::Closed)
        return NotInitialised;
    if (isAnswerTo(answer.pdu, smpp::QuerySm) && answer.pdu.status() == smpp::ROk)
        if (const auto state = queriedState(answer.pdu))
            return codeOf(*state);
    // The SMSC accepted the message: unless it says it never heard of the id,
    // that is all that is known.
    return answer.pdu.status() == smpp::RInvMsgId ? UnknownId : Submitted;
}

bool SmsGateway::take(Received *message)
{
    std::lock_guard lock(m_mutex);
    if (m_inbox.empty())
        return false;
    *message = std::move(m_inbox.front());
    m_inbox.pop_front();
    return true;
}

int SmsGateway::balance()
{
    std::lock_guard call(m_callMutex);
    if (!isBound())
        return -1;
    const auto answer = m_session->request(SmppPdu(smpp::VendorBalance, m_session->nextSequence()),
                                           std::min<std::chrono::milliseconds>(m_wait, QuestionWait));
    if (answer.outcome == SmppSession::Outcome::Closed)
        return -1;
    // A generic_nack, an error status or a body without a count all give -2.
    if (answer.outcome == SmppSession::Outcome::Answered && isAnswerTo(answer.pdu, smpp::VendorBalance)
        && answer.pdu.status() == smpp::ROk)
        if (const auto count = balanceCount(answer.pdu))
            return *count;
    return -2;
}

std::optional<SmppPdu> SmsGateway::onRequest(const SmppPdu &pdu)
{
    // Every request other than deliver_sm gets nullopt, which the session answers with
    // generic_nack.
    if (pdu.commandId() != smpp::DeliverSm)
        return std::nullopt;
    const auto delivery = parseDelivery(pdu);
    // The answer goes back even when parsing failed, so the SMSC does not wait for it.
    SmppPdu response(smpp::DeliverSm | smpp::ResponseBit, pdu.sequence(), delivery ? smpp::ROk : RSysErr);
    response.appendCString({}, 65); // message_id: unused in deliver_sm_resp
    if (!delivery)
        return response;
    win::WindowHandle window;
    {
        std::lock_guard lock(m_mutex);
        if (delivery->isReceipt) {
            // A later receipt for the same id replaces the earlier state.
            if (!delivery->receiptedId.isEmpty() && delivery->state)
                m_receipts[delivery->receiptedId] = *delivery->state;
            // Receipts are neither queued nor announced to the window.
            return response;
        }
        m_inbox.push_back({delivery->source, delivery->destination, receivedGbk(delivery->text),
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1()});
        window = m_window;
    }
    // Posted after m_mutex is released, using the window copied under the lock.
    win::postMessage(window, win::WM_SMSARRIVED);
    return response;
}

} // namespace sms
