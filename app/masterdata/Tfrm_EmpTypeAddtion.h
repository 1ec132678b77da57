/*
 * Declares the employee-type dialog; its constructor ignores the id.
 */
#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The employee type dialog.
class Tfrm_EmpTypeAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_EmpTypeAddtion(QWidget *owner = nullptr, int id = 0);
};
