#pragma once

#include <QtCore/QString>

namespace db {

// A database named the way the program stores it: server + "/5078:" + path or
// alias ("Localhost/5078:xddata", "shop-pc/5078:D:\\xd\\Data\\A01.fdb").
//
// The server "Localhost" (any case) is the one-machine edition: the file is
// opened by the embedded engine inside this process, and the alias "xddata"
// stands for "Data/zdset.fdb" in the program folder. Any other server name is
// reached over the network at the given port (5078 when none is written),
// where the server's databases.conf resolves aliases itself.
class ConnectionString
{
public:
    static constexpr int DefaultPort = 5078;
    static constexpr const char *ListAlias = "xddata";

    ConnectionString() = default;
    // Reads "server/port:database", "server:database" or a bare path (embedded).
    static ConnectionString parse(const QString &text);
    // The stored shape: server + "/5078:" + database.
    static ConnectionString make(const QString &server, const QString &database,
                                 int port = DefaultPort);

    [[nodiscard]] const QString &server() const { return m_server; }
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] const QString &database() const { return m_database; }
    [[nodiscard]] bool isEmbedded() const;
    [[nodiscard]] bool isEmpty() const { return m_database.isEmpty(); }

    // The text in its stored shape.
    [[nodiscard]] QString text() const;
    // What the Firebird client attaches to: for the embedded engine the local
    // file (alias resolved, relative paths under the program folder); for a
    // server "host/port:database".
    [[nodiscard]] QString clientTarget() const;
    // The service manager that serves this database.
    [[nodiscard]] QString serviceManager() const;

    // The file the alias "xddata" stands for with the embedded engine.
    [[nodiscard]] static QString listDatabaseFile();

private:
    QString m_server;
    int m_port = DefaultPort;
    QString m_database;
};

} // namespace db
