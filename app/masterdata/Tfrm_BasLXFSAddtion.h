/*
 * Declares the contact-method dialog; its constructor ignores the id.
 */
#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The contact method dialog.
class Tfrm_BasLXFSAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_BasLXFSAddtion(QWidget *owner = nullptr, int id = 0);
};
