#pragma once

#include "mail/client/TMailDialog.h"

class QLineEdit;
class QPushButton;

// The criteria of an address search "查找地址": name and e-mail come back
// trimmed and in lower case, mobile and QQ trimmed; the address book window
// does the matching.
class TFormAddrSearch : public TMailDialog
{
    Q_OBJECT

public:
    explicit TFormAddrSearch(QWidget *owner);

    QLineEdit *EditName, *EditEmail, *EditHandset, *EditOICQ;
    QPushButton *BitBtn1;

    void BitBtn1Click();
};
