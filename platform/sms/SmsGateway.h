#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/sms/SmppMessages.h"
#include "platform/win/WindowHandle.h"

namespace sms {

class SmppSession;

// The state behind the exported SMS functions: one gateway connection bound
// as a transceiver, the messages received and not yet taken, and what is
// known of every message handed over during the run, by the id the caller
// was given. Results are those of the exported functions (see SmsSdk.h).
//
// Calls may come from any thread and run one at a time, so that a window can
// wait for the gateway on a worker while it keeps painting; take() never
// waits for them. Received messages and delivery receipts arrive on the
// session's reader thread, which posts WM_SMSARRIVED to the window given at
// connect for every message queued.
class SmsGateway
{
public:
    struct Received
    {
        QByteArray mobile;    // the sender, GBK
        QByteArray extension; // the number it was sent to
        QByteArray text;      // GBK, with GB18030's four-byte form for what GBK lacks
        QByteArray time;      // "YYYY-MM-DD HH:MM:SS", when it arrived here
    };

    static SmsGateway &instance();
    SmsGateway();
    ~SmsGateway();

    // Whether a bind is up, as far as this side knows: false once the SMSC
    // closed the link or unbound. Never waits for a call in progress.
    [[nodiscard]] bool isConnected() const;

    int setProxy(int kind);
    int connect(const QByteArray &server, qint32 corporateId, const QByteArray &account,
                const QByteArray &password, int waitTenths, win::WindowHandle window);
    // Does not wait behind a call in progress: that call ends at once as
    // not connected.
    void disconnect();
    // schedule: "YYYY-MM-DD HH:MM:SS" for a timed message; a timed message
    // without a valid time is refused, not sent at once.
    int send(const QByteArray &extension, const QByteArray &mobile, const QByteArray &text,
             const std::optional<QByteArray> &schedule, qint32 *messageId);
    qint16 status(qint32 messageId);
    // The oldest waiting message, taken off the queue.
    bool take(Received *message);
    int balance();

private:
    // What became of one submit.
    enum class SubmitOutcome { Accepted, Refused, NotConnected, NoAnswer };
    struct Sent
    {
        SubmitOutcome outcome;
        quint32 commandStatus = 0;
        QByteArray gatewayId;
        QByteArray source;
    };

    std::optional<SmppPdu> onRequest(const SmppPdu &pdu);
    // Unbinds when bound and closes the connection.
    void closeSession();
    [[nodiscard]] bool isBound() const;
    qint32 remember(Sent sent);

    std::mutex m_callMutex; // one call at a time
    std::unique_ptr<SmppSession> m_session;
    std::atomic<bool> m_bound{false};
    bool m_direct = true;
    std::chrono::milliseconds m_wait{10000};

    mutable std::mutex m_mutex; // guards what the reader thread writes, and m_live
    SmppSession *m_live = nullptr; // m_session while it may be interrupted
    win::WindowHandle m_window = 0;
    std::deque<Received> m_inbox;
    std::map<QByteArray, smpp::MessageState> m_receipts;

    std::map<qint32, Sent> m_sent;
    qint32 m_lastId = 0;
};

} // namespace sms
