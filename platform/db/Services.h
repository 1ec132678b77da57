#pragma once

#include "platform/db/ConnectionString.h"
#include "platform/db/Credentials.h"

#include <QtCore/QString>

#include <functional>

namespace db {

// Backup and restore through the service manager that serves a database: the
// embedded engine's own for "Localhost", the server's for any other host (the
// backup file then lies on the server's machine, where the server writes it).
//
// Each call runs to its end on the calling thread and may take minutes: run it
// on a worker thread. The progress callback receives the service's verbose
// output line by line on that worker thread, so a window queues the lines to
// its own thread. A failure throws DbError after the lines that came before it.
// The database must not be in use by this process during a restore that
// replaces it (close its attachment first).
class Services
{
public:
    using Progress = std::function<void(const QString &line)>;

    struct RestoreOptions
    {
        int pageSize = 4096;
        bool replace = true; // replace an existing database; otherwise only create
    };

    explicit Services(const ConnectionString &database,
                      const Credentials &credentials = Credentials::fromEnvironment());

    // Backs the database up into the file.
    void backup(const QString &backupFile, const Progress &progress = {}) const;
    // Restores the file over (or into) the database.
    void restore(const QString &backupFile, const RestoreOptions &options,
                 const Progress &progress = {}) const;
    void restore(const QString &backupFile, const Progress &progress = {}) const
    {
        restore(backupFile, RestoreOptions(), progress);
    }

private:
    void run(const QString &action, const std::function<void(class ServiceRequest &)> &build,
             const Progress &progress) const;

    ConnectionString m_database;
    Credentials m_credentials;
};

} // namespace db
