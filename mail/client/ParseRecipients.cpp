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
    for (const QString &raw : entries) {
        const QString entry = mail::MailAddress::clean(raw);
        if (entry.isEmpty() || entry == QLatin1String("."))
            continue;
        if ((mail::IsEmailAddress(entry) || entry.startsWith(u'.')) && !list.contains(entry, Qt::CaseInsensitive)) {
            list.append(entry);
            continue;
        }
        addressBook.GroupAddresses(entry, list);
    }
}
