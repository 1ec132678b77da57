#include "mail/engine/MailProtocolClient.h"

namespace mail {

Q_LOGGING_CATEGORY(lcMailTranscript, "velloq.transcript", QtWarningMsg)

MailProtocolClient::MailProtocolClient(MailTransferSink &sink, const char *protocol) : m_sink(sink), m_protocol(protocol)
{
}

MailProtocolClient::~MailProtocolClient() = default;

bool MailProtocolClient::sendCommand(const QByteArray &command, bool secret)
{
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
    return m_socket.connectTo(host, port, std::max(1, int(timeout / kConnectStep)), kConnectStep);
}

void MailProtocolClient::logReply(QByteArrayView reply) const
{
    if (lcMailTranscript().isDebugEnabled())
        qCDebug(lcMailTranscript).noquote() << m_protocol << "S:" << reply.first(std::min<qsizetype>(reply.size(), 512)).trimmed();
}

} // namespace mail
