#include "mail/client/ParseRecipients.h"

#include "mail/engine/MailAddress.h"
#include "mail/engine/TAddrList.h"

QStringList SplitRecipients(QStringView text)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    int angle = 0;
    const auto flush = [&] {
        if (const QString entry = current.trimmed(); !entry.isEmpty())
            entries.append(entry);
        current.clear();
        quoted = false;
        angle = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A line break ends an entry wherever it stands.
        if (c == u'\r' || c == u'\n') {
            flush();
            continue;
        }
        if (quoted) {
            current += c;
            if (c == u'\\' && i + 1 < text.size() && text[i + 1] != u'\r' && text[i + 1] != u'\n')
                current += text[++i];
            else if (c == u'"')
                quoted = false;
            continue;
        }
        if (angle == 0 && (c == u',' || c == u';' || c == u'\uFF0C' || c == u'\uFF1B')) {
            flush();
            continue;
        }
        if (angle == 0 && c == u':' && !current.contains(u'@')) {
            current.clear(); // "group name:" names no mailbox
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'<')
            ++angle;
        else if (c == u'>' && angle > 0)
            --angle;
        current += c;
    }
    flush();
    return entries;
}

QStringList ParseRecipients(const QString &text, QStringList &list, const mail::TAddrList &addressBook)
{
    list.clear();
    QStringList invalid;
    QStringList seen; // the addresses of list's entries
    const auto add = [&](const mail::MailAddress &a) {
        if (!seen.contains(a.address, Qt::CaseInsensitive)) {
            list.append(a.entry());
            seen.append(a.address);
        }
    };
    for (const QString &raw : SplitRecipients(text)) {
        const QString entry = mail::MailAddress::clean(raw);
        if (entry.isEmpty() || entry == QLatin1String("."))
            continue;
        // "name <address>" keeps its name for the header.
        const mail::MailAddress typed = mail::MailAddress::typed(entry);
        if (mail::MailAddress::isValid(typed.address)) {
            add(typed);
            continue;
        }
        QStringList members;
        if (!addressBook.GroupAddresses(entry, members)) {
            invalid.append(entry);
            continue;
        }
        for (const QString &member : std::as_const(members)) {
            if (mail::MailAddress::isValid(member))
                add(mail::MailAddress{{}, member});
            else
                invalid.append(entry + QStringLiteral(" <") + member + u'>');
        }
    }
    return invalid;
}
