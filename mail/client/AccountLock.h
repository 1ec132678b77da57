#pragma once

#include <QString>

namespace win {
class IniFile;
}

// The lock password of a mail account ("AcountPwd" of its "User.ini"
// section): an account with one opens in the mail centre only after it has
// been typed. It is only ever compared, so it is kept as a salted hash
// (win::PasswordHash); an enciphered value of an older "User.ini" still opens
// the account once and is then replaced by its hash.
struct AccountLock
{
    static constexpr char16_t Key[] = u"AcountPwd";

    // Whether the account has a lock password.
    [[nodiscard]] static bool IsLocked(const win::IniFile &userIni, const QString &account);
    // Whether typed (trimmed) is the account's lock password; an account
    // without one takes only the empty text. A matching older value is
    // replaced by its hash in the store (written with the store's next
    // write).
    [[nodiscard]] static bool Matches(win::IniFile &userIni, const QString &account, const QString &typed);
    // Stores password (trimmed) as the lock, or removes the lock for "".
    static void Set(win::IniFile &userIni, const QString &account, const QString &password);
};
