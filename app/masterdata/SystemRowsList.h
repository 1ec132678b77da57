#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// A basic-file list whose system rows (the ones the template database brings,
// marked by a flag) cannot be deleted, and for some files not edited either:
// the list refuses with its message and opens or deletes nothing.
class SystemRowsList : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    struct Protection
    {
        const char16_t *flagField;     // a row is a system row when this is 1
        const char16_t *editRefusal;   // nullptr: system rows can be edited
        const char16_t *deleteRefusal;
    };

    SystemRowsList(QWidget *owner, const Descriptor &descriptor, const Protection &protection);

    void act_EditExecute() override;
    void act_deleteExecute() override;

private:
    // True when the current row is a system row and the refusal was shown.
    bool refused(const char16_t *message);

    Protection m_protection;
};
