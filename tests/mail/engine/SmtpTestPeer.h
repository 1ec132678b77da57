#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

// The aiosmtpd server of scripts/mail-peers/smtp_peer.py on an ephemeral
// port: AUTH LOGIN sales@example.com / s3cret, 550 for bad@example.com; it
// records greetings and delivered envelopes. authRequired: mail is taken
// only after AUTH.
class SmtpTestPeer
{
public:
    // With a certificate and key: STARTTLS offered, or with implicitTls TLS
    // from the first byte.
    explicit SmtpTestPeer(bool authRequired = false, const QString &certFile = {}, const QString &keyFile = {},
                          bool implicitTls = false);
    ~SmtpTestPeer();

    [[nodiscard]] bool isRunning() const { return m_port != 0; }
    [[nodiscard]] quint16 port() const { return m_port; }
    // {"ehlo": name}, {"helo": name}, {"from", "rcpt", "data" (the bytes)}.
    [[nodiscard]] QList<QJsonObject> records() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
