#include "mail/engine/MailSocket.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mail {
namespace {

int pollOne(int fd, short events, std::chrono::milliseconds step)
{
    pollfd p{fd, events, 0};
    int r;
    do
        r = ::poll(&p, 1, int(step.count()));
    while (r < 0 && errno == EINTR);
    return r > 0 ? p.revents : r;
}

} // namespace

MailSocket::MailSocket(const std::atomic_bool &cancel) : m_cancel(cancel)
{
}

MailSocket::~MailSocket()
{
    close();
}

void MailSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool MailSocket::connectTo(const QString &host, quint16 port, int steps, std::chrono::milliseconds step)
{
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray name = host.trimmed().toUtf8();
    const QByteArray service = QByteArray::number(port);
    if (name.isEmpty() || ::getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0)
        return false;
    for (addrinfo *a = found; a && m_fd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        bool made = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!made && errno == EINPROGRESS) {
            for (int i = 0; i < steps && !m_cancel.load(); ++i) {
                const int r = pollOne(fd, POLLOUT, step);
                if (r == 0)
                    continue;
                int error = 0;
                socklen_t length = sizeof error;
                made = r > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                break;
            }
        }
        if (made) {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            m_fd = fd;
        } else {
            ::close(fd);
        }
        if (m_cancel.load())
            break;
    }
    ::freeaddrinfo(found);
    if (m_cancel.load())
        close();
    return m_fd >= 0;
}

MailSocket::Wait MailSocket::waitReadable(int steps, std::chrono::milliseconds step)
{
    for (int i = 0; i < steps; ++i) {
        if (m_fd < 0)
            return Wait::Closed;
        if (m_cancel.load())
            return Wait::Cancelled;
        const int r = pollOne(m_fd, POLLIN, step);
        if (r < 0) {
            close();
            return Wait::Closed;
        }
        if (r > 0)
            return Wait::Ready;
    }
    return Wait::TimedOut;
}

qint64 MailSocket::read(char *buffer, qint64 size)
{
    if (m_fd < 0)
        return -1;
    ssize_t n;
    do
        n = ::recv(m_fd, buffer, size_t(size), 0);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return -2;
    if (n < 0)
        close();
    return n;
}

qint64 MailSocket::sendSome(QByteArrayView bytes, std::chrono::milliseconds step)
{
    if (m_fd < 0)
        return -1;
    if (bytes.isEmpty())
        return 0;
    ssize_t n = ::send(m_fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        if (pollOne(m_fd, POLLOUT, step) < 0) {
            close();
            return -1;
        }
        return 0;
    }
    if (n < 0)
        close();
    return n;
}

bool MailSocket::sendAll(QByteArrayView bytes, std::chrono::milliseconds step)
{
    while (!bytes.isEmpty()) {
        if (m_cancel.load())
            return false;
        const qint64 n = sendSome(bytes, step);
        if (n < 0)
            return false;
        bytes = bytes.sliced(n);
    }
    return true;
}

} // namespace mail
