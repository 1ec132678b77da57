#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace mail {
class TAddrList;
}

// The entries of a recipient text as typed: split at ",", ";", "，" and line
// breaks, except inside a quoted name ("Müller, Hans" <m@x.de>) or angle
// brackets. A group's display name ("Team: a@x.com, b@x.com;") is left out,
// its members stay. Entries are trimmed; empty ones are dropped.
[[nodiscard]] QStringList SplitRecipients(QStringView text);

// The addresses of a recipient text: the entries of SplitRecipients, each an
// e-mail address, "name <address>" (kept so, for the header), a text
// beginning ".", or the name of a contact or group of the address book, which
// gives its addresses. Every address once, compared without case, in the
// order met; a line break or control character never reaches an address.
// list is cleared first.
void ParseRecipients(const QString &text, QStringList &list, const mail::TAddrList &addressBook);
