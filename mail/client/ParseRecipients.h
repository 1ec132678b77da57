#pragma once

#include <QString>
#include <QStringList>

namespace mail {
class TAddrList;
}

// The addresses of a recipient text: the entries of mail::SplitRecipients,
// each a valid e-mail address (MailAddress::isValid), "name <address>" (kept
// so, for the header), or the name of a contact or group of the address book
// (a group path may begin with "."), which gives its addresses (a contact's
// e-mail field read as a recipient list itself). Every address
// once, compared without case, in the order met; a line break or control
// character never reaches an address. list is cleared first.
//
// Returns the entries that gave no valid address, as typed, so that they can
// be named to the operator: a text that is not one address and that the
// address book does not know ("name <address>" whose name holds an unquoted
// address among them, MailAddress::typed), or a contact of a named group
// whose address is not valid (as "entry <address>"). Nothing of them is in
// list.
QStringList ParseRecipients(const QString &text, QStringList &list, const mail::TAddrList &addressBook);
