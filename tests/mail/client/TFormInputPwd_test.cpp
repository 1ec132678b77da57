/*
 * Drives the password prompt through the two helpers that open it modally. AskServerPassword asks
 * for a server user and password and can remember both in the account's User.ini section.
 * AskAccountPassword asks only for the account lock password. onModal registers a callback that
 * fills and closes the prompt when it opens, so it is set before the call that shows the prompt.
 */
#include "mail/client/TFormInputPwd.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "MailClientFixture.h"
#include "mail/client/MailModuleState.h"
#include "mail/engine/PasswordCipher.h"
#include "platform/win/IniFile.h"
#include "support/ModalDriver.h"

class TFormInputPwdTest : public MailClientFixture
{
protected:
    [[nodiscard]] QString ini() const { return programFile("User.ini"); }
};

// "记住密码" keeps the user name and the enciphered password in the account,
// written at once; never the plain password.
TEST_F(TFormInputPwdTest, RememberingAServerPasswordStoresItEnciphered)
{
    writeFile(ini(), "[Work]\r\nPopUser=old\r\n");
    startModule();
    // Both passes trim the typed user and password and return them. Only the checked pass writes
    // to User.ini.
    for (const bool remember : {false, true}) {
        testsupport::onModal<TFormInputPwd>([remember](TFormInputPwd *prompt) {
            EXPECT_EQ(prompt->windowTitle(), "请输入密码");
            EXPECT_EQ(prompt->EditUser->text(), "old");
            EXPECT_EQ(prompt->EditPwd->maxLength(), 16);
            prompt->EditUser->setText(" bob ");
            prompt->EditPwd->setText(" pw1 ");
            prompt->CheckBoxPwd->setChecked(remember);
            prompt->findChild<QPushButton *>("BitBtn_OK")->click();
        });
        QString user = "old", password;
        // The key names are the prefix argument followed by User and Pwd, in the section named by
        // the account, so "Pop" gives PopUser and PopPwd.
        ASSERT_TRUE(AskServerPassword(user, password, "Work", "Pop"));
        EXPECT_EQ(user, "bob");
        EXPECT_EQ(password, "pw1");
        const win::IniFile saved(ini());
        EXPECT_EQ(saved.readString(u"Work", u"PopUser"), remember ? "bob" : "old");
        // Unchecked, the file keeps the old user and has no PopPwd key. Checked, the key holds a
        // value that differs from pw1 but that DecryptText turns back into pw1.
        EXPECT_EQ(saved.valueExists(u"Work", u"PopPwd"), remember);
        if (remember) {
            EXPECT_NE(saved.readString(u"Work", u"PopPwd"), "pw1");
            EXPECT_EQ(mail::DecryptText(saved.readString(u"Work", u"PopPwd")), "pw1");
        }
    }
    // A cancelled prompt returns false, leaves the password variable as it was and writes no
    // SmtpUser key.
    testsupport::onModal<TFormInputPwd>([](TFormInputPwd *prompt) { prompt->reject(); });
    QString user = "bob", password = "unchanged";
    EXPECT_FALSE(AskServerPassword(user, password, "Work", "Smtp"));
    EXPECT_EQ(password, "unchanged");
    EXPECT_FALSE(win::IniFile(ini()).valueExists(u"Work", u"SmtpUser"));
}

TEST_F(TFormInputPwdTest, TheAccountPasswordPromptAsksOnlyForThePassword)
{
    testsupport::onModal<TFormInputPwd>([](TFormInputPwd *prompt) {
        // The account prompt puts the given text after its title, shows the lock notice, and hides
        // the user entry and the remember box.
        EXPECT_EQ(prompt->windowTitle(), "请输入帐户密码     帐户：Work");
        EXPECT_EQ(prompt->LabelTilte->text(), "帐户密码即是为了防止别人未经授权查看你的信箱");
        EXPECT_FALSE(prompt->EditUser->isVisible());
        EXPECT_FALSE(prompt->CheckBoxPwd->isVisible());
        prompt->EditPwd->setText(" lock ");
        prompt->findChild<QPushButton *>("BitBtn_OK")->click();
    });
    QString password;
    ASSERT_TRUE(AskAccountPassword("帐户：Work", password));
    // The typed lock password comes back trimmed.
    EXPECT_EQ(password, "lock");
}
