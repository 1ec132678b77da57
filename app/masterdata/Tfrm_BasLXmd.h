#pragma once

#include "app/masterdata/SystemRowsList.h"

// "联系目的": the contact purposes; the system's own cannot be edited or deleted.
class Tfrm_BasLXmd : public SystemRowsList
{
    Q_OBJECT
public:
    explicit Tfrm_BasLXmd(QWidget *owner = nullptr, int id = 0);
};
