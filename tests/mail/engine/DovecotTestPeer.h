#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Debian's dovecot as a POP3 server on an ephemeral port of 127.0.0.1, with
// its own configuration in a temporary folder: user "sales" with the password
// "s3cret" (passwd-file), one maildir, UIDL giving the message's UID (the
// messages put in before the start get 1, 2, ... in name order).
class DovecotTestPeer
{
public:
    DovecotTestPeer();
    ~DovecotTestPeer();

    // Puts a message into the maildir (before start()).
    void deliver(const QString &name, const QByteArray &bytes);
    // Before start(): TLS with this certificate, offered as STLS on port()
    // and from the first byte on tlsPort().
    void useTls(const QString &certFile, const QString &keyFile);
    bool start();
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] quint16 tlsPort() const { return m_tlsPort; }
    // Messages left in the maildir.
    [[nodiscard]] int messageCount() const;
    // The log lines of finished sessions ("… retr=n/bytes …"), waiting until there are at least
    // count of them.
    QStringList logouts(int count) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    quint16 m_tlsPort = 0;
    QString m_certFile, m_keyFile;
    uint m_mailUid = 0;
    uint m_mailGid = 0;
};
