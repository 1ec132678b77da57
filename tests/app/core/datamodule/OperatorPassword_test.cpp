/*
 * Checks how operator passwords are stored. hash gives a salted value tagged pbkdf2$ that fits in
 * 128 characters, and any stored text not in that form is compared as clear text. checkOperator
 * and checkAdmin run against the account set that the fixture opens, with the BAS_OPTER row
 * written directly before each check. The operator test shows that a clear-text password stays as
 * it is after a failed check and is replaced by a hash after a matching one. The admin table tries
 * every case under both rules.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/core/datamodule/OperatorPassword.h"
#include "app/support/AppFixture.h"

// The empty password is included: hashing it still gives a tagged hash, and that hash matches only
// the empty text.
TEST(OperatorPasswordTest, AHashMatchesOnlyItsPasswordAndFitsTheColumn)
{
    for (const QString &password : {QString(), QStringLiteral("abc"), QStringLiteral("密码123")}) {
        const QString stored = OperatorPassword::hash(password);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2$")));
        EXPECT_LE(stored.size(), 128);
        EXPECT_TRUE(OperatorPassword::isHashed(stored));
        EXPECT_TRUE(OperatorPassword::matches(password, stored));
        EXPECT_FALSE(OperatorPassword::matches(password + QLatin1Char('x'), stored));
        // Typing the stored hash itself must fail, so a hash is never compared to the typed text
        // as clear text.
        EXPECT_FALSE(OperatorPassword::matches(stored, stored));
    }
}

TEST(OperatorPasswordTest, TheSaltMakesEveryHashDifferent)
{
    EXPECT_NE(OperatorPassword::hash(QStringLiteral("abc")), OperatorPassword::hash(QStringLiteral("abc")));
}

TEST(OperatorPasswordTest, AnythingElseIsClearTextComparedExactly)
{
    // The second and third strings start like hashes, but their fields are malformed, so they fall
    // back to exact clear-text comparison; the empty string matches only itself.
    const QString cases[] = {QStringLiteral("abc"), QStringLiteral("pbkdf2$x$y$z"), QStringLiteral("pbkdf2$1000$!!$AAAA"),
                             QStringLiteral("")};
    for (const QString &stored : cases) {
        EXPECT_FALSE(OperatorPassword::isHashed(stored)) << stored.toStdString();
        EXPECT_TRUE(OperatorPassword::matches(stored, stored));
        // Upper-casing the text and adding a character makes it differ even from the empty string,
        // so the comparison is exact and case-sensitive.
        EXPECT_FALSE(OperatorPassword::matches(stored.toUpper() + QLatin1Char('!'), stored));
    }
}

class OperatorPasswordCheckTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Both checks read BAS_OPTER through the data module, so the account set must be open
        // first.
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    }
};

TEST_F(OperatorPasswordCheckTest, OperatorPasswordsAreCheckedForTheOneOperator)
{
    execAccountSet(QStringLiteral("insert into BAS_OPTER (OPID, OPCODE, OPNAME, OPPASSWORD) values (2, 'C01', 'A', 'abc')"));
    // A password that differs only in case is refused, and the stored clear text is left
    // untouched; only the matching check below rewrites it as a hash.
    EXPECT_FALSE(OperatorPassword::checkOperator(*dataModule, 2, QStringLiteral("ABC")));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select OPPASSWORD from BAS_OPTER where OPID=2")).toString(), QStringLiteral("abc"));
    EXPECT_TRUE(OperatorPassword::checkOperator(*dataModule, 2, QStringLiteral("abc")));
    EXPECT_TRUE(OperatorPassword::isHashed(queryAccountSet(QStringLiteral("select OPPASSWORD from BAS_OPTER where OPID=2")).toString()));
    EXPECT_TRUE(OperatorPassword::checkOperator(*dataModule, 2, QStringLiteral("abc")));
    // An empty attempt fails against the now hashed password, and an unknown operator id fails
    // instead of throwing.
    EXPECT_FALSE(OperatorPassword::checkOperator(*dataModule, 2, QString()));
    EXPECT_FALSE(OperatorPassword::checkOperator(*dataModule, 99, QString()));
}

TEST_F(OperatorPasswordCheckTest, TheAdministratorPromptAcceptsAnyTextWhenThePasswordIsNullOrZero)
{
    using Rule = OperatorPassword::AdminRule;
    struct Case
    {
        // An empty optional stands for a NULL column, bound below as db::Value().
        std::optional<QString> stored;
        QString typed;
        bool prompt;
        bool exact;
    } cases[] = {
        {std::nullopt, QStringLiteral("whatever"), true, false},
        {std::nullopt, QStringLiteral("0"), true, true},
        {QStringLiteral("0"), QStringLiteral("whatever"), true, false},
        {OperatorPassword::hash(QStringLiteral("0")), QStringLiteral("whatever"), true, false},
        {QStringLiteral("abc"), QStringLiteral("abc"), true, true},
        {QStringLiteral("abc"), QStringLiteral("ABC"), false, false},
        {OperatorPassword::hash(QStringLiteral("abc")), QStringLiteral("abc"), true, true},
        {OperatorPassword::hash(QStringLiteral("abc")), QStringLiteral("0"), false, false},
    };
    // Under Prompt, any typed text is accepted when the stored password is NULL or "0", whether
    // "0" is stored clear or hashed. Under ExactPassword only the real password is accepted, and a
    // NULL password accepts "0".
    for (const Case &c : cases) {
        for (Rule rule : {Rule::Prompt, Rule::ExactPassword}) {
            // Operator 1's password is written again before every rule, so each check starts from
            // the case's stored value and not from whatever an earlier check left behind.
            execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD=? where OPID=1"),
                           {c.stored ? db::Value(*c.stored) : db::Value()});
            EXPECT_EQ(OperatorPassword::checkAdmin(*dataModule, c.typed, rule), rule == Rule::Prompt ? c.prompt : c.exact)
                << c.stored.value_or(QStringLiteral("NULL")).toStdString() << " / " << c.typed.toStdString()
                << (rule == Rule::Prompt ? " prompt" : " exact");
        }
    }
}
