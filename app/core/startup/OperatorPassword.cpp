/*
 * Checks typed operator passwords against BAS_OPTER and moves clear-text passwords to the hashed
 * form along the way. hash builds the four-part stored text, parse splits it back, and matches
 * recomputes the hash with the stored salt and iterations. checkColumn and checkAdmin read the
 * stored value through the data module's trSpeedWrite and hand it to matchesAndUpgrade, which
 * writes the hash back after a clear-text match. A value becomes a hash only after a successful
 * match, so both forms can sit side by side in one table.
 */
#include "app/core/startup/OperatorPassword.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
constexpr auto Scheme = QLatin1StringView("pbkdf2");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    // The password's UTF-8 form is hashed, so the stored form does not depend
    // on the text encoding of the database.
    const QByteArray secret = password.toUtf8();
    QByteArray out(HashBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), HashBytes,
                                     reinterpret_cast<unsigned char *>(out.data()));
    // PKCS5_PBKDF2_HMAC returns 1 on success; any other result gives an empty array, which hash
    // treats as fatal and which can never equal a 32-byte stored hash in matches.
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
    // Anything that does not split into exactly four parts headed by the scheme is clear text,
    // e.g. "abc", or "pbkdf2$1$x" with its three parts.
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    // A count outside 1 to 10,000,000 makes the text clear text, so a damaged value never starts
    // an overlong derivation.
    if (!ok || out.iterations < 1 || out.iterations > 10'000'000)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A value counts as hashed only with a non-empty salt and a hash of exactly 32 bytes; with the
    // defaults it is "pbkdf2$120000$", then 24 salt characters, "$" and 44 hash characters, 83 in
    // all.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashBytes)
        return false;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return true;
}

// The two password columns of BAS_OPTER: the login's and the price
// authorisation's (DESCRIPT), which keeps an empty password as it is.
struct Column
{
    const char *name;
    bool upgradeEmpty;
};
constexpr Column kLogin{"OPPASSWORD", true};
constexpr Column kPrice{"DESCRIPT", false};

// Whether the stored password matches typed. A matching clear text is
// replaced by its hash, only when nobody changed it meanwhile; a failure
// leaves the clear text for the next time and does not refuse this one.
bool matchesAndUpgrade(Tfrm_Base0003 &dm, const Column &column, int opId, const QString &stored, const QString &typed)
{
    if (!OperatorPassword::matches(typed, stored))
        return false;
    // The price column (upgradeEmpty false) keeps an empty password as clear text, while the login
    // column hashes even an empty one; a value that is already hashed is never rewritten.
    if (!OperatorPassword::isHashed(stored) && (column.upgradeEmpty || !stored.isEmpty())) {
        try {
            // The old value in the where clause makes the update change nothing when the password
            // was altered after it was read.
            dm.RunSQL(QStringLiteral("update BAS_OPTER set %1=? where OPID=? and %1=?").arg(QLatin1String(column.name)),
                      {OperatorPassword::hash(typed), opId, stored});
        } catch (const db::DbError &e) {
            qWarning("Password of operator %d not upgraded: %s", opId, qPrintable(e.message()));
        }
    }
    return true;
}

// Whether typed is the password in the operator's column; a NULL password
// is the empty one.
bool checkColumn(Tfrm_Base0003 &dm, const Column &column, int opId, const QString &typed)
{
    bool found = false;
    QString stored;
    Tfrm_Base0003::ReadRows(dm.trSpeedWrite(),
                            QStringLiteral("select %1 from BAS_OPTER where OPID=?").arg(QLatin1String(column.name)), {opId},
                            [&](db::Statement &row) {
                                found = true;
                                stored = row.value(0).toString();
                            });
    // With no row for opId there is no match, whatever was typed.
    return found && matchesAndUpgrade(dm, column, opId, stored, typed);
}

} // namespace

QString OperatorPassword::hash(const QString &password, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // qFatal ends the program when OpenSSL cannot supply the salt, so no hash is ever stored
    // without one.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        qFatal("OperatorPassword: no random bytes for a salt");
    const QByteArray derived = derive(password, salt, iterations);
    if (derived.isEmpty())
        qFatal("OperatorPassword: PBKDF2 failed");
    return Scheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(derived.toBase64());
}

bool OperatorPassword::isHashed(const QString &stored)
{
    Parsed p;
    return parse(stored, p);
}

bool OperatorPassword::matches(const QString &typed, const QString &stored)
{
    Parsed p;
    // Text that does not parse as a hash is compared as clear text, so an account set with clear
    // passwords keeps working.
    if (!parse(stored, p))
        return typed == stored;
    const QByteArray derived = derive(typed, p.salt, p.iterations);
    // The size test comes first so CRYPTO_memcmp never reads an empty derived array; the
    // comparison itself takes the same time whichever byte differs.
    return derived.size() == p.hash.size() && CRYPTO_memcmp(derived.constData(), p.hash.constData(), HashBytes) == 0;
}

bool OperatorPassword::checkOperator(Tfrm_Base0003 &dm, int opId, const QString &typed)
{
    return checkColumn(dm, kLogin, opId, typed);
}

bool OperatorPassword::checkPrice(Tfrm_Base0003 &dm, int opId, const QString &typed)
{
    return checkColumn(dm, kPrice, opId, typed);
}

bool OperatorPassword::checkAdmin(Tfrm_Base0003 &dm, const QString &typed, AdminRule rule)
{
    bool found = false;
    int opId = 0;
    db::Value stored;
    Tfrm_Base0003::ReadRows(dm.trSpeedWrite(),
                            QStringLiteral("select OPID, OPPASSWORD from BAS_OPTER where upper(OPCODE)=upper('admin')"),
                            {}, [&](db::Statement &row) {
                                // Only the first admin row returned is used.
                                if (found)
                                    return;
                                found = true;
                                opId = row.value(0).toInt();
                                stored = row.value(1);
                            });
    const QString zero = QStringLiteral("0");
    // With no admin operator or a NULL password, Prompt accepts anything and ExactPassword accepts
    // only "0".
    if (!found || stored.isNull())
        return rule == AdminRule::Prompt || typed == zero;
    const QString text = stored.toString();
    // Under Prompt an admin whose password is "0" passes whatever was typed, and a clear "0" is
    // hashed on the way; otherwise, as under ExactPassword, typed itself must match.
    if (rule == AdminRule::Prompt && matchesAndUpgrade(dm, kLogin, opId, text, zero))
        return true;
    return matchesAndUpgrade(dm, kLogin, opId, text, typed);
}
