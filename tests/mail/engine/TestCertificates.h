#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A certificate authority made with openssl when the test runs, and two
// server certificates it signs: one for 127.0.0.1 and localhost, one for
// "other.example" only. While trust() is in force, the TLS connections of
// this process trust that authority alone (SSL_CERT_FILE, which the mail
// sockets honour when it is set).
class TestCertificates
{
public:
    TestCertificates();
    ~TestCertificates();

    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    // The certificate and key of the loopback server, or of "other.example".
    [[nodiscard]] QString certFile(bool loopback = true) const;
    [[nodiscard]] QString keyFile(bool loopback = true) const;
    void trust();

private:
    bool run(const QStringList &arguments);

    QTemporaryDir m_dir;
    bool m_valid = false;
    bool m_trusted = false;
    QByteArray m_oldCertFile;
    bool m_hadCertFile = false;
};
