/*
 * Shared base of the protocol clients. It wraps a MailSocket that reads the same cancel flag, so
 * Cancel from any thread stops the socket's next wait step. It turns each timeout into a count of
 * kConnectStep polls, logs commands and replies to the transcript, and maps the TLS outcome to a
 * text for the user.
 */
#include "mail/engine/MailProtocolClient.h"

namespace mail {

Q_LOGGING_CATEGORY(lcMailTranscript, "velloq.transcript", QtWarningMsg)

MailProtocolClient::MailProtocolClient(MailTransferSink &sink, const char *protocol) : m_sink(sink), m_protocol(protocol)
{
}

MailProtocolClient::~MailProtocolClient() = default;

bool MailProtocolClient::sendCommand(const QByteArray &command, bool secret)
{
    // The copy and masking are done only when the transcript is enabled.
    if (lcMailTranscript().isDebugEnabled()) {
        QByteArray shown = command.trimmed();
        if (secret) {
            // Only the command word stays: "PASS ***", or "***" for a bare
            // Base64 credential line of AUTH LOGIN.
            const qsizetype blank = shown.indexOf(' ');
            shown = blank < 0 ? QByteArray("***") : shown.left(blank) + " ***";
        }
        qCDebug(lcMailTranscript).noquote() << m_protocol << "C:" << shown;
    }
    return m_socket.sendAll(command);
}

bool MailProtocolClient::connectTo(const QString &host, quint16 port, std::chrono::milliseconds timeout)
{
    // A timeout becomes whole 50 ms steps, at least one: 30 s gives 600 steps, and 20 ms gives 0,
    // raised to 1.
    return m_socket.connectTo(host, port, std::max(1, int(timeout / kConnectStep)), kConnectStep);
}

bool MailProtocolClient::secure(const QString &host, std::chrono::milliseconds timeout, QString &errorText,
                                bool &certificate)
{
    QString reason;
    const MailSocket::Tls result = m_socket.startTls(host, std::max(1, int(timeout / kConnectStep)), kConnectStep, reason);
    // The certificate flag is true for Refused alone, not for the other failures.
    certificate = result == MailSocket::Tls::Refused;
    switch (result) {
    case MailSocket::Tls::Ok:
        qCDebug(lcMailTranscript).noquote() << m_protocol << "TLS";
        return true;
    case MailSocket::Tls::Refused:
        errorText = QStringLiteral("服务器") + host + QStringLiteral("的证书未通过验证(") + reason
            + QStringLiteral(")，已中止连接，未发送用户名和密码");
        break;
    case MailSocket::Tls::Failed:
        errorText = QStringLiteral("与服务器") + host + QStringLiteral("建立加密连接失败")
            + (reason.isEmpty() ? QString() : u'(' + reason + u')');
        break;
    case MailSocket::Tls::Cancelled:
        // A cancelled run gets an empty text, so it reports no error; without cancel, the steps
        // ran out.
        errorText = m_cancel.load() ? QString() : QStringLiteral("与服务器") + host + QStringLiteral("建立加密连接超时");
        break;
    }
    return false;
}

void MailProtocolClient::logReply(QByteArrayView reply) const
{
    // At most the first 512 bytes of a reply are logged, with surrounding blanks trimmed.
    if (lcMailTranscript().isDebugEnabled())
        qCDebug(lcMailTranscript).noquote() << m_protocol << "S:" << reply.first(std::min<qsizetype>(reply.size(), 512)).trimmed();
}

} // namespace mail
