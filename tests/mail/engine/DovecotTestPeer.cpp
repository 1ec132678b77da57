/*
 * Runs a disposable Dovecot POP3 server on loopback for tests. The constructor picks the uid and
 * gid that will own the mail and creates the Maildir and run directories under m_dir. start()
 * writes a passwd-file and a dovecot.conf on freshly chosen ports, then launches dovecot in the
 * foreground and waits until it accepts connections. deliver() drops messages into Maildir/new,
 * useTls() must come before start() to enable a pop3s listener, and messageCount() and logouts()
 * inspect the maildir and the log afterwards. Under root, the mail tree is handed to dovecot's
 * user for the run and given back to root in the destructor.
 */
#include "DovecotTestPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binding port 0 makes the kernel pick an unused loopback port, which getsockname reads back
// before the socket is closed.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A successful connect means dovecot's listener is up, which is how start() decides the server is
// ready.
bool canConnect(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Returns an empty string when the uid has no passwd entry.
QString nameOfUser(uid_t uid)
{
    const passwd *pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString nameOfGroup(gid_t gid)
{
    const group *gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString();
}

// Changes the directory itself first and then recurses depth-first, including hidden entries; the
// results of chown are not checked.
void chownTree(const QString &path, uint uid, uint gid)
{
    ::chown(QFile::encodeName(path).constData(), uid, gid);
    for (const QFileInfo &info : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        info.isDir() ? chownTree(info.filePath(), uid, gid)
                     : void(::chown(QFile::encodeName(info.filePath()).constData(), uid, gid));
}

} // namespace

DovecotTestPeer::DovecotTestPeer()
{
    m_mailUid = ::geteuid();
    m_mailGid = ::getegid();
    // Dovecot runs no mail or login process as root: under root the
    // package's own users serve.
    if (m_mailUid == 0) {
        if (const passwd *pw = ::getpwnam("dovecot")) {
            m_mailUid = pw->pw_uid;
            m_mailGid = pw->pw_gid;
        }
    }
    // mkpath also creates the parent directories mail and mail/Maildir.
    for (const char *sub : {"mail/Maildir/cur", "mail/Maildir/new", "mail/Maildir/tmp", "run"})
        QDir().mkpath(m_dir.filePath(QLatin1String(sub)));
}

DovecotTestPeer::~DovecotTestPeer()
{
    // Asks dovecot to stop and allows 10 s, then kills it and waits up to 5 s more.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Returns the whole tree, including the mail chowned in start(), to root ownership.
    if (::geteuid() == 0)
        chownTree(m_dir.path(), 0, 0);
}

void DovecotTestPeer::deliver(const QString &name, const QByteArray &bytes)
{
    // A failed open silently drops the message.
    QFile file(m_dir.filePath(QStringLiteral("mail/Maildir/new/") + name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void DovecotTestPeer::useTls(const QString &certFile, const QString &keyFile)
{
    m_certFile = certFile;
    m_keyFile = keyFile;
}

bool DovecotTestPeer::start()
{
    const bool root = ::geteuid() == 0;
    const QString self = nameOfUser(::geteuid());
    const QString selfGroup = nameOfGroup(::getegid());
    const QString mailUser = nameOfUser(m_mailUid);
    const QString mailGroup = nameOfGroup(m_mailGid);
    const QString dir = m_dir.path();
    m_port = freePort();
    const bool tls = !m_certFile.isEmpty();
    // Without a certificate the TLS port stays 0, and the pop3s listener below is configured with
    // port 0.
    m_tlsPort = tls ? freePort() : 0;
    QFile passwd(dir + QStringLiteral("/passwd"));
    passwd.open(QIODevice::WriteOnly);
    // A single user with a PLAIN-scheme password and home at dir/mail. The uid, gid and gecos
    // fields are empty because the static userdb supplies uid and gid.
    passwd.write("sales:{PLAIN}s3cret::::" + QFile::encodeName(dir) + "/mail::\n");
    passwd.close();
    // The placeholders are: %1 the directory, %2 and %3 the internal user and group, %4 the login
    // user, %5 and %6 the mail user and group, %7 the POP3 port, %8 the ssl block and %9 the body
    // of the pop3s listener. Each later arg fills the lowest remaining marker, and arg replaces
    // only numbered markers, so dovecot's own %u survives. Under root the dovecot and dovenull
    // accounts are used; otherwise the current user fills every role.
    const QString conf = QStringLiteral(
        "protocols = pop3\n"
        "listen = 127.0.0.1\n"
        "base_dir = %1/run\n"
        "state_dir = %1/state\n"
        "log_path = %1/dovecot.log\n"
        "info_log_path = %1/dovecot.log\n"
        "%8"
        "disable_plaintext_auth = no\n"
        "auth_mechanisms = plain\n"
        "auth_failure_delay = 0\n"
        "default_internal_user = %2\n"
        "default_internal_group = %3\n"
        "default_login_user = %4\n"
        "first_valid_uid = 1\n"
        "mail_location = maildir:%1/mail/Maildir\n"
        "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN %1/passwd\n}\n"
        "userdb {\n  driver = static\n  args = uid=%5 gid=%6 home=%1/mail\n}\n"
        "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    address = 127.0.0.1\n    port = %7\n  }\n"
        "  inet_listener pop3s {\n%9  }\n}\n"
        "service anvil {\n  chroot =\n}\n"
        "protocol pop3 {\n  pop3_uidl_format = %u\n}\n")
                             .arg(dir, root ? QStringLiteral("dovecot") : self, root ? QStringLiteral("dovecot") : selfGroup,
                                  root ? QStringLiteral("dovenull") : self, mailUser, mailGroup)
                             .arg(m_port)
                             .arg(tls ? QStringLiteral("ssl = yes\nssl_cert = <%1\nssl_key = <%2\nssl_min_protocol = TLSv1.2\n")
                                            .arg(m_certFile, m_keyFile)
                                      : QStringLiteral("ssl = no\n"))
                             .arg(tls ? QStringLiteral("    address = 127.0.0.1\n    port = %1\n    ssl = yes\n").arg(m_tlsPort)
                                      : QStringLiteral("    port = 0\n"));
    QFile file(dir + QStringLiteral("/dovecot.conf"));
    file.open(QIODevice::WriteOnly);
    file.write(conf.toUtf8());
    file.close();
    if (root) {
        // The auth and mail processes run as dovecot's users: they must
        // reach the passwd-file and own the maildir.
        QFile::setPermissions(dir, QFile::permissions(dir) | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                       | QFile::ExeOther);
        chownTree(dir + QStringLiteral("/mail"), m_mailUid, m_mailGid);
    }

    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // -F keeps dovecot in the foreground so QProcess tracks the real server process, and -c
    // selects the generated config.
    m_process.start(QStringLiteral("/usr/sbin/dovecot"), {QStringLiteral("-F"), QStringLiteral("-c"), file.fileName()});
    if (!m_process.waitForStarted(30000))
        return false;
    QElapsedTimer timer;
    timer.start();
    // Polls for up to 60 s. The 50 ms waitForFinished works both as a sleep and as a way to detect
    // dovecot exiting early.
    while (timer.elapsed() < 60000) {
        if (canConnect(m_port))
            return true;
        if (m_process.waitForFinished(50))
            return false; // a configuration dovecot refuses
    }
    return false;
}

// Messages move from new to cur once the server has seen them, so both directories are counted.
int DovecotTestPeer::messageCount() const
{
    int count = 0;
    for (const char *sub : {"mail/Maildir/cur", "mail/Maildir/new"})
        count += int(QDir(m_dir.filePath(QLatin1String(sub))).entryList(QDir::Files).size());
    return count;
}

// Rereads the whole log on each pass and collects lines containing "retr=". It returns as soon as
// at least count lines are found, or after 60 s with whatever lines are present.
QStringList DovecotTestPeer::logouts(int count) const
{
    QStringList lines;
    QElapsedTimer timer;
    timer.start();
    do {
        lines.clear();
        QFile log(m_dir.filePath(QStringLiteral("dovecot.log")));
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray &line : log.readAll().split('\n'))
                if (line.contains("retr="))
                    lines.append(QString::fromUtf8(line));
        if (lines.size() >= count)
            break;
        QThread::msleep(50);
    } while (timer.elapsed() < 60000);
    return lines;
}
