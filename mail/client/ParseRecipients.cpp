/*
 * Turns a recipient text into unique address entries, then collects the entries that yield nothing
 * usable. Each piece is first tried as a typed address. If that fails, it is looked up as an
 * address-book name and expanded into its members.
 */
#include "mail/client/ParseRecipients.h"

#include "mail/engine/MailAddress.h"
#include "mail/engine/RecipientList.h"
#include "mail/engine/TAddrList.h"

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
    for (const QString &raw : mail::SplitRecipients(text)) {
        const QString entry = mail::MailAddress::clean(raw);
        // Blank pieces and a lone "." are skipped silently and are not reported as invalid.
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
        // A contact's e-mail field may hold several addresses.
        for (const QString &member : std::as_const(members)) {
            for (const QString &part : mail::SplitRecipients(member)) {
                const mail::MailAddress a = mail::MailAddress::typed(mail::MailAddress::clean(part));
                if (mail::MailAddress::isValid(a.address))
                    add(a);
                else
                    invalid.append(entry + QStringLiteral(" <") + part + u'>');
            }
        }
    }
    return invalid;
}
