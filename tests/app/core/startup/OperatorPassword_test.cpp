/*
 * Checks OperatorPassword's two kinds of stored value. A hash from hash() starts with "pbkdf2$",
 * fits in 128 characters, is recognised by isHashed and matches only its own password. Any other
 * value, malformed "pbkdf2$" strings and the empty string included, is clear text compared
 * exactly.
 */
#include <gtest/gtest.h>

#include "app/core/startup/OperatorPassword.h"

TEST(OperatorPasswordTest, AHashMatchesOnlyItsPasswordAndFitsTheColumn)
{
    for (const QString &password : {QString(), QStringLiteral("abc"), QStringLiteral("密码123")}) {
        const QString stored = OperatorPassword::hash(password);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2$")));
        EXPECT_LE(stored.size(), 128);
        EXPECT_TRUE(OperatorPassword::isHashed(stored));
        EXPECT_TRUE(OperatorPassword::matches(password, stored));
        EXPECT_FALSE(OperatorPassword::matches(password + QLatin1Char('x'), stored));
        // The stored hash is not itself accepted as the password.
        EXPECT_FALSE(OperatorPassword::matches(stored, stored));
    }
}

TEST(OperatorPasswordTest, TheSaltMakesEveryHashDifferent)
{
    // Two hashes of the same password differ.
    EXPECT_NE(OperatorPassword::hash(QStringLiteral("abc")), OperatorPassword::hash(QStringLiteral("abc")));
}

TEST(OperatorPasswordTest, AnythingElseIsClearTextComparedExactly)
{
    // Strings shaped like a hash but not valid ones fall back to exact clear-text comparison.
    const QString cases[] = {QStringLiteral("abc"), QStringLiteral("pbkdf2$x$y$z"), QStringLiteral("pbkdf2$1000$!!$AAAA"),
                             QStringLiteral("")};
    for (const QString &stored : cases) {
        EXPECT_FALSE(OperatorPassword::isHashed(stored)) << stored.toStdString();
        EXPECT_TRUE(OperatorPassword::matches(stored, stored));
        // Case matters: the upper-cased value with an extra character does not match.
        EXPECT_FALSE(OperatorPassword::matches(stored.toUpper() + QLatin1Char('!'), stored));
    }
}
