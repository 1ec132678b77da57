#pragma once

#include <QString>

namespace win {

// Passwords that are only ever compared (operator passwords, the mail
// library's account lock) are kept as a salted PBKDF2-HMAC-SHA256 hash in the
// self-describing form "pbkdf2$<iterations>$<salt base64>$<hash base64>"
// (83 characters with the default settings). The password's UTF-8 form is
// hashed, so the stored form does not depend on a file's or database's text
// encoding.
struct PasswordHash
{
    static constexpr int DefaultIterations = 120000;

    // A new stored form for password, with a fresh random salt.
    [[nodiscard]] static QString hash(const QString &password, int iterations = DefaultIterations);
    // Whether stored is a hash of ours (anything else is an older form).
    [[nodiscard]] static bool isHashed(const QString &stored);
    // Whether typed is the password of a stored hash, compared in constant
    // time; false for anything that is not a hash.
    [[nodiscard]] static bool matchesHash(const QString &typed, const QString &stored);
};

} // namespace win
