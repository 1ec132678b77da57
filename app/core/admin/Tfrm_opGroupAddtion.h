#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The group dialog of "操作组资料": code and name required, remark free.
class Tfrm_opGroupAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_opGroupAddtion(QWidget *owner = nullptr, int id = 0);
};
