#pragma once

#include "mail/client/TMailDialog.h"

class QLineEdit;

// The lock-password dialog: the old password, the new one and its
// confirmation. OK closes only when the two new ones agree; the caller checks
// the old one.
class TFormSetPwd : public TMailDialog
{
    Q_OBJECT

public:
    TFormSetPwd(QWidget *owner, const QString &caption);

    [[nodiscard]] QString oldPassword() const;
    [[nodiscard]] QString newPassword() const;

private:
    void BitBtn_OKClick();

    QLineEdit *EditOldPwd;
    QLineEdit *EditPwd;
    QLineEdit *EditPwdRe;
};

// Shows the dialog modally; after OK, oldPassword and newPassword hold the
// trimmed texts and the result is true.
bool ShowSetPasswordDialog(const QString &caption, QString &oldPassword, QString &newPassword,
                           QWidget *owner = nullptr);
