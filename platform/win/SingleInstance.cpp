/*
 * Decides which start of the program runs and carries allowed messages to it. tryBecomePrimary()
 * takes an flock on a lock file beside the socket; on success it listens, and otherwise it hands
 * WM_ACTIVATERUNNING to the lock holder through request(). When the lock file cannot be opened or
 * is not this user's, only whether an instance answers on the socket decides. On the server side,
 * acceptConnection() and readRequest() read one "class<TAB>number" line per connection, check it
 * against the allow set, post the message and answer "1" or "0".
 */
#include "platform/win/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/WindowMessages.h"

namespace win {

namespace {

// Longest request line accepted: a class name and a number.
constexpr qsizetype kMaxRequest = 512;

// Example: class "Velmarrow", uid 1000 and runtime folder /run/user/1000 give
// /run/user/1000/Velmarrow-1000; without a usable runtime folder the temp folder is used.
QString socketPath(const QString &className)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + className + QLatin1Char('-') + QString::number(::getuid());
}

QString allowKey(const QString &windowClass, quint32 msg)
{
    // Lower-casing the class lets allowRemoteMessage() and isAllowed() match without case, as
    // findWindow() does.
    return windowClass.toLower() + QLatin1Char('\n') + QString::number(msg);
}

// Runs the event loop until done() holds or the deadline passes, so that an
// instance in the same thread (tests) can still answer.
template<typename Done>
bool runUntil(const QDeadlineTimer &deadline, QLocalSocket &socket, Done done)
{
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    for (auto signal : {&QLocalSocket::connected, &QLocalSocket::disconnected})
        QObject::connect(&socket, signal, &loop, [&] { if (done()) loop.quit(); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] { if (done()) loop.quit(); });
    if (done())
        return true;
    tick.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

// Sends one request and waits for the answer line; true when it was "1".
bool request(const QString &path, const QString &windowClass, quint32 msg, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running instance may hold the lock but not listen yet: try again
    // until the deadline.
    while (true) {
        socket.connectToServer(path);
        if (runUntil(deadline, socket, [&] { return socket.state() != QLocalSocket::ConnectingState; })
            && socket.state() == QLocalSocket::ConnectedState)
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        // The pause runs the event loop instead of sleeping, so an instance in this thread can
        // start listening meanwhile.
        QDeadlineTimer pause(50);
        runUntil(pause, socket, [&] { return pause.hasExpired(); });
    }
    socket.write(windowClass.toUtf8() + '\t' + QByteArray::number(msg) + '\n');
    runUntil(deadline, socket, [&] {
        return socket.canReadLine() || socket.state() != QLocalSocket::ConnectedState;
    });
    // A missing line, a dropped connection or "0" all count as refused.
    return socket.readLine().trimmed() == "1";
}

} // namespace

SingleInstance::SingleInstance(const QString &className, QObject *parent) : QObject(parent), m_className(className)
{
    allowRemoteMessage(className, WM_ACTIVATERUNNING);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
    if (m_lockFd >= 0)
        ::close(m_lockFd); // drops the lock
}

QString SingleInstance::serverName() const
{
    return socketPath(m_className);
}

bool SingleInstance::tryBecomePrimary(int timeoutMs)
{
    if (m_primary)
        return true;
    const QByteArray lockPath = QFile::encodeName(serverName() + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    struct stat info {};
    // The owner check refuses a lock file another user placed there, and O_NOFOLLOW refuses a
    // symbolic link in its place.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::getuid()) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lockFd = fd;
            m_primary = true;
            listen();
            return true;
        }
        // errno is read before ::close, which may change it; any failure other than a held lock
        // falls through to the socket test.
        const bool heldByAnother = errno == EWOULDBLOCK;
        ::close(fd);
        if (heldByAnother) {
            request(serverName(), m_className, WM_ACTIVATERUNNING, timeoutMs);
            return false;
        }
    } else if (fd >= 0) {
        ::close(fd);
    }
    // No lock of ours can be had here: fall back on the socket alone.
    if (request(serverName(), m_className, WM_ACTIVATERUNNING, qMin(timeoutMs, 500)))
        return false;
    m_primary = true;
    listen();
    return true;
}

bool SingleInstance::listen()
{
    // Whatever socket file is left belongs to a crashed instance: we hold the
    // lock, or nobody answered on it.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (m_server->listen(serverName()))
        return true;
    qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(serverName()),
             qPrintable(m_server->errorString()));
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A client that never finishes its line is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        // Data already buffered when the connection is taken is read at once instead of waiting
        // for a later readyRead.
        if (socket->bytesAvailable())
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        // A partial line longer than kMaxRequest is cut off; a shorter one waits for more data or
        // the 5-second abort.
        if (socket->bytesAvailable() > kMaxRequest)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequest).trimmed();
    const qsizetype tab = line.indexOf('\t');
    bool numberOk = false;
    const QString windowClass = QString::fromUtf8(line.left(tab));
    // tab > 0 needs a non-empty class; with no tab, indexOf gives -1, left(-1) gives the whole
    // line and numberOk stays false, so the request is refused.
    const quint32 msg = tab > 0 ? line.mid(tab + 1).toUInt(&numberOk) : 0;
    const bool accepted = numberOk && isAllowed(windowClass, msg);
    if (accepted) {
        // findWindow() may give 0, so postMessage() then delivers nothing; the signal and the
        // answer "1" still follow.
        postMessage(findWindow(windowClass), msg);
        Q_EMIT messageReceived(windowClass, msg);
    }
    socket->write(accepted ? "1\n" : "0\n");
    socket->disconnectFromServer();
}

void SingleInstance::allowRemoteMessage(const QString &windowClass, quint32 msg)
{
    m_allowed.insert(allowKey(windowClass, msg));
}

bool SingleInstance::isAllowed(const QString &windowClass, quint32 msg) const
{
    return m_allowed.contains(allowKey(windowClass, msg));
}

bool SingleInstance::postToRunning(const QString &serverClass, const QString &windowClass, quint32 msg,
                                   int timeoutMs)
{
    // Only the socket path of the other class is computed; no lock or server of any SingleInstance
    // object is involved.
    return request(socketPath(serverClass), windowClass, msg, timeoutMs);
}

} // namespace win
