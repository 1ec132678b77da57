#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace mail {
class TAddrList;
}

// The entries of a recipient text as typed: split at ",", ";", the full-width
// "，" and "；" and line breaks, except inside a quoted name
// ("Müller, Hans" <m@x.de>) or angle brackets. A group's display name
// ("Team: a@x.com, b@x.com;") is left out, its members stay. Entries are
// trimmed; empty ones are dropped.
[[nodiscard]] QStringList SplitRecipients(QStringView text);

// The addresses of a recipient text: the entries of SplitRecipients, each a
// valid e-mail address (MailAddress::isValid), "name <address>" (kept so, for
// the header), or the name of a contact or group of the address book (a
// group path may begin with "."), which gives its addresses. Every address
// once, compared without case, in the order met; a line break or control
// character never reaches an address. list is cleared first.
//
// Returns the entries that gave no valid address, as typed, so that they can
// be named to the operator: a text that is not one address and that the
// address book does not know, or a contact of a named group whose address is
// not valid (as "entry <address>"). Nothing of them is in list.
QStringList ParseRecipients(const QString &text, QStringList &list, const mail::TAddrList &addressBook);
