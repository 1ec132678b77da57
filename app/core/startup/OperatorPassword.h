#pragma once

#include <QString>

// How operator passwords are kept in BAS_OPTER.OPPASSWORD: a salted
// PBKDF2-HMAC-SHA256 hash in the self-describing form
// "pbkdf2$<iterations>$<salt base64>$<hash base64>" (83 characters with the
// default settings). Older account sets hold clear text; it still matches
// once, and the caller then replaces it by its hash.
struct OperatorPassword
{
    static constexpr int DefaultIterations = 120000;

    // A new stored form for password, with a fresh random salt.
    [[nodiscard]] static QString hash(const QString &password, int iterations = DefaultIterations);
    // Whether stored is a hash of ours (anything else is clear text).
    [[nodiscard]] static bool isHashed(const QString &stored);
    // Whether typed is the password stored: a hash is recomputed and compared
    // in constant time, clear text is compared exactly.
    [[nodiscard]] static bool matches(const QString &typed, const QString &stored);
};
