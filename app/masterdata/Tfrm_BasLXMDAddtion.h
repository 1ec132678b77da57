/*
 * Declares the contact-purpose dialog; its constructor ignores the id.
 */
#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The contact purpose dialog.
class Tfrm_BasLXMDAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_BasLXMDAddtion(QWidget *owner = nullptr, int id = 0);
};
