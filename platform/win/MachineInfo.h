#pragma once

#include <QString>

namespace win {

// Names of this computer and of the user the program runs as, as the
// operation log records them. None of these calls touches the network.
struct MachineInfo
{
    // The host name up to its first ".".
    [[nodiscard]] static QString computerName();
    // The account the process runs as.
    [[nodiscard]] static QString userName();
    // The DNS domain of this computer (resolver configuration), empty when none.
    [[nodiscard]] static QString domain();
    // The first IPv4 address of an interface that is up and not a loopback,
    // "127.0.0.1" when there is none.
    [[nodiscard]] static QString ipAddress();
};

} // namespace win
