/*
 * Runs the Python SMTP peer script as a child process, learns its port from the first line the
 * script prints, and reads what the script recorded back from a JSON-lines file in a temporary
 * directory. The destructor kills the process.
 */
#include "SmtpTestPeer.h"

#include <QFile>
#include <QJsonDocument>

SmtpTestPeer::SmtpTestPeer(bool authRequired, const QString &certFile, const QString &keyFile, bool implicitTls)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral(TARVO_SOURCE_DIR "/scripts/mail-peers/smtp_peer.py"),
                          m_dir.filePath("record.jsonl")};
    if (authRequired)
        arguments.append(QStringLiteral("--auth-required"));
    if (!certFile.isEmpty())
        arguments += QStringList{QStringLiteral("--tls"), certFile, keyFile};
    if (implicitTls)
        arguments.append(QStringLiteral("--implicit"));
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    // A loaded machine can take seconds to import aiosmtpd.
    if (m_process.waitForStarted(30000) && m_process.waitForReadyRead(60000))
        m_port = quint16(m_process.readLine().trimmed().toUInt());
}

SmtpTestPeer::~SmtpTestPeer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QList<QJsonObject> SmtpTestPeer::records() const
{
    QList<QJsonObject> out;
    QFile file(m_dir.filePath("record.jsonl"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    while (!file.atEnd()) {
        QJsonObject o = QJsonDocument::fromJson(file.readLine()).object();
        // The message bytes arrive base64 encoded. They are decoded and kept as Latin-1 text, so
        // each byte becomes one character.
        if (o.contains("data"))
            o["data"] = QString::fromLatin1(QByteArray::fromBase64(o["data"].toString().toLatin1()));
        out.append(o);
    }
    return out;
}
