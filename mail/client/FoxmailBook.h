#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "mail/engine/TAddrList.h"

// The address books of the mail program Foxmail: per book an index file
// "<title>.IND" and a data file "<title>.Box" in its "Address" folder. Both
// are read whole and every read is bounded by its file.
namespace foxmail {

// The "Address" folder beside the program named by the value "Executable" of
// the key HKEY_LOCAL_MACHINE "Software\Aerofox\Foxmail"; empty when the key
// or value is missing.
[[nodiscard]] QString GetFoxmailFolder();

// The contact entries of one book as "key=value" lines ("Name=" first, then
// the entry's own keys, "Note=" with its lines joined by the byte 0xFF,
// "Seq=" with its entry number), groups resolved into each member's
// "GroupName" and dropped, and every "GroupName" made "Foxmail地址薄" +
// "." + book name + "." + group. Deleted entries, and entries whose name or
// text do not fit their file, are skipped.
[[nodiscard]] QList<QStringList> ReadFoxmailBook(const QString &indexPath, const QString &boxPath);

// The 21-field contacts of entries (values trimmed; sex "2" is "女").
[[nodiscard]] QList<mail::AddrRecord> FoxmailToAddressRecords(const QList<QStringList> &entries);

// Adds every book of folder to book (a contact of the same name and group
// is replaced); the number of contacts read.
int ImportFoxmailAddressBook(mail::TAddrList &book, const QString &folder);

} // namespace foxmail
