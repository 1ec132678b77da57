#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <chrono>

#include "mail/engine/MailSocket.h"

namespace mail {

class MailTransferSink;

Q_DECLARE_LOGGING_CATEGORY(lcMailTranscript)

// What the POP3 and SMTP clients share: the connection, the cancel flag, the
// sink their reports go to, and the commands they send, written to the
// transcript log ("velloq.transcript", debug level) with credentials masked.
class MailProtocolClient
{
public:
    // Stops the run at its next wait step; may be set from any thread.
    void Cancel() { m_cancel.store(true); }
    [[nodiscard]] bool isCancelled() const { return m_cancel.load(); }

protected:
    MailProtocolClient(MailTransferSink &sink, const char *protocol);
    ~MailProtocolClient();
    MailProtocolClient(const MailProtocolClient &) = delete;
    MailProtocolClient &operator=(const MailProtocolClient &) = delete;

    // Sends a command line as it stands (with its CR LF). secret: its
    // argument is a credential and the transcript shows "***" for it.
    bool sendCommand(const QByteArray &command, bool secret = false);
    bool connectTo(const QString &host, quint16 port, std::chrono::milliseconds timeout);
    // Makes the connection a TLS session with the server (the certificate
    // checked against the trusted store and the host); false with a text for
    // the user when that fails (the connection is then closed, nothing has
    // been sent). certificate: the failure was a certificate refused.
    bool secure(const QString &host, std::chrono::milliseconds timeout, QString &errorText, bool &certificate);
    // Logs a reply from the server.
    void logReply(QByteArrayView reply) const;

    static constexpr std::chrono::milliseconds kConnectStep{50};

    MailTransferSink &m_sink;
    std::atomic_bool m_cancel{false};
    MailSocket m_socket{m_cancel};

private:
    const char *m_protocol;
};

} // namespace mail
