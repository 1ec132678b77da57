#pragma once

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <chrono>

typedef struct ssl_st SSL;

namespace mail {

// A blocking TCP connection of the POP3 and SMTP clients, in the clear or,
// after startTls(), over TLS (OpenSSL).
//
// Every wait is cut into steps; before each step the cancel flag is read, so
// that a progress window can stop a run within one step. The socket sends
// with MSG_NOSIGNAL: a peer that went away gives a failed send, never a
// SIGPIPE. Used by one thread at a time.
//
// The server's certificate is checked against the system's trusted store
// (OpenSSL's default paths; the environment variables SSL_CERT_FILE and
// SSL_CERT_DIR, when set, name another store) and against the host name the
// connection was made to.
class MailSocket
{
public:
    enum class Wait {
        Ready,     // data (or the peer's close) can be read
        Cancelled, // the cancel flag was set
        TimedOut,  // no data within the steps
        Closed,    // not connected
    };

    explicit MailSocket(const std::atomic_bool &cancel);
    ~MailSocket();
    MailSocket(const MailSocket &) = delete;
    MailSocket &operator=(const MailSocket &) = delete;

    // Resolves host and connects within steps × step; false when that fails
    // or cancel is set meanwhile.
    bool connectTo(const QString &host, quint16 port, int steps, std::chrono::milliseconds step);
    [[nodiscard]] bool isConnected() const { return m_fd >= 0; }
    [[nodiscard]] bool isEncrypted() const { return m_ssl != nullptr; }
    void close();

    enum class Tls {
        Ok,
        Refused,   // the certificate is not trusted or not the host's
        Failed,    // no TLS session could be made (a server that speaks none, a broken one)
        Cancelled, // cancel or a time-out
    };
    // Makes a TLS session over the connection (the client's side of the
    // handshake) within steps × step. Anything but Ok closes the connection;
    // error then says why, for the user.
    Tls startTls(const QString &host, int steps, std::chrono::milliseconds step, QString &error);

    // Waits for data for at most steps × step.
    Wait waitReadable(int steps, std::chrono::milliseconds step);
    // One read of at most size bytes of what is waiting: the count, 0 when the
    // peer has closed, -1 on an error (the connection is then closed), -2
    // when nothing is waiting after all.
    qint64 read(char *buffer, qint64 size);
    // Sends what the socket takes now, waiting at most one step for room:
    // the count sent, -1 on an error (closed).
    qint64 sendSome(QByteArrayView bytes, std::chrono::milliseconds step);
    // Sends everything; false on an error or cancel.
    bool sendAll(QByteArrayView bytes, std::chrono::milliseconds step = std::chrono::milliseconds(50));

private:
    const std::atomic_bool &m_cancel;
    int m_fd = -1;
    SSL *m_ssl = nullptr;
};

} // namespace mail
