#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "修改密码": the logged-in operator sets a new password, typed twice. The
// old one is not asked. What is stored is the salted hash of the new
// password, never the text.
class Tfrm_editPassword : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_editPassword(QWidget *owner = nullptr, int id = 0);

    [[nodiscard]] QLineEdit *edtNew() const { return m_new; }
    [[nodiscard]] QLineEdit *edtConfirm() const { return m_confirm; }
    [[nodiscard]] QPushButton *btnSave() const { return m_save; }

private:
    void save();

    QLineEdit *m_new;
    QLineEdit *m_confirm;
    QPushButton *m_save;
    Q_DISABLE_COPY(Tfrm_editPassword)
};
