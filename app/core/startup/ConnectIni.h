#pragma once

#include <QString>

// "INIFile\Connect.Ini" in the program folder: the database server of the
// account-set list (section CONNECT_PARAMS, key Server_NAME).
struct ConnectIni
{
    // The stored name as written, def when the file or the key is missing.
    [[nodiscard]] static QString serverName(const QString &def = {});
    // Writes the name as given; false when the file cannot be written.
    static bool setServerName(const QString &name);
};
