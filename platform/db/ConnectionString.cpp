/*
 * Reads and builds database addresses of the form "server[/port]:database" and decides between the
 * embedded engine and a remote server. parse() treats text with no usable colon, or one that looks
 * like a drive or absolute path, as a bare path for the engine. clientTarget() gives the name
 * handed to the client library: the full address for a server, otherwise the path, with a relative
 * name placed under the program folder and ListAlias mapped to the list database file.
 */
#include "platform/db/ConnectionString.h"

#include "platform/win/ProgramFolder.h"

#include <QtCore/QDir>

namespace db {

namespace {

// A path below the program folder, matched without case as the program's
// other files are.
QString underProgramFolder(const QString &relative)
{
    // When resolve() finds no match, the relative path is joined to the program folder with its
    // backslashes turned into slashes.
    return win::ProgramFolder::resolve(relative).value_or(
        QDir(win::ProgramFolder::path()).filePath(QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}

// "C:\x" or "/x": a path, not a "server:" prefix.
bool looksLikeLocalPath(const QString &text)
{
    // Both "./x" and "/x" count as paths, and so does a drive letter followed by a colon. "C:" and
    // "C:\x" count; "db1:x" does not, since its second character is not a colon.
    if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('.')))
        return true;
    return text.size() >= 2 && text[1] == QLatin1Char(':') && text[0].isLetter()
           && (text.size() == 2 || text[2] == QLatin1Char('\\') || text[2] == QLatin1Char('/'));
}

} // namespace

ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString c;
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    // colon <= 0 covers both "no colon" and ":x"; either one is taken whole as a path.
    if (colon <= 0 || looksLikeLocalPath(t)) {
        c.m_database = t; // a bare path: the embedded engine
        return c;
    }
    QString server = t.left(colon);
    c.m_database = t.mid(colon + 1);
    const qsizetype slash = server.indexOf(QLatin1Char('/'));
    // For example, "host/3051:emp.fdb" gives the server "host", the port 3051 and the database
    // "emp.fdb". A port that does not parse, or that is 0 or below, leaves m_port as it was.
    if (slash >= 0) {
        bool ok = false;
        const int port = server.mid(slash + 1).toInt(&ok);
        if (ok && port > 0)
            c.m_port = port;
        server.truncate(slash);
    }
    c.m_server = server.trimmed();
    return c;
}

ConnectionString ConnectionString::make(const QString &server, const QString &database, int port)
{
    ConnectionString c;
    c.m_server = server.trimmed();
    c.m_database = database.trimmed();
    c.m_port = port;
    return c;
}

bool ConnectionString::isEmbedded() const
{
    // "localhost" counts as embedded, so clientTarget() sends it to the engine as a local path,
    // while text() still shows the server and port.
    return m_server.isEmpty() || m_server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

QString ConnectionString::text() const
{
    if (m_server.isEmpty())
        return m_database;
    return m_server + QLatin1Char('/') + QString::number(m_port) + QLatin1Char(':') + m_database;
}

QString ConnectionString::clientTarget() const
{
    if (!isEmbedded())
        return m_server + QLatin1Char('/') + QString::number(m_port) + QLatin1Char(':') + m_database;
    if (m_database.compare(QLatin1String(ListAlias), Qt::CaseInsensitive) == 0)
        return listDatabaseFile();
    // Relative names like "a.fdb" go under the program folder, while "./a.fdb" matches
    // looksLikeLocalPath and is passed on unchanged.
    if (QDir::isRelativePath(m_database) && !looksLikeLocalPath(m_database))
        return underProgramFolder(m_database);
    return m_database;
}

QString ConnectionString::serviceManager() const
{
    if (isEmbedded())
        return QStringLiteral("service_mgr");
    return m_server + QLatin1Char('/') + QString::number(m_port) + QStringLiteral(":service_mgr");
}

QString ConnectionString::listDatabaseFile()
{
    return underProgramFolder(QStringLiteral("Data/zdset.fdb"));
}

} // namespace db
