#pragma once

#include "mail/client/TMailDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The password prompt "请输入密码": asked by the send and receive progress
// windows when a server refuses the login (AskServerPassword), and by the
// mail centre for an account's lock password (AskAccountPassword).
class TFormInputPwd : public TMailDialog
{
    Q_OBJECT

public:
    explicit TFormInputPwd(QWidget *owner);

    // Hides the user name and its label.
    void hideUserRow();

    QLabel *LabelTilte;
    QLineEdit *EditUser;
    QLineEdit *EditPwd;
    QCheckBox *CheckBoxPwd;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_userRow;
};

// The prompt with user filled in. On OK, user and password are the trimmed
// texts; with "记住密码" ticked the account's section of "User.ini" gets
// prefix + "User" and prefix + "Pwd" (enciphered) and the file is written.
// prefix is "Smtp" or "Pop". true on OK, false on cancel.
bool AskServerPassword(QString &user, QString &password, const QString &account, const QString &prefix,
                       QWidget *owner = nullptr);

// The prompt for the lock password of an account: the caption
// "请输入帐户密码     " + text, no user and no "记住密码". On OK, password is
// the trimmed text. true on OK.
bool AskAccountPassword(const QString &text, QString &password, QWidget *owner = nullptr);
