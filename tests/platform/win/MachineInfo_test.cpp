/*
 * Checks win::MachineInfo against the running system: a dot-free computer name that begins the
 * host name, a non-empty user name, a domain with no leading dot and an IPv4 address.
 */
#include <gtest/gtest.h>

#include "platform/win/MachineInfo.h"

#include <QHostAddress>
#include <QSysInfo>

#include <unistd.h>

using win::MachineInfo;

TEST(MachineInfo, NamesThisComputerAndUser)
{
    const QString name = MachineInfo::computerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains(QLatin1Char('.')));
    EXPECT_TRUE(QSysInfo::machineHostName().startsWith(name));

    const QString user = MachineInfo::userName();
    EXPECT_FALSE(user.isEmpty());
    if (geteuid() == 0) {
        EXPECT_EQ(user, QStringLiteral("root"));
    }

    EXPECT_FALSE(MachineInfo::domain().startsWith(QLatin1Char('.')));
}

TEST(MachineInfo, IpAddressIsADottedIPv4Address)
{
    QHostAddress ip;
    // setAddress fails on text that is not an address, so the ASSERT stops the test before
    // protocol() is read from an empty QHostAddress.
    ASSERT_TRUE(ip.setAddress(MachineInfo::ipAddress()));
    EXPECT_EQ(ip.protocol(), QAbstractSocket::IPv4Protocol);
}
