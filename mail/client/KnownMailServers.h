#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The known mail domains of "MailServer.txt" in the program folder (optional,
// read only, GBK): one line per domain, the domain, "=", the POP3 host, a TAB
// or a blank, and the SMTP host. Lines without "=" or with an empty POP3 host
// are ignored; the part after "=" counts up to 200 characters; a missing SMTP
// host is the POP3 host.
class KnownMailServers
{
public:
    struct Servers
    {
        QString domain;
        QString popHost;
        QString smtpHost;
    };

    // Reads the file; a missing one knows no domain.
    void load(const QString &path);
    // Reads one line; nullopt when it is not usable.
    [[nodiscard]] static std::optional<Servers> parseLine(const QString &line);

    // The servers of a domain, compared without case.
    [[nodiscard]] std::optional<Servers> find(const QString &domain) const;
    [[nodiscard]] const QList<Servers> &all() const { return m_servers; }

private:
    QList<Servers> m_servers;
};
