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
    // Seconds an attach to a server waits for it (key ConnectTimeout of the
    // same section), db::Attachment::DefaultConnectTimeout when missing or not
    // a number above 0.
    [[nodiscard]] static int connectTimeout();
    // Where the file is (or would be) in the program folder.
    [[nodiscard]] static QString path();
};
