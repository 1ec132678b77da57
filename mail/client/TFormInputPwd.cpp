/*
 * Builds the password prompt and two functions that run it. runPrompt creates the dialog on the
 * heap, lets a setup callback adjust it, runs it modally and, on OK, lets a second callback read
 * its fields. AskServerPassword fills in the user, reads user, password and "记住密码", and stores
 * them in the user ini when ticked. AskAccountPassword hides the user row and the tick box and
 * reads only the password.
 */
#include "mail/client/TFormInputPwd.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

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
    // Only the OK button is connected here, to accept.
    connect(addOkCancel(layout, "BitBtn_OK", "BitBtn_Cancel"), &QPushButton::clicked, this, &QDialog::accept);
}

void TFormInputPwd::hideUserRow()
{
    m_userRow->hide();
}

void TFormInputPwd::showEvent(QShowEvent *event)
{
    TMailDialog::showEvent(event);
    // The password gets focus on every show, since the user name is usually filled in already.
    EditPwd->setFocus();
}

namespace {

// Runs the prompt that make() sets up and hands its fields to read() on OK.
// The prompt lives on the heap: its owner may go while it is open (the
// module stopped meanwhile), taking the prompt with it, which then counts
// as a cancel.
bool runPrompt(QWidget *owner, const std::function<void(TFormInputPwd &)> &make,
               const std::function<void(TFormInputPwd &)> &read)
{
    // The QPointer turns null if the prompt is destroyed while exec runs.
    const QPointer<TFormInputPwd> prompt = new TFormInputPwd(owner);
    make(*prompt);
    const bool accepted = prompt->exec() == QDialog::Accepted;
    // A prompt destroyed during exec gives false without read being called.
    if (!prompt)
        return false;
    if (accepted)
        read(*prompt);
    // data() unwraps the QPointer, which is known to be non-null here.
    delete prompt.data();
    return accepted;
}

} // namespace

bool AskServerPassword(QString &user, QString &password, const QString &account, const QString &prefix,
                       QWidget *owner)
{
    bool remember = false;
    // Setup fills in the user name the caller passed.
    if (!runPrompt(owner, [&](TFormInputPwd &prompt) { prompt.EditUser->setText(user); },
                   [&](TFormInputPwd &prompt) {
                       user = prompt.EditUser->text().trimmed();
                       password = prompt.EditPwd->text().trimmed();
                       remember = prompt.CheckBoxPwd->isChecked();
                   }))
        return false;
    MailModuleState *state = MailModuleState::instance();
    // Writes only when the box is ticked and the module state and its ini exist; the user is
    // stored as typed, the password through EncryptText, and SaveUserIni writes the file.
    if (remember && state && state->UserIni) {
        state->UserIni->writeString(account, QString(prefix + QStringLiteral("User")), user);
        state->UserIni->writeString(account, QString(prefix + QStringLiteral("Pwd")), mail::EncryptText(password));
        state->SaveUserIni();
    }
    return true;
}

bool AskAccountPassword(const QString &text, QString &password, QWidget *owner)
{
    return runPrompt(owner,
                     [&](TFormInputPwd &prompt) {
                         prompt.setWindowTitle(QStringLiteral("请输入帐户密码     ") + text);
                         prompt.LabelTilte->setText(QStringLiteral("帐户密码即是为了防止别人未经授权查看你的信箱"));
                         prompt.hideUserRow();
                         prompt.CheckBoxPwd->hide();
                     },
                     [&](TFormInputPwd &prompt) { password = prompt.EditPwd->text().trimmed(); });
}
