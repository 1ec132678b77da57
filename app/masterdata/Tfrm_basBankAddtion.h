#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The bank dialog: the bank and the account number.
class Tfrm_basBankAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_basBankAddtion(QWidget *owner = nullptr, int id = 0);
};
