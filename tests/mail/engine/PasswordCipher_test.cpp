/*
 * Checks the password cipher on known stored forms, on stored lengths, on empty and damaged input,
 * and on taking its key from the options file. The key is process-wide state, so TearDown puts it
 * back to the default after each test with SetPasswordKey({}).
 */
#include "mail/engine/PasswordCipher.h"

#include "platform/win/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace mail;

namespace {

// Stored forms under the default key. The cipher bytes come from
// "openssl enc -des-ecb -K 3f61d0a7c25e9b48 -nopad" (legacy provider) over the
// GBK bytes padded with zeros, then written in the printable form.
struct Vector { const char16_t *password; const char *cipherHex; const char *stored; };
const Vector kVectors[] = {
    {u"a", "b12d2a2865226c84", "0!Q!N!L#?!F#F#^"},
    {u"secret", "0b5cee74c0963401", "!/!5#H!:!\\J!K!V"},
    {u"12345678", "452b18468272709d", "!i!O!<!j#\\#L#J#w"},
    {u"password9", "b37569f5f3632685cb79bbe7e44cf8fc", "2R#z#H#$`%!*t!@!Et#\\#.#]#a"},
    {u"邮箱密码", "a9946d11b9752d88", "(#n#G!58#O!Q#b"},
};

class PasswordCipherTest : public ::testing::Test
{
protected:
    void TearDown() override { SetPasswordKey({}); }
};

} // namespace

TEST_F(PasswordCipherTest, StoredFormOfKnownPasswords)
{
    for (const Vector &v : kVectors) {
        const QString password = QString::fromUtf16(v.password);
        // The cipher bytes are printed only on failure, to tell which vector broke.
        EXPECT_EQ(EncryptText(password), QLatin1String(v.stored)) << v.cipherHex;
        EXPECT_EQ(DecryptText(QString::fromLatin1(v.stored)), password) << v.cipherHex;
    }
}

TEST_F(PasswordCipherTest, BlockCountFollowsThePasswordLength)
{
    // A byte takes one or two characters: the stored length tells the block count.
    auto blocks = [](const QString &stored) {
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < stored.size(); ++i, ++bytes)
            if (stored[i] == u'!' || stored[i] == u'#')
                ++i;
        return bytes / 8.0;
    };
    EXPECT_EQ(blocks(EncryptText(u"1234567")), 1);
    EXPECT_EQ(blocks(EncryptText(u"12345678")), 1);
    EXPECT_EQ(blocks(EncryptText(u"123456789")), 2);
    EXPECT_EQ(DecryptText(EncryptText(u"12345678")), u"12345678");
}

TEST_F(PasswordCipherTest, RoundTripsAndRejectsDamagedValues)
{
    EXPECT_EQ(EncryptText(u""), u"");
    EXPECT_EQ(DecryptText(u""), u"");
    for (const char16_t *p : {u"x", u"with blank", u"混合 text 123!#$", u"0123456789abcdefXYZ"}) {
        const QString stored = EncryptText(p);
        EXPECT_EQ(stored.trimmed(), stored);
        EXPECT_FALSE(stored.contains(u' ') || stored.contains(u'"'));
        EXPECT_EQ(DecryptText(stored), QString::fromUtf16(p));
    }
    EXPECT_EQ(DecryptText(u"0!Q!N!L#?!F#F"), u""); // 7 bytes left after an edit
    EXPECT_EQ(DecryptText(u"#"), u"");              // a lone marker: one byte
}

TEST_F(PasswordCipherTest, KeyComesFromTheOptionsFile)
{
    QTemporaryDir dir;
    win::IniFile sys(dir.filePath("Sys.ini"));
    // The options file is still empty here, so loading falls back to the default key.
    LoadPasswordKey(sys);
    EXPECT_EQ(PasswordKey().toHex(), kDefaultPasswordKeyHex);

    sys.writeString(u"常规", u"PasswordKey", u"0011223344556677"_qs);
    LoadPasswordKey(sys);
    EXPECT_EQ(PasswordKey().toHex(), "0011223344556677");
    const QString stored = EncryptText(u"secret");
    EXPECT_NE(stored, QLatin1String(kVectors[1].stored));
    EXPECT_EQ(DecryptText(stored), u"secret");
    // Decrypting with the default key does not give the password back, so the loaded key really
    // was used.
    EXPECT_EQ(DecryptText(stored, QByteArray::fromHex(kDefaultPasswordKeyHex)) == u"secret", false);

    sys.writeString(u"常规", u"PasswordKey", u"not a key"_qs);
    // A value that is not a key also falls back to the default.
    LoadPasswordKey(sys);
    EXPECT_EQ(PasswordKey().toHex(), kDefaultPasswordKeyHex);
}
