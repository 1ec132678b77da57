#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace win {

// One running program per user and window class, in place of Windows'
// FindWindow on the main window's class.
//
// The first instance holds a lock (flock on a file, so the system drops it
// when the process dies) and listens on a local socket, both named after the
// window class and the user's id in the user's runtime folder (the socket only
// accepts the same user). A later start finds the lock held, connects and
// hands over WM_ACTIVATERUNNING; the first instance posts it to its window
// registered under the class name (and emits messageReceived) and the later
// start ends. The socket file left behind by a crashed instance is replaced.
//
// The same channel carries other parameterless messages from other programs
// of the user, but only those allowed with allowRemoteMessage(): a message
// from outside never carries an address or a number into a handler.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &className = QStringLiteral("Velmarrow"), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True: this is the running instance from now on. False: another instance
    // runs and has been told (or did not answer within the time); end.
    bool tryBecomePrimary(int timeoutMs = 3000);
    [[nodiscard]] bool isPrimary() const { return m_primary; }
    [[nodiscard]] QString className() const { return m_className; }
    // The local socket's path.
    [[nodiscard]] QString serverName() const;

    // Lets other processes post msg to the window of that class (case ignored).
    // WM_ACTIVATERUNNING to this instance's own class is always allowed.
    void allowRemoteMessage(const QString &windowClass, quint32 msg);

    // From another process: asks the running instance of serverClass to post
    // msg, without parameters, to its window of windowClass. False when no
    // instance answered in time or it refused the message.
    static bool postToRunning(const QString &serverClass, const QString &windowClass, quint32 msg,
                              int timeoutMs = 3000);

Q_SIGNALS:
    // An allowed message arrived from another process; emitted after it was
    // posted to the window of that class (when one is registered).
    void messageReceived(const QString &windowClass, quint32 msg);

private:
    void acceptConnection();
    void readRequest(QLocalSocket *socket);
    [[nodiscard]] bool isAllowed(const QString &windowClass, quint32 msg) const;
    bool listen();

    QString m_className;
    bool m_primary = false;
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
    QSet<QString> m_allowed; // "class\nmsg", class lower-cased
};

} // namespace win
