/*
 * Lock-password dialog with three password edits. OK trims all three and refuses to close while
 * the new password and its confirmation differ. ShowSetPasswordDialog runs the dialog modally and
 * returns the old and new texts.
 */
#include "mail/client/TFormSetPwd.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSetPwd::TFormSetPwd(QWidget *owner, const QString &caption)
    : TMailDialog(owner, "FormSetPwd", caption), EditOldPwd(passwordEdit("EditOldPwd")),
      EditPwd(passwordEdit("EditPwd")), EditPwdRe(passwordEdit("EditPwdRe"))
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("原密码："), EditOldPwd);
    form->addRow(QStringLiteral("新密码："), EditPwd);
    form->addRow(QStringLiteral("确认密码："), EditPwdRe);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    connect(addOkCancel(layout, "BitBtn_OK", "BitBtn_Cancel"), &QPushButton::clicked, this,
            &TFormSetPwd::BitBtn_OKClick);
}

QString TFormSetPwd::oldPassword() const
{
    return EditOldPwd->text();
}

QString TFormSetPwd::newPassword() const
{
    return EditPwd->text();
}

void TFormSetPwd::BitBtn_OKClick()
{
    // The trimmed text is written back into each edit, so oldPassword() and newPassword() return
    // trimmed values.
    for (QLineEdit *edit : {EditOldPwd, EditPwd, EditPwdRe})
        edit->setText(edit->text().trimmed());
    // The comparison is made after trimming, so " abc" and "abc" count as the same.
    if (EditPwd->text() != EditPwdRe->text()) {
        ShowMessage(QStringLiteral("两次输入的密码不一致"));
        return;
    }
    accept();
}

// If the dialog is cancelled, oldPassword and newPassword are left untouched.
bool ShowSetPasswordDialog(const QString &caption, QString &oldPassword, QString &newPassword, QWidget *owner)
{
    TFormSetPwd dialog(owner, caption);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    oldPassword = dialog.oldPassword();
    newPassword = dialog.newPassword();
    return true;
}
