#pragma once

#include "app/masterdata/SystemRowsList.h"

// "联系方式": the contact methods; the system's own cannot be edited or deleted.
class Tfrm_BasLXFS : public SystemRowsList
{
    Q_OBJECT
public:
    explicit Tfrm_BasLXFS(QWidget *owner = nullptr, int id = 0);
};
