/*
 * Declares the warehouse dialog; its constructor ignores the id.
 */
#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The warehouse dialog.
class Tfrm_DepotAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_DepotAddtion(QWidget *owner = nullptr, int id = 0);
};
