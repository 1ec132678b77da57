#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QToolButton;

// "账套导入": adds an existing account-set database file to the list of
// account sets, or a copy of it when "以此为基础建立新的账套" is ticked. The
// account set lives on this computer.
class Tfrm_import : public QDialog
{
    Q_OBJECT
public:
    Tfrm_import(QWidget *owner, int id);

    [[nodiscard]] QLineEdit *edtCode() const { return m_code; }
    [[nodiscard]] QLineEdit *edtName() const { return m_name; }
    [[nodiscard]] QLineEdit *edtFile() const { return m_file; }
    [[nodiscard]] QCheckBox *chkCopy() const { return m_copy; }
    [[nodiscard]] QLineEdit *edtCopyFile() const { return m_copyFile; }

    // "引入": true when the account set was added; the window closes unless
    // a check stopped it.
    bool importAccountSet();

private:
    void browseFile();
    void browseCopyFile();

    QLineEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_file;
    QCheckBox *m_copy;
    QLineEdit *m_copyFile;
    QToolButton *m_copyBrowse;
};
