/*
 * Loads a GBK-encoded list of mail domains with their POP3 and SMTP hosts and looks domains up in
 * it. load empties the list, decodes the whole file, splits it on line feeds, drops a trailing
 * carriage return from each line and keeps every line that parseLine accepts. find returns the
 * first record whose domain matches without regard to case.
 */
#include "mail/client/KnownMailServers.h"

#include <QFile>

#include "platform/win/Gbk.h"

void KnownMailServers::load(const QString &path)
{
    // Cleared before the open, so a file that cannot be opened leaves no domain known.
    m_servers.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = win::Gbk::toUnicode(file.readAll());
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (std::optional<Servers> servers = parseLine(line))
            m_servers.append(*servers);
    }
}

std::optional<KnownMailServers::Servers> KnownMailServers::parseLine(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString hosts = line.mid(equals + 1, 200);
    // A TAB is looked for before a blank, so for "example.com=pop host\tsmtp" the POP3 host is
    // "pop host" and the SMTP host is "smtp".
    qsizetype cut = hosts.indexOf(u'\t');
    if (cut < 0)
        cut = hosts.indexOf(u' ');
    Servers servers;
    // The domain is kept untrimmed, so "a.com =x" stores "a.com " and find will not match "a.com".
    servers.domain = line.left(equals);
    servers.popHost = (cut < 0 ? hosts : hosts.left(cut)).trimmed();
    if (servers.popHost.isEmpty())
        return std::nullopt;
    servers.smtpHost = cut < 0 ? QString() : hosts.mid(cut + 1).trimmed();
    if (servers.smtpHost.isEmpty())
        servers.smtpHost = servers.popHost;
    return servers;
}

std::optional<KnownMailServers::Servers> KnownMailServers::find(const QString &domain) const
{
    for (const Servers &servers : m_servers)
        if (servers.domain.compare(domain, Qt::CaseInsensitive) == 0)
            return servers;
    return std::nullopt;
}
