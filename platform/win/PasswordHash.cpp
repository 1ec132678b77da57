/*
 * Produces and checks stored password strings of the form "pbkdf2$iterations$salt$hash". derive()
 * runs PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes. hash() draws a fresh salt and formats
 * the result; parse() splits a stored string into Parsed and validates it. matchesHash() derives
 * again with the stored salt and iteration count and compares the two results.
 */
#include "platform/win/PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace win {
namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
constexpr auto Scheme = QLatin1StringView("pbkdf2");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(HashBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), HashBytes,
                                     reinterpret_cast<unsigned char *>(out.data()));
    // An empty result marks an OpenSSL failure: hash() treats it as fatal, and in matchesHash the
    // size check makes it a mismatch.
    return ok == 1 ? out : QByteArray();
}

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString &stored, Parsed &out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Base64 never holds "$", so a valid string has exactly four parts.
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    // Stored counts outside 1 to 10,000,000 are rejected, so a stored string cannot demand an
    // unbounded derivation.
    if (!ok || out.iterations < 1 || out.iterations > 10'000'000)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Any character outside base64 aborts decoding; the salt must not be empty, and the hash must
    // be exactly 32 bytes.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashBytes)
        return false;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return true;
}

} // namespace

QString PasswordHash::hash(const QString &password, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        qFatal("PasswordHash: no random bytes for a salt");
    const QByteArray derived = derive(password, salt, iterations);
    if (derived.isEmpty())
        qFatal("PasswordHash: PBKDF2 failed");
    // With the defaults this is 6 + 1 + 6 + 1 + 24 + 1 + 44 = 83 characters.
    return Scheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(derived.toBase64());
}

bool PasswordHash::isHashed(const QString &stored)
{
    Parsed p;
    return parse(stored, p);
}

bool PasswordHash::matchesHash(const QString &typed, const QString &stored)
{
    Parsed p;
    if (!parse(stored, p))
        return false;
    const QByteArray derived = derive(typed, p.salt, p.iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return derived.size() == p.hash.size() && CRYPTO_memcmp(derived.constData(), p.hash.constData(), HashBytes) == 0;
}

} // namespace win
