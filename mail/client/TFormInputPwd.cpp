#include "mail/client/TFormInputPwd.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mail/client/MailModuleState.h"
#include "mail/engine/PasswordCipher.h"
#include "platform/win/IniFile.h"

TFormInputPwd::TFormInputPwd(QWidget *owner)
    : TMailDialog(owner, "FormInputPwd", QStringLiteral("请输入密码")),
      LabelTilte(new QLabel(QStringLiteral("如果你觉得每次都输入密码麻烦，请点记住密码，但建议你不要在公用计算机上使用此功能。"), this)),
      EditUser(passwordEdit("EditUser", false)), EditPwd(passwordEdit("EditPwd")),
      CheckBoxPwd(new QCheckBox(QStringLiteral("记住密码"), this)), m_userRow(new QWidget(this))
{
    LabelTilte->setObjectName(QStringLiteral("LabelTilte"));
    LabelTilte->setWordWrap(true);
    CheckBoxPwd->setObjectName(QStringLiteral("CheckBoxPwd"));

    auto *userForm = new QFormLayout(m_userRow);
    userForm->setContentsMargins(0, 0, 0, 0);
    userForm->addRow(QStringLiteral("用户："), EditUser);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("密码："), EditPwd);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelTilte);
    layout->addWidget(m_userRow);
    layout->addLayout(form);
    layout->addWidget(CheckBoxPwd);
    connect(addOkCancel(layout, "BitBtn_OK", "BitBtn_Cancel"), &QPushButton::clicked, this, &QDialog::accept);
}

void TFormInputPwd::hideUserRow()
{
    m_userRow->hide();
}

void TFormInputPwd::showEvent(QShowEvent *event)
{
    TMailDialog::showEvent(event);
    EditPwd->setFocus();
}

bool AskServerPassword(QString &user, QString &password, const QString &account, const QString &prefix,
                       QWidget *owner)
{
    TFormInputPwd prompt(owner);
    prompt.EditUser->setText(user);
    if (prompt.exec() != QDialog::Accepted)
        return false;
    user = prompt.EditUser->text().trimmed();
    password = prompt.EditPwd->text().trimmed();
    MailModuleState *state = MailModuleState::instance();
    if (prompt.CheckBoxPwd->isChecked() && state && state->UserIni) {
        state->UserIni->writeString(account, QString(prefix + QStringLiteral("User")), user);
        state->UserIni->writeString(account, QString(prefix + QStringLiteral("Pwd")), mail::EncryptText(password));
        state->SaveUserIni();
    }
    return true;
}

bool AskAccountPassword(const QString &text, QString &password, QWidget *owner)
{
    TFormInputPwd prompt(owner);
    prompt.setWindowTitle(QStringLiteral("请输入帐户密码     ") + text);
    prompt.LabelTilte->setText(QStringLiteral("帐户密码即是为了防止别人未经授权查看你的信箱"));
    prompt.hideUserRow();
    prompt.CheckBoxPwd->hide();
    if (prompt.exec() != QDialog::Accepted)
        return false;
    password = prompt.EditPwd->text().trimmed();
    return true;
}
