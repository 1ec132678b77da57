/*
 * Reports the host name, the account, the DNS domain and one IPv4 address using Qt and POSIX
 * calls; each static function stands alone and keeps no state.
 */
#include "platform/win/MachineInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace win {

QString MachineInfo::computerName()
{
    const QString host = QSysInfo::machineHostName();
    // "pc1.lab.local" gives "pc1"; a name without a dot is returned whole.
    return host.section(QLatin1Char('.'), 0, 0);
}

QString MachineInfo::userName()
{
    const uid_t uid = geteuid();
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf can return -1 when there is no limit; a 16384-byte buffer is used then.
    std::vector<char> buf(size > 0 ? size_t(size) : 16384);
    passwd pw{};
    passwd *found = nullptr;
    // Looks up the effective uid, falls back to USER, and when that is empty returns the uid as a
    // number.
    if (getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    const QString env = qEnvironmentVariable("USER");
    return env.isEmpty() ? QString::number(uid) : env;
}

QString MachineInfo::domain()
{
    const QString fromResolver = QHostInfo::localDomainName();
    if (!fromResolver.isEmpty())
        return fromResolver;
    const QString host = QSysInfo::machineHostName();
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    // dot > 0 means a name that starts with "." yields no domain.
    return dot > 0 ? host.mid(dot + 1) : QString();
}

QString MachineInfo::ipAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &ni : interfaces) {
        const auto flags = ni.flags();
        // The first matching address in the order allInterfaces() returns is used.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : ni.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace win
