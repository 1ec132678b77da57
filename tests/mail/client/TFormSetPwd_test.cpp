/*
 * Drives the set-password dialog through a scripted modal run: the callback given to onModal fills
 * the three password fields and clicks OK. ShowSetPasswordDialog then reports whether the dialog
 * was accepted and hands back the entered passwords.
 */
#include "mail/client/TFormSetPwd.h"

#include <QLineEdit>
#include <QPushButton>

#include "support/DialogsFixture.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;

class TFormSetPwdTest : public testsupport::DialogsFixture
{
};

TEST_F(TFormSetPwdTest, TheNewPasswordMustBeTypedTwiceAlike)
{
    dialogs.expectMessage(Button::Ok, "两次输入的密码不一致");
    // The callback is registered before ShowSetPasswordDialog is called, because that call blocks
    // until the dialog closes.
    testsupport::onModal<TFormSetPwd>([](TFormSetPwd *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "设置帐户密码   Work");
        auto set = [dialog](const char *name, const char *text) { dialog->findChild<QLineEdit *>(name)->setText(text); };
        set("EditOldPwd", " old ");
        set("EditPwd", "new1");
        set("EditPwdRe", "new2");
        dialog->findChild<QPushButton *>("BitBtn_OK")->click();
        // A mismatched confirmation shows the expected message and leaves the dialog open.
        EXPECT_TRUE(dialog->isVisible());
        set("EditPwdRe", " new1 ");
        dialog->findChild<QPushButton *>("BitBtn_OK")->click();
    });
    QString oldPassword, newPassword;
    ASSERT_TRUE(ShowSetPasswordDialog("设置帐户密码   Work", oldPassword, newPassword));
    // Both passwords come back with surrounding spaces stripped.
    EXPECT_EQ(oldPassword, "old");
    EXPECT_EQ(newPassword, "new1");

    testsupport::onModal<TFormSetPwd>([](TFormSetPwd *dialog) { dialog->reject(); });
    EXPECT_FALSE(ShowSetPasswordDialog("x", oldPassword, newPassword));
}
