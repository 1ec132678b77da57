#pragma once

#include <QString>
#include <QStringList>

namespace mail {
class TAddrList;
}

// The addresses of a recipient text: entries separated by ";", ",", "，" or
// line breaks, each an e-mail address, "name <address>" (kept so, for the
// header), a text beginning ".", or the name
// of a contact or group of the address book, which gives its addresses.
// Every address once, compared without case, in the order met; a line break
// or control character never reaches an address. list is cleared first.
void ParseRecipients(const QString &text, QStringList &list, const mail::TAddrList &addressBook);
