#pragma once

#include <QString>

#include "platform/win/PasswordHash.h"

class Tfrm_Base0003;

// How operator passwords are kept in BAS_OPTER.OPPASSWORD: a salted
// PBKDF2-HMAC-SHA256 hash in the self-describing form
// "pbkdf2$<iterations>$<salt base64>$<hash base64>" (83 characters with the
// default settings), and the checks of a typed password against the account
// set. Older account sets hold clear text; it still matches once and is then
// replaced by its hash.
struct OperatorPassword
{
    static constexpr int DefaultIterations = win::PasswordHash::DefaultIterations;

    // A new stored form for password, with a fresh random salt.
    [[nodiscard]] static QString hash(const QString &password, int iterations = DefaultIterations);
    // Whether stored is a hash of ours (anything else is clear text).
    [[nodiscard]] static bool isHashed(const QString &stored);
    // Whether typed is the password stored: a hash is recomputed and compared
    // in constant time, clear text is compared exactly.
    [[nodiscard]] static bool matches(const QString &typed, const QString &stored);

    // Whether typed is the password of the operator. A NULL password is the
    // empty one. Database errors pass on.
    static bool checkOperator(Tfrm_Base0003 &dm, int opId, const QString &typed);
    // Whether typed is the operator's price authorisation password
    // (BAS_OPTER.DESCRIPT, kept like his login password). No password
    // matches only empty text.
    static bool checkPrice(Tfrm_Base0003 &dm, int opId, const QString &typed);
    // The administrator's password. Prompt: while none is set (a NULL or
    // missing password, or the password "0") the empty text or "0" passes;
    // otherwise typed must match.
    // ExactPassword: a NULL password accepts only "0"; otherwise typed must
    // match.
    enum class AdminRule { Prompt, ExactPassword };
    static bool checkAdmin(Tfrm_Base0003 &dm, const QString &typed, AdminRule rule);
};
