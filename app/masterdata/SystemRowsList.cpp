/*
 * Edit and delete first open the list, then check the current row and call the base action only
 * when it is not refused.
 */
#include "app/masterdata/SystemRowsList.h"

#include "app/core/bases/EditRoutines.h"
#include "platform/db/DataSet.h"

SystemRowsList::SystemRowsList(QWidget *owner, const Descriptor &descriptor, const Protection &protection)
    : Tfrm_Baseabc(owner, descriptor), m_protection(protection)
{
}

bool SystemRowsList::refused(const char16_t *message)
{
    // No message, an empty list, or a flag other than exactly 1 lets the action run.
    if (!message || viewFDB->isEmpty() || viewFDB->value(m_protection.flagField).toInt() != 1)
        return false;
    AppMessageBox(QString::fromUtf16(message));
    return true;
}

void SystemRowsList::act_EditExecute()
{
    openList();
    if (!refused(m_protection.editRefusal))
        Tfrm_Baseabc::act_EditExecute();
}

void SystemRowsList::act_deleteExecute()
{
    openList();
    if (!viewFDB->isEmpty() && !refused(m_protection.deleteRefusal))
        Tfrm_Baseabc::act_deleteExecute();
}
