/*
 * Fills the credentials from the environment over the defaults: an empty user variable keeps the
 * default user, but a password variable that is set replaces the default even when empty.
 */
#include "platform/db/Credentials.h"

#include <QtCore/QByteArray>

namespace db {

Credentials Credentials::fromEnvironment()
{
    Credentials c;
    const QString user = qEnvironmentVariable("TARVO_DB_USER");
    if (!user.isEmpty())
        c.user = user;
    if (qEnvironmentVariableIsSet("TARVO_DB_PASSWORD"))
        c.password = qEnvironmentVariable("TARVO_DB_PASSWORD");
    return c;
}

} // namespace db
