/*
 * Keeps an account's lock value in its "User.ini" section. IsLocked and Matches both read the
 * stored value trimmed, which is either a salted hash or an older enciphered text. Set always
 * writes a hash. Matches turns a matching older value into a hash by calling Set.
 */
#include "mail/client/AccountLock.h"

#include "mail/engine/PasswordCipher.h"
#include "platform/win/IniFile.h"
#include "platform/win/PasswordHash.h"

namespace {

QString storedLock(const win::IniFile &userIni, const QString &account)
{
    return userIni.readString(account, QStringView(AccountLock::Key)).trimmed();
}

} // namespace

bool AccountLock::IsLocked(const win::IniFile &userIni, const QString &account)
{
    const QString stored = storedLock(userIni, account);
    // An older value that deciphers to nothing was no lock.
    return win::PasswordHash::isHashed(stored) || !mail::DecryptText(stored).trimmed().isEmpty();
}

bool AccountLock::Matches(win::IniFile &userIni, const QString &account, const QString &typed)
{
    const QString password = typed.trimmed();
    const QString stored = storedLock(userIni, account);
    if (win::PasswordHash::isHashed(stored))
        return win::PasswordHash::matchesHash(password, stored);
    // An older value is compared after deciphering it, with both sides trimmed.
    if (mail::DecryptText(stored).trimmed() != password)
        return false;
    // An empty match is not rewritten, because Set would store an empty value for it.
    if (!password.isEmpty())
        Set(userIni, account, password);
    return true;
}

void AccountLock::Set(win::IniFile &userIni, const QString &account, const QString &password)
{
    const QString trimmed = password.trimmed();
    userIni.writeString(account, QStringView(Key), trimmed.isEmpty() ? QString() : win::PasswordHash::hash(trimmed));
}
