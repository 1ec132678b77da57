#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sms/SmppPdu.h"

namespace sms {

// One TCP connection to an SMSC that speaks SMPP 3.4.
//
// A reader thread reads every PDU: responses (and generic_nack) are matched
// to the waiting request by sequence number, enquire_link and unbind from
// the SMSC are answered here, every other request goes to the request handler
// on the reader thread, whose answer is sent back. After 30 seconds without
// traffic the session sends enquire_link itself, so that gateways keep an
// idle bind. Requests may come from any thread; each waits for its own
// answer.
//
// Every write is bounded in time, the reader's as well as the requests': an
// SMSC that stops reading cannot hold a caller. A write that runs out of
// time leaves the stream broken, so it closes the session.
class SmppSession
{
public:
    enum class Opened { Ok, Failed, TimedOut };
    enum class Outcome { Answered, TimedOut, Closed };
    struct Answer
    {
        Outcome outcome = Outcome::Closed;
        SmppPdu pdu;
    };
    // Called on the reader thread with a request from the SMSC; returns the
    // response to send, or nullopt for generic_nack (invalid command id).
    using RequestHandler = std::function<std::optional<SmppPdu>(const SmppPdu &)>;

    explicit SmppSession(RequestHandler handler);
    ~SmppSession();
    SmppSession(const SmppSession &) = delete;
    SmppSession &operator=(const SmppSession &) = delete;

    // Connects to host:port within the time and starts the reader.
    Opened open(const QString &host, quint16 port, std::chrono::milliseconds timeout);
    // Sends the request under a new sequence number and waits for its answer.
    Answer request(SmppPdu request, std::chrono::milliseconds timeout);
    // Stops the reader and closes the socket; waiting requests end as Closed.
    void close();
    // From any thread, while the session object lives: breaks the connection
    // so that waiting requests end as Closed at once; close() still follows.
    void interrupt();
    [[nodiscard]] bool isOpen() const { return m_open.load(); }
    [[nodiscard]] quint32 nextSequence();

private:
    void readLoop();
    bool readExactly(char *data, qsizetype size);
    // Writes the whole PDU before the deadline; false when the connection is
    // gone or the time ran out, which breaks the connection.
    bool write(const SmppPdu &pdu, std::chrono::steady_clock::time_point deadline);
    void dispatch(const SmppPdu &pdu);
    void markClosed();

    RequestHandler m_handler;
    int m_socket = -1;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_stopping{false};
    std::thread m_reader;
    std::timed_mutex m_writeMutex;
    std::chrono::steady_clock::time_point m_lastTraffic;
    std::atomic<quint32> m_sequence{0};

    std::mutex m_pendingMutex;
    std::condition_variable m_answered;
    std::map<quint32, std::optional<SmppPdu>> m_pending;
};

} // namespace sms
