#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace mail {

// What an SMTP run needs of its account, taken on the GUI thread before the
// run starts.
struct SmtpSnapshot
{
    QString account; // the sent box is account + "\已发邮件"
    QString host;
    quint16 port = 25;
    // TLS from the first byte (port 465); otherwise STARTTLS when offered.
    bool implicitTls = false;
    QString user;     // "SmtpUser"; also the argument of EHLO and HELO
    QString password; // "SmtpPwd" deciphered; never logged or shown
    bool authenticate = true; // "SmtpAuth": EHLO and AUTH LOGIN, else HELO
    bool moveSendBox = true;  // "MoveSendBox": sent outbox messages go to the sent box
    QString outboxPath;       // "account\发件箱"
    QStringList outboxFiles;  // the outbox's message files, in box order
    QString cacheFolder;      // where forwarded parts are copied for the host notice
    std::chrono::milliseconds connectTimeout{20000};
    std::chrono::milliseconds replyTimeout{60000};

    [[nodiscard]] QString sentBoxPath() const { return account + QStringLiteral("\\已发邮件"); }
};

} // namespace mail
