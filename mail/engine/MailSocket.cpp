/*
 * A non-blocking TCP connection with an optional OpenSSL session on top. Every wait is cut into
 * poll steps, so the shared cancel flag is checked between steps. read and sendSome return a byte
 * count, 0 for an end or nothing sent, -1 for a failure and, in read, -2 for "try again". A
 * failure closes the connection, and m_fd < 0 marks it dead from then on. startTls needs a
 * connection made by connectTo and upgrades it in place.
 */
#include "mail/engine/MailSocket.h"

#include <QByteArray>
#include <QHostAddress>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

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

// Retries on EINTR; returns the ready events when there are any (POLLHUP and POLLERR count), 0 on
// a timeout and -1 on a failure.
int pollOne(int fd, short events, std::chrono::milliseconds step)
{
    pollfd p{fd, events, 0};
    int r;
    do
        r = ::poll(&p, 1, int(step.count()));
    while (r < 0 && errno == EINTR);
    return r > 0 ? p.revents : r;
}

// One context per connection: the trusted store is read as the session is
// made, so a store changed meanwhile (or SSL_CERT_FILE set) is taken.
SSL_CTX *newContext()
{
    // The context requires TLS 1.2 or later and verification of the peer against the default trust
    // paths. Partial writes let SSL_write return a part of a buffer, and the moving-buffer mode
    // lets a retried write pass a view at another address.
    SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx)
        return nullptr;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(ctx);
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return ctx;
}

// Takes the last queued error text and empties the queue; empty when the queue held nothing.
QString openSslError()
{
    char text[256] = {};
    const unsigned long code = ERR_peek_last_error();
    ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return code ? QString::fromLatin1(text) : QString();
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
    if (m_ssl) {
        SSL_shutdown(m_ssl); // one close notice; no wait for the peer's
        SSL_free(m_ssl);
        m_ssl = nullptr;
        // Clearing the queue keeps an error from this session out of the next openSslError.
        ERR_clear_error();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

MailSocket::Tls MailSocket::startTls(const QString &host, int steps, std::chrono::milliseconds step, QString &error)
{
    error.clear();
    // An existing session counts as success; a missing connection is a failure.
    if (m_fd < 0 || m_ssl)
        return m_ssl ? Tls::Ok : Tls::Failed;
    SSL_CTX *ctx = newContext();
    m_ssl = ctx ? SSL_new(ctx) : nullptr;
    SSL_CTX_free(ctx); // the session holds its own reference
    if (!m_ssl || SSL_set_fd(m_ssl, m_fd) != 1) {
        error = openSslError();
        if (m_ssl)
            SSL_set_quiet_shutdown(m_ssl, 1);
        close();
        return Tls::Failed;
    }
    const QString name = host.trimmed();
    const QByteArray ascii = name.toUtf8();
    // An IP literal is checked against the certificate's IP entries. A name is sent as SNI and
    // must match without partial wildcards.
    if (QHostAddress address; address.setAddress(name)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), ascii.constData());
    } else {
        SSL_set_tlsext_host_name(m_ssl, ascii.constData());
        SSL_set_hostflags(m_ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        SSL_set1_host(m_ssl, ascii.constData());
    }
    // Each handshake attempt that wants I/O waits at most one step, so the whole handshake takes
    // about steps × step at most.
    for (int i = 0; i < steps; ++i) {
        if (m_cancel.load())
            break;
        ERR_clear_error();
        const int r = SSL_connect(m_ssl);
        if (r == 1)
            return Tls::Ok;
        const int code = SSL_get_error(m_ssl, r);
        if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) {
            if (pollOne(m_fd, code == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, step) < 0)
                break;
            continue;
        }
        SSL_set_quiet_shutdown(m_ssl, 1);
        const long verified = SSL_get_verify_result(m_ssl);
        // The verification result is read first, so a certificate failure is reported as Refused
        // with its X509 text rather than as a generic error.
        if (verified != X509_V_OK) {
            error = QString::fromLatin1(X509_verify_cert_error_string(verified));
            close();
            return Tls::Refused;
        }
        error = openSslError();
        close();
        return Tls::Failed;
    }
    // The loop ended without a result: cancelled, out of steps or a poll failure, all reported as
    // Cancelled.
    SSL_set_quiet_shutdown(m_ssl, 1);
    close();
    return Tls::Cancelled;
}

bool MailSocket::connectTo(const QString &host, quint16 port, int steps, std::chrono::milliseconds step)
{
    // Any earlier connection is closed first, so the addresses below are tried from m_fd < 0.
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray name = host.trimmed().toUtf8();
    const QByteArray service = QByteArray::number(port);
    if (name.isEmpty() || ::getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0)
        return false;
    // The resolved addresses are tried in order until one connects.
    for (addrinfo *a = found; a && m_fd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        bool made = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!made && errno == EINPROGRESS) {
            // A poll timeout only uses up a step; any other poll result ends the wait, and
            // SO_ERROR then tells whether the connection was made.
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
    // A cancel closes even a connection already made, so the call returns false.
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
        if (m_ssl && SSL_pending(m_ssl) > 0)
            return Wait::Ready; // decrypted bytes wait inside the session
        // A poll failure closes the connection; a hang-up reads as Ready, and the next read then
        // returns 0.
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
    if (m_ssl) {
        ERR_clear_error();
        // SSL_read takes an int, so one call reads at most 2^30 bytes.
        const int n = SSL_read(m_ssl, buffer, int(std::min<qint64>(size, 1 << 30)));
        if (n > 0)
            return n;
        switch (SSL_get_error(m_ssl, n)) {
        case SSL_ERROR_WANT_READ:
        case SSL_ERROR_WANT_WRITE:
            return -2; // a record not yet whole, or one that held no data
        case SSL_ERROR_ZERO_RETURN:
            return 0;
        case SSL_ERROR_SYSCALL:
            SSL_set_quiet_shutdown(m_ssl, 1);
            // An empty error queue means the peer closed without a close notice, taken as an end
            // (0); anything else is a failure.
            if (ERR_peek_error() == 0) {
                close();
                return 0; // the peer went without a close notice
            }
            close();
            return -1;
        default:
            SSL_set_quiet_shutdown(m_ssl, 1); // no close notice after a fatal error
            close();
            return -1;
        }
    }
    ssize_t n;
    do
        n = ::recv(m_fd, buffer, size_t(size), 0);
    while (n < 0 && errno == EINTR);
    // -2 means no data yet. A 0 from recv is the peer's end, returned as 0 with the descriptor
    // left open.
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
    if (m_ssl) {
        ERR_clear_error();
        const int n = SSL_write(m_ssl, bytes.data(), int(std::min<qsizetype>(bytes.size(), 1 << 30)));
        if (n > 0)
            return n;
        const int code = SSL_get_error(m_ssl, n);
        if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) {
            // Waits at most one step, then returns 0, so sendAll can check the cancel flag again
            // before retrying.
            if (pollOne(m_fd, code == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, step) < 0) {
                close();
                return -1;
            }
            return 0;
        }
        SSL_set_quiet_shutdown(m_ssl, 1);
        close();
        return -1;
    }
    // MSG_NOSIGNAL makes a closed peer show up as an error rather than a SIGPIPE.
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
    // There is no overall time limit: the loop ends only when every byte is sent, on cancel or on
    // a failure.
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
