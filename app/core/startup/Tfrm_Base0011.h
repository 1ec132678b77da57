#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;

// "登录系统": the operator picks his name and types his password. Only the
// names are loaded; the typed password is checked in the database for the
// chosen operator alone. The picture "INIFile\login.jpg" of the program
// folder heads the dialog (a firm may put its own there).
class Tfrm_Base0011 : public QDialog
{
    Q_OBJECT
public:
    struct Operator
    {
        int OpId = 0;
        QString OpCode;
        QString OpName;
    };

    // Loads the operators in use of the open account set; a database error
    // is shown and leaves the list empty.
    explicit Tfrm_Base0011(QWidget *owner = nullptr);

    [[nodiscard]] QComboBox *cbName() const { return m_name; }
    [[nodiscard]] QLabel *imgBackground() const { return m_picture; }
    [[nodiscard]] QLineEdit *edtPassword() const { return m_password; }
    // The operator chosen (after OK).
    [[nodiscard]] Operator chosenOperator() const;

    // Checks the password of the chosen operator: OK on a match, otherwise
    // the refusal and the dialog stays open.
    void accept() override;

private:
    void loadOperators();

    QLabel *m_picture;
    QComboBox *m_name;
    QLineEdit *m_password;
    QList<Operator> m_operators;
};
