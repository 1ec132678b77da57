/*
 * Runs the Perl SMPP gateway script as a child process and talks to it over its standard streams.
 * Commands go to its stdin as one compact JSON object per line, and its stdout is read back as one
 * JSON event per line. The constructor waits in the event loop for a "listening" event that
 * reports the port; if none comes, the port stays 0. Events accumulate in m_events for the
 * object's life and are filtered by name on each query.
 */
#include "SmppTestGateway.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <fcntl.h>
#include <unistd.h>

#include "WaitUntil.h"

namespace testsupport {

SmppTestGateway::SmppTestGateway(const QStringList &options)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The gateway inherits none of the test's files: an open database file
    // would keep the engine's lock on it and no reopen in the test could
    // take it while the gateway runs.
    m_process.setChildProcessModifier([] {
        // Every descriptor from 3 up, below the process limit capped at 65536, is marked
        // close-on-exec, so descriptors 0 to 2 stay open for the command and event pipes and the
        // forwarded error channel.
        const long last = qMin(::sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = 3; fd < last; ++fd) {
            const int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0)
                ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
        }
    });
    m_process.start(QStringLiteral("perl"),
                    QStringList{QStringLiteral(TARVO_SOURCE_DIR "/tests/platform/sms/smpp_gateway.pl")} + options);
    // waitFor runs up to its default timeout; the port is read from the first "listening" event.
    if (waitFor(QStringLiteral("listening")))
        m_port = quint16(events(QStringLiteral("listening")).first().value(QStringLiteral("port")).toInt());
}

SmppTestGateway::~SmppTestGateway()
{
    // Closing stdin first gives the script an end of input; it gets three seconds to exit before
    // being killed, then three more to be reaped.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QByteArray SmppTestGateway::server() const
{
    return "127.0.0.1:" + QByteArray::number(m_port);
}

void SmppTestGateway::command(const QJsonObject &command)
{
    // Compact JSON holds no raw newline, so the trailing newline marks where each command ends.
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_process.waitForBytesWritten(3000);
}

void SmppTestGateway::deliver(const QString &from, const QString &to, const QString &text)
{
    command({{QStringLiteral("do"), QStringLiteral("deliver")},
             {QStringLiteral("from"), from},
             {QStringLiteral("to"), to},
             {QStringLiteral("text"), text}});
}

void SmppTestGateway::deliverOctets(const QString &from, const QString &to, int coding, const QByteArray &octets)
{
    command({{QStringLiteral("do"), QStringLiteral("deliver")},
             {QStringLiteral("from"), from},
             {QStringLiteral("to"), to},
             {QStringLiteral("coding"), coding},
             {QStringLiteral("hex"), QString::fromLatin1(octets.toHex())}});
}

void SmppTestGateway::sendRaw(const QByteArray &bytes)
{
    command({{QStringLiteral("do"), QStringLiteral("raw")}, {QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())}});
}

void SmppTestGateway::closeClient()
{
    command({{QStringLiteral("do"), QStringLiteral("close")}});
}

void SmppTestGateway::collect()
{
    // Processing events first lets output the child has already written reach QProcess's buffer
    // before it is read.
    QCoreApplication::processEvents();
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    // Only complete lines are parsed; a partial line stays in m_pending for the next call, and
    // lines that are not JSON objects are dropped.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QJsonDocument line = QJsonDocument::fromJson(m_pending.left(end));
        m_pending.remove(0, end + 1);
        if (line.isObject())
            m_events.append(line.object());
    }
}

QList<QJsonObject> SmppTestGateway::events(const QString &name)
{
    collect();
    QList<QJsonObject> found;
    for (const QJsonObject &event : std::as_const(m_events))
        if (name.isEmpty() || event.value(QStringLiteral("event")).toString() == name)
            found.append(event);
    return found;
}

bool SmppTestGateway::waitFor(const QString &name, int count, int timeoutMs)
{
    // Each poll calls events, which collects new output, and the count also includes matching
    // events that arrived before the wait began.
    return waitUntil([&] { return events(name).size() >= count; }, timeoutMs);
}

} // namespace testsupport
