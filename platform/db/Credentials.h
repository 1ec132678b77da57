#pragma once

#include <QtCore/QString>

namespace db {

// The user and password with which the program attaches to its databases and
// talks to the service manager. They are settings: the defaults are the values
// the databases are installed with, and the environment (TARVO_DB_USER,
// TARVO_DB_PASSWORD) or the program's settings may replace them. Never log or
// show the password.
struct Credentials
{
    static constexpr const char *DefaultUser = "SYSDBA";
    static constexpr const char *DefaultPassword = "pinewheat";

    QString user = QString::fromLatin1(DefaultUser);
    QString password = QString::fromLatin1(DefaultPassword);
    QString role;

    // The defaults, replaced by TARVO_DB_USER / TARVO_DB_PASSWORD when set.
    static Credentials fromEnvironment();
};

} // namespace db
