/*
 * Drives the password dialog against the fixture's account set. One case types two different
 * entries and expects a refusal message, focus back on the first box and nothing stored. The other
 * logs in a new operator and checks that only that operator's row gets a salted hash, and that the
 * hash verifies the typed text.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "AdminFixture.h"
#include "app/core/admin/Tfrm_editPassword.h"
#include "app/core/datamodule/OperatorPassword.h"

using Button = ui::DialogService::Button;

class EditPasswordTest : public admintest::AdminFixture
{
protected:
    // Reads OPPASSWORD for one operator id. Both tests expect an empty QString for operator 1,
    // whose password they never set.
    QString storedPassword(int opId)
    {
        return queryAccountSet(QStringLiteral("select OPPASSWORD from BAS_OPTER where OPID=?"), {opId}).toString();
    }
};

TEST_F(EditPasswordTest, TwoDifferentEntriesAreRefusedAndNothingIsStored)
{
    Tfrm_editPassword dialog;
    dialog.show();
    dialog.edtNew()->setText(QStringLiteral("abc"));
    dialog.edtConfirm()->setText(QStringLiteral("abd"));
    dialog.edtConfirm()->setFocus();
    // Queued before the click, so the fixture's dialog service can answer the message that the
    // save raises with Ok.
    dialogs.expectMessage(Button::Ok, QStringLiteral("前后两次密码不一致请重新输入!"));
    dialog.btnSave()->click();

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.edtNew());
    EXPECT_EQ(storedPassword(1), QString());
}

TEST_F(EditPasswordTest, TheNewPasswordIsStoredAsASaltedHashOfTheLoggedInOperatorOnly)
{
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    loginAs(5, QStringLiteral("C01"), QStringLiteral("张三"));
    // A text that would end a quoted literal is only a password.
    const QString typed = QStringLiteral("x' where 1=1 --");
    Tfrm_editPassword dialog;
    dialog.show();
    dialog.edtNew()->setText(typed);
    dialog.edtConfirm()->setText(typed);
    dialog.btnSave()->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString stored = storedPassword(5);
    EXPECT_TRUE(OperatorPassword::isHashed(stored));
    EXPECT_FALSE(stored.contains(typed));
    EXPECT_TRUE(OperatorPassword::matches(typed, stored));
    EXPECT_EQ(storedPassword(1), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
