#include "mail/client/ParseRecipients.h"

#include <QRegularExpression>

#include "mail/engine/MailAddress.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TextFunctions.h"

void ParseRecipients(const QString &text, QStringList &list, const mail::TAddrList &addressBook)
{
    list.clear();
    static const QRegularExpression separators(QStringLiteral("[;,\uFF0C\r\n]"));
    const QStringList entries = text.trimmed().split(separators, Qt::SkipEmptyParts);
    QStringList seen; // the addresses of list's entries
    const auto add = [&](const mail::MailAddress &a) {
        if (!seen.contains(a.address, Qt::CaseInsensitive)) {
            list.append(a.entry());
            seen.append(a.address);
        }
    };
    for (const QString &raw : entries) {
        const QString entry = mail::MailAddress::clean(raw);
        if (entry.isEmpty() || entry == QLatin1String("."))
            continue;
        // "name <address>" keeps its name for the header.
        const mail::MailAddress typed = mail::MailAddress::typed(entry);
        if (mail::IsEmailAddress(typed.address) || entry.startsWith(u'.')) {
            add(typed);
            continue;
        }
        QStringList members;
        addressBook.GroupAddresses(entry, members);
        for (const QString &member : std::as_const(members))
            add(mail::MailAddress{{}, member});
    }
}
