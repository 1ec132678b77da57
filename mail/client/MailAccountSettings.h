#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

#include "mail/client/IniSetting.h"

namespace win {
class IniFile;
}

// One mail account: a section of "User.ini" named by the account, whose name
// is also the account's folder below the mail root. Values are texts,
// booleans "1" or "0"; the passwords (SmtpPwd, PopPwd, AcountPwd) are stored
// enciphered (PasswordCipher.h) and an empty one stays empty. Keys() holds
// every key with its default, spelled as stored ("AcountPwd" included), and
// the account dialog's controls.
struct MailAccountSettings
{
    // "AutoRecvTo" and "AcountPwd" have no control in the account dialog: the
    // dialog keeps the sorting rules itself, the lock password has a dialog
    // of its own.
    [[nodiscard]] static std::span<const IniSetting> Keys();

    // The value of a key of the account, its default when absent.
    [[nodiscard]] static QString Read(const win::IniFile &userIni, QStringView account, QStringView key);
    // A stored password deciphered ("" for none).
    [[nodiscard]] static QString ReadPassword(const win::IniFile &userIni, QStringView account, QStringView key);
    // Minutes between automatic receives: "AutoPopInterval", 15 when it is
    // not a number or below 1 (the dialog lets "0" through).
    [[nodiscard]] static int AutoPopMinutes(const win::IniFile &userIni, QStringView account);

    // Whether the account receives in the background: "AutoPop" not "0" (a
    // value that is not a number counts as on).
    [[nodiscard]] static bool AutoPop(const win::IniFile &userIni, QStringView account);
    // The sorting rules of "AutoRecvTo": entries sender "=" box path, kept as
    // a comma text (CommaText.h).
    [[nodiscard]] static QStringList SortingRules(const win::IniFile &userIni, QStringView account);
};
