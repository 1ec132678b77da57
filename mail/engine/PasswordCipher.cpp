#include "mail/engine/PasswordCipher.h"

#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstring>

// Single DES through the low-level functions of libcrypto. OpenSSL 3 marks them
// deprecated, but they are part of libcrypto itself; the EVP route would need
// the "legacy" provider module loaded into the process's library context (a
// process-wide change and an extra file to ship) for one fixed 8-byte cipher.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/des.h>

namespace mail {
namespace {

constexpr qsizetype kBlock = 8;

// Printable form. Derived characters run from '$' (0x24) to '~' (0x7E): 91 of
// them, none a blank, '"' or a marker. Bytes 0..73 are '!' + one character,
// 74..164 are '#' + one character, 165..255 one character alone.
constexpr char kFirstMarker = '!';
constexpr char kSecondMarker = '#';
constexpr int kDerivedBase = 0x24;
constexpr int kMiddleFrom = 74;
constexpr int kHighFrom = 165;

QByteArray toPrintable(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const int b = static_cast<unsigned char>(ch);
        if (b < kMiddleFrom) {
            out += kFirstMarker;
            out += char(kDerivedBase + b);
        } else if (b < kHighFrom) {
            out += kSecondMarker;
            out += char(kDerivedBase + b - kMiddleFrom);
        } else {
            out += char(kDerivedBase + b - kHighFrom);
        }
    }
    return out;
}

QByteArray fromPrintable(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool marker = (c == kFirstMarker || c == kSecondMarker) && i + 1 < text.size();
        if (marker) {
            const int derived = static_cast<unsigned char>(text[++i]) - kDerivedBase;
            out += char(c == kFirstMarker ? derived : derived + kMiddleFrom);
        } else {
            out += char(static_cast<unsigned char>(c) - kDerivedBase + kHighFrom);
        }
    }
    return out;
}

// The key counts up to its first zero byte and is filled up with zeros to 8.
void setKeyBlock(DES_cblock &block, QByteArrayView key)
{
    std::memset(block, 0, sizeof block);
    for (qsizetype i = 0; i < key.size() && i < kBlock && key[i] != '\0'; ++i)
        block[i] = static_cast<unsigned char>(key[i]);
}

void cipherBlocks(QByteArray &data, QByteArrayView key, int direction)
{
    DES_cblock k;
    setKeyBlock(k, key);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&k, &schedule);
    for (qsizetype at = 0; at + kBlock <= data.size(); at += kBlock) {
        auto *block = reinterpret_cast<DES_cblock *>(data.data() + at);
        DES_ecb_encrypt(block, block, &schedule, direction);
    }
    OPENSSL_cleanse(&schedule, sizeof schedule);
    OPENSSL_cleanse(&k, sizeof k);
}

QByteArray defaultKey()
{
    return QByteArray::fromHex(kDefaultPasswordKeyHex);
}

struct KeySetting
{
    QMutex mutex;
    QByteArray key = defaultKey();
};

KeySetting &keySetting()
{
    static KeySetting setting;
    return setting;
}

} // namespace

QString EncryptText(QStringView password, QByteArrayView key)
{
    if (password.isEmpty())
        return {};
    QByteArray data = win::Gbk::fromUnicode(password);
    data.append((kBlock - data.size() % kBlock) % kBlock, '\0');
    cipherBlocks(data, key, DES_ENCRYPT);
    return QString::fromLatin1(toPrintable(data));
}

QString DecryptText(QStringView stored, QByteArrayView key)
{
    if (stored.isEmpty())
        return {};
    QByteArray data = fromPrintable(stored.toLatin1());
    if (data.size() % kBlock != 0)
        return {};
    cipherBlocks(data, key, DES_DECRYPT);
    const qsizetype zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    return win::Gbk::toUnicode(data);
}

QString EncryptText(QStringView password)
{
    return EncryptText(password, PasswordKey());
}

QString DecryptText(QStringView stored)
{
    return DecryptText(stored, PasswordKey());
}

QByteArray PasswordKey()
{
    KeySetting &s = keySetting();
    QMutexLocker lock(&s.mutex);
    return s.key;
}

void SetPasswordKey(QByteArrayView key)
{
    KeySetting &s = keySetting();
    QMutexLocker lock(&s.mutex);
    s.key = key.isEmpty() ? defaultKey() : key.toByteArray();
}

void LoadPasswordKey(const win::IniFile &sysIni)
{
    const QString hex = sysIni.readString(u"常规", u"PasswordKey").trimmed();
    bool valid = hex.size() == 2 * kBlock;
    for (QChar c : hex)
        valid = valid && (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f')) && c.unicode() < 0x80;
    SetPasswordKey(valid ? QByteArray::fromHex(hex.toLatin1()) : QByteArray());
}

} // namespace mail
