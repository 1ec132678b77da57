#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace win {
class IniFile;
}

namespace mail {

// The cipher of the passwords kept in "User.ini": DES in ECB mode over the GBK
// bytes padded with zero bytes to a multiple of 8, written as printable ASCII
// without blanks (one or two characters a byte), so that the value survives an
// INI file and trimming. This hides passwords from a casual look at the file;
// it is no protection against anyone who has the key.
//
// The key is a setting: "Sys.ini" section "常规" key "PasswordKey", 16
// hexadecimal digits; without it (or when it is not 16 hexadecimal digits) the
// built-in default applies, so stored files keep working. The key counts up to
// its first zero byte, filled up with zero bytes to 8. All functions may run on
// any thread.

inline constexpr char kDefaultPasswordKeyHex[] = "3f61d0a7c25e9b48";

// "" for ""; else the printable form of the enciphered password.
[[nodiscard]] QString EncryptText(QStringView password);
// "" for "", and for a stored text whose decoded length is not a multiple of
// 8 (a hand-edited value); else the deciphered bytes up to the first zero byte.
[[nodiscard]] QString DecryptText(QStringView stored);

// The same under an explicit 8-byte key.
[[nodiscard]] QString EncryptText(QStringView password, QByteArrayView key);
[[nodiscard]] QString DecryptText(QStringView stored, QByteArrayView key);

// The key in use, and setting it (the default key when key is empty).
[[nodiscard]] QByteArray PasswordKey();
void SetPasswordKey(QByteArrayView key);
// Sets the key from the options store (see above); called at module start.
void LoadPasswordKey(const win::IniFile &sysIni);

} // namespace mail
