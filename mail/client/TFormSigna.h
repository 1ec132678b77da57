#pragma once

#include "mail/client/TMailDialog.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class SignatureList;

// The signatures dialog: edits the caller's signature list and, on "保存",
// writes it to "signature.txt" in the program folder. The list box shows the
// list's names in the list's order.
class TFormSigna : public TMailDialog
{
    Q_OBJECT

public:
    // address is shown in the caption ("签名  " + address).
    TFormSigna(QWidget *owner, SignatureList &signatures, const QString &programFolder, const QString &address = {});

private:
    void ListBoxClick();
    void ButtonAddClick();
    void ButtonDeleteClick();
    void ButtonSaveClick();
    // Stores a changed memo under the name in EditName.
    void storeMemo();
    void fillListBox();

    SignatureList &m_signatures;
    QString m_file;
    QListWidget *ListBox;
    QLineEdit *EditName;
    QPlainTextEdit *MemoContent;
};
