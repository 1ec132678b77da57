/*
 * Declares the department dialog; its constructor ignores the id.
 */
#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The department dialog.
class Tfrm_DepartMentAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_DepartMentAddtion(QWidget *owner = nullptr, int id = 0);
};
