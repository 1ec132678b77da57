/*
 * Creates a temporary certificate authority and two server certificates it signs, by running the
 * openssl command, and lets the process trust that authority through SSL_CERT_FILE. The
 * constructor builds everything in a QTemporaryDir and folds each step's success into m_valid. A
 * failure anywhere leaves isValid false and skips later openssl runs. trust saves the earlier
 * SSL_CERT_FILE only on its first call, and the destructor restores that value or unsets the
 * variable.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>

TestCertificates::TestCertificates()
{
    const QString ca = caFile();
    const QString caKey = m_dir.filePath(QStringLiteral("ca.key"));
    // Each key is a new P-256 EC key written without a passphrase (-nodes), so a server can load
    // it unattended.
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // A self-signed root valid for two days, marked as a CA that may sign certificates. Its key is
    // kept to sign the server requests.
    m_valid = run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                  + QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), ca, QStringLiteral("-days"),
                                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Tarvo test authority"),
                                QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    // Both passes reuse the same request and extension files, and each pass overwrites them before
    // use.
    for (const bool loopback : {true, false}) {
        const QString request = m_dir.filePath(QStringLiteral("server.csr"));
        const QString extensions = m_dir.filePath(QStringLiteral("server.ext"));
        QFile ext(extensions);
        m_valid = m_valid && ext.open(QIODevice::WriteOnly)
            && ext.write(loopback ? "subjectAltName=IP:127.0.0.1,DNS:localhost\n" : "subjectAltName=DNS:other.example\n") > 0;
        ext.close();
        // The && short-circuits, so once m_valid is false no further openssl run takes place.
        m_valid = m_valid
            && run(QStringList{QStringLiteral("req")} + ec
                   + QStringList{QStringLiteral("-keyout"), keyFile(loopback), QStringLiteral("-out"), request,
                                 QStringLiteral("-subj"),
                                 loopback ? QStringLiteral("/CN=127.0.0.1") : QStringLiteral("/CN=other.example")})
            && run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request, QStringLiteral("-CA"), ca,
                    QStringLiteral("-CAkey"), caKey, QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                    certFile(loopback), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                    extensions});
    }
    // Servers that drop root read the keys as another user.
    for (const bool loopback : {true, false})
        QFile::setPermissions(keyFile(loopback), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
}

TestCertificates::~TestCertificates()
{
    // Without trust the environment was never changed, so there is nothing to restore.
    if (!m_trusted)
        return;
    if (m_hadCertFile)
        qputenv("SSL_CERT_FILE", m_oldCertFile);
    else
        qunsetenv("SSL_CERT_FILE");
}

QString TestCertificates::certFile(bool loopback) const
{
    return m_dir.filePath(loopback ? QStringLiteral("loopback.pem") : QStringLiteral("other.pem"));
}

QString TestCertificates::keyFile(bool loopback) const
{
    return m_dir.filePath(loopback ? QStringLiteral("loopback.key") : QStringLiteral("other.key"));
}

void TestCertificates::trust()
{
    if (!m_trusted) {
        // Only the first call saves the old value. A second call would otherwise save the test
        // authority's path as the value to restore.
        m_hadCertFile = qEnvironmentVariableIsSet("SSL_CERT_FILE");
        m_oldCertFile = qgetenv("SSL_CERT_FILE");
    }
    m_trusted = true;
    // encodeName gives the path in the local file-name encoding used for the environment.
    qputenv("SSL_CERT_FILE", QFile::encodeName(caFile()));
}

bool TestCertificates::run(const QStringList &arguments)
{
    QProcess openssl;
    // Merging the channels puts openssl's error text into the output that is logged on failure.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // Failing to start or finish within 60 seconds, a crash, or a nonzero exit code all count as
    // failure.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(arguments.join(u' ')), openssl.readAll().constData());
        return false;
    }
    return true;
}
