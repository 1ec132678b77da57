/*
 * Runs one SMPP connection over a blocking TCP socket, with a reader thread. open() connects
 * within the timeout and starts readLoop(), which frames PDUs by their length field and dispatches
 * them. Responses are matched by sequence number to the request() call waiting on m_pending and
 * m_answered; enquire_link and unbind are answered directly, and other requests go to the handler.
 * m_writeMutex serialises writes from caller and reader threads, each bounded by a deadline, and a
 * stuck or partial write shuts the socket down. close() joins the reader before the descriptor is
 * closed.
 */
#include "platform/sms/SmppSession.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sms {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto KeepAliveAfter = 30s;
// How long the reader may take to write an answer or a keep-alive.
constexpr auto ReaderWriteBound = 5s;
// How often the reader looks up from a quiet socket (keep-alive, stop).
constexpr int ReaderTickMs = 250;

// Gives poll() the milliseconds left before the deadline, never negative; a deadline already
// passed gives 0, so poll returns at once.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

// A non-blocking connect to one address, waited for until the deadline.
SmppSession::Opened connectTo(int fd, const sockaddr *address, socklen_t length, Clock::time_point deadline)
{
    // A non-blocking connect usually reports EINPROGRESS. Writability then marks the end of the
    // attempt, and SO_ERROR tells whether it succeeded; ETIMEDOUT counts as a timeout and any
    // other error as failure.
    if (::connect(fd, address, length) == 0)
        return SmppSession::Opened::Ok;
    if (errno != EINPROGRESS)
        return SmppSession::Opened::Failed;
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do
        ready = ::poll(&p, 1, remainingMs(deadline));
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return SmppSession::Opened::TimedOut;
    int error = 0;
    socklen_t size = sizeof error;
    if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return error == ETIMEDOUT ? SmppSession::Opened::TimedOut : SmppSession::Opened::Failed;
    return SmppSession::Opened::Ok;
}

} // namespace

SmppSession::SmppSession(RequestHandler handler) : m_handler(std::move(handler)) {}

SmppSession::~SmppSession()
{
    close();
}

// Each resolved address is tried in turn against one shared deadline, and a timeout ends the
// search because the whole budget is spent. The connected socket goes back to blocking mode and
// gets TCP_NODELAY, so each PDU is sent at once.
SmppSession::Opened SmppSession::open(const QString &host, quint16 port, std::chrono::milliseconds timeout)
{
    close();
    const auto deadline = Clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return Opened::Failed;

    Opened result = Opened::Failed;
    for (addrinfo *a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        result = connectTo(fd, a->ai_addr, a->ai_addrlen, deadline);
        if (result == Opened::Ok) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            m_socket = fd;
            break;
        }
        ::close(fd);
        if (result == Opened::TimedOut || remainingMs(deadline) == 0)
            break;
    }
    ::freeaddrinfo(found);
    if (m_socket < 0)
        return result == Opened::Ok ? Opened::Failed : result;

    m_stopping = false;
    m_open = true;
    m_lastTraffic = Clock::now();
    m_reader = std::thread([this] { readLoop(); });
    return Opened::Ok;
}

// fetch_add gives concurrent callers distinct values; a counter of 0x7FFFFFFE yields 0x7FFFFFFF,
// and 0x7FFFFFFF yields 1.
quint32 SmppSession::nextSequence()
{
    // Sequence numbers run from 1 to 0x7FFFFFFF and then start again.
    quint32 next = m_sequence.fetch_add(1) % 0x7FFFFFFF + 1;
    return next;
}

SmppSession::Answer SmppSession::request(SmppPdu pdu, std::chrono::milliseconds timeout)
{
    // The slot is registered before sending, so a response the reader gets before this thread
    // starts waiting still finds its entry and is kept.
    const quint32 sequence = pdu.sequence();
    {
        std::lock_guard lock(m_pendingMutex);
        m_pending[sequence].reset();
    }
    Answer answer;
    const auto deadline = Clock::now() + timeout;
    if (m_open && write(pdu, deadline)) {
        std::unique_lock lock(m_pendingMutex);
        // The wait ends on an answer, on the session closing, or at the deadline; done is false
        // only when the deadline came first.
        const bool done = m_answered.wait_until(lock, deadline, [&] {
            return m_pending[sequence].has_value() || !m_open;
        });
        if (m_pending[sequence]) {
            answer.outcome = Outcome::Answered;
            answer.pdu = *m_pending[sequence];
        } else {
            answer.outcome = done ? Outcome::Closed : Outcome::TimedOut;
        }
    }
    std::lock_guard lock(m_pendingMutex);
    m_pending.erase(sequence);
    return answer;
}

// shutdown wakes the reader out of poll or recv so the join can finish; the descriptor is closed
// only after the reader has stopped using it.
void SmppSession::close()
{
    m_stopping = true;
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
    if (m_reader.joinable())
        m_reader.join();
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    markClosed();
}

void SmppSession::interrupt()
{
    m_stopping = true;
    // shutdown, not close: the descriptor stays this session's until close().
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
    markClosed();
}

void SmppSession::markClosed()
{
    {
        std::lock_guard lock(m_pendingMutex);
        m_open = false;
    }
    m_answered.notify_all();
}

// The lock is taken with the same deadline as the send, so a writer queued behind another never
// waits past its own time. When the socket buffer is full, it polls in steps of at most
// ReaderTickMs, checking m_open between them.
bool SmppSession::write(const SmppPdu &pdu, Clock::time_point deadline)
{
    const QByteArray wire = pdu.encode();
    std::unique_lock lock(m_writeMutex, deadline);
    if (!lock.owns_lock()) {
        // Another write holds the connection past this one's time: the SMSC
        // is not reading.
        interrupt();
        return false;
    }
    qsizetype sent = 0;
    while (sent < wire.size()) {
        if (!m_open)
            return false;
        const ssize_t n = ::send(m_socket, wire.constData() + sent, size_t(wire.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The SMSC is not reading: wait for room, but not past the deadline.
            pollfd p{m_socket, POLLOUT, 0};
            const int left = remainingMs(deadline);
            const int ready = left > 0 ? ::poll(&p, 1, std::min(left, ReaderTickMs)) : 0;
            if (ready < 0 && errno != EINTR)
                break;
            if (left == 0)
                break;
            continue;
        }
        break;
    }
    if (sent < wire.size()) {
        // Half a PDU or none: either way the stream can no longer be trusted.
        lock.unlock();
        interrupt();
        return false;
    }
    m_lastTraffic = Clock::now();
    return true;
}

// Polls in ReaderTickMs steps, so m_stopping is seen within a quarter second. While no byte of a
// PDU has arrived and nothing has been written for KeepAliveAfter, it sends enquire_link. It
// returns false on stop, end of stream or error.
bool SmppSession::readExactly(char *data, qsizetype size)
{
    qsizetype got = 0;
    while (got < size) {
        if (m_stopping)
            return false;
        pollfd p{m_socket, POLLIN, 0};
        const int ready = ::poll(&p, 1, ReaderTickMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (ready == 0) {
            // Only between PDUs: a keep-alive in the middle of one is harmless
            // but pointless, since bytes are arriving.
            bool idle = false;
            {
                // A write in progress is traffic too.
                std::unique_lock lock(m_writeMutex, std::try_to_lock);
                idle = lock.owns_lock() && got == 0 && Clock::now() - m_lastTraffic > KeepAliveAfter;
            }
            if (idle && !write(SmppPdu(smpp::EnquireLink, nextSequence()), Clock::now() + ReaderWriteBound))
                return false;
            continue;
        }
        const ssize_t n = ::recv(m_socket, data + got, size_t(size - got), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

// Reads the 4-octet length first to size the buffer. A length below the header size or above
// MaxSize ends the session, and so does an unbind, because dispatch clears m_open.
void SmppSession::readLoop()
{
    for (;;) {
        char header[SmppPdu::HeaderSize];
        if (!readExactly(header, 4))
            break;
        const quint32 length = SmppPdu::announcedLength(QByteArrayView(header, 4));
        if (length < SmppPdu::HeaderSize || length > SmppPdu::MaxSize)
            break; // not SMPP, or the stream lost its framing
        QByteArray wire(qsizetype(length), Qt::Uninitialized);
        std::memcpy(wire.data(), header, 4);
        if (!readExactly(wire.data() + 4, length - 4))
            break;
        if (const auto pdu = SmppPdu::decode(wire))
            dispatch(*pdu);
        if (!m_open)
            break;
    }
    markClosed();
}

// Runs on the reader thread. With no handler, or no reply from it, the SMSC gets generic_nack with
// the invalid-command-id status, so every request it sends is answered.
void SmppSession::dispatch(const SmppPdu &pdu)
{
    if (pdu.isResponse()) {
        {
            std::lock_guard lock(m_pendingMutex);
            auto waiting = m_pending.find(pdu.sequence());
            if (waiting == m_pending.end())
                return; // late, or the answer to our own keep-alive
            waiting->second = pdu;
        }
        m_answered.notify_all();
        return;
    }
    switch (pdu.commandId()) {
    case smpp::EnquireLink:
        write(SmppPdu(smpp::EnquireLink | smpp::ResponseBit, pdu.sequence()), Clock::now() + ReaderWriteBound);
        return;
    case smpp::Unbind:
        write(SmppPdu(smpp::Unbind | smpp::ResponseBit, pdu.sequence()), Clock::now() + ReaderWriteBound);
        markClosed();
        return;
    default:
        break;
    }
    std::optional<SmppPdu> response = m_handler ? m_handler(pdu) : std::nullopt;
    write(response ? *response : SmppPdu(smpp::GenericNack, pdu.sequence(), smpp::RInvCmdId),
          Clock::now() + ReaderWriteBound);
}

} // namespace sms
