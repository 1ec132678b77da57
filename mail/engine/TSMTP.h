#pragma once

#include <QByteArray>
#include <QString>

#include "mail/engine/MailProtocolClient.h"
#include "mail/engine/SmtpSnapshot.h"

namespace mail {

class TPostMail;

// One SMTP connection of one account (RFC 5321), on blocking sockets, run on
// the thread that calls it: one composed message (Send) or every message of
// the account's outbox (SendOutbox). Greets with EHLO and logs in with AUTH
// LOGIN, or greets with HELO; reports to its sink and writes nothing.
//
// On port 465 (implicitTls) the connection is TLS from the start; elsewhere, when the EHLO
// reply offers STARTTLS, the connection becomes TLS before AUTH LOGIN. A
// server certificate that fails the check ends the run before anything is
// sent.
//
// Replies are read whole (a multi-line reply ends at its line with a blank
// after the code) and accepted only when they begin with the expected code.
// The envelope's recipients are TPostMail::envelope(), the addresses of the
// header's To and CC and of BCC. An address that is not valid
// (MailAddress::isValid: no blank, bracket, line break or character outside
// ASCII) is never put into MAIL FROM or RCPT TO: it counts as refused.
class TSMTP : public MailProtocolClient
{
public:
    TSMTP(SmtpSnapshot snapshot, MailTransferSink &sink);
    ~TSMTP();

    // 1 logged in, -1 connection or protocol failure, -2 authentication
    // refused (or no password while authenticating).
    int Login();
    // Sends "QUIT" without waiting for the reply and closes.
    void Quit();
    // 0 sent to every recipient, 1 sent to the recipients the server took
    // while it refused others (each named in an error line), -1 failure
    // (nobody got the message), -2 authentication refused. post's source
    // must be built or loaded.
    int Send(TPostMail &post);
    // Whether the last Send() got as far as the server's go-ahead for DATA:
    // from then on some recipients may have the message.
    [[nodiscard]] bool dataStarted() const { return m_dataStarted; }
    // Every message of the outbox, the last first; 1 when all were sent, else
    // the first failing Send's result (those sent before are moved already).
    int SendOutbox();

    // The reply wait: at most replyTimeout in steps of 30 ms.
    static constexpr std::chrono::milliseconds kReplyStep{30};

private:
    bool readReply(int code, const QString &errorText);
    bool command(const QByteArray &line, int code, const QString &errorText, bool secret = false);
    void step();
    bool secure();
    int sendData(const QByteArray &text);

    SmtpSnapshot m_snapshot;
    QString m_user;
    QByteArray m_reply;
    qint64 m_progress = 0;
    bool m_dataStarted = false;
};

} // namespace mail
