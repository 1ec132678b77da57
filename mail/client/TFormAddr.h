#pragma once

#include <QString>

#include "mail/client/TMailDialog.h"
#include "mail/engine/TAddrList.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The contact card "新建地址": one contact's 21 fields on the pages "个人" and
// "单位". Every input control carries its field's number plus one as its tag
// (the property "tag"). The card edits the caller's record on OK and
// validates nothing; the note keeps its line breaks as the byte 0xFF.
class TFormAddr : public TMailDialog
{
    Q_OBJECT

public:
    // mode "NEW" or "EDIT"; record is the caller's, written on OK.
    TFormAddr(QWidget *owner, const QString &mode, mail::AddrRecord *record);

    // The controls of the card: the group box and its picker button, the
    // note, the sex box.
    QLineEdit *EditName;
    QComboBox *ComboBoxSex;
    QLineEdit *EditEmail;
    QLineEdit *EditGroup;
    QPushButton *ButtonGroup;
    QPlainTextEdit *MemoNote = nullptr; // the filter sees events before it is found
    QPushButton *BitBtnOK;

    void BitBtnOKClick();
    void ButtonGroupClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QList<QWidget *> taggedControls() const;

    QString m_mode;
    mail::AddrRecord *m_record;
    bool m_shown = false;
};
