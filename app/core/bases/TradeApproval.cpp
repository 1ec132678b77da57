/*
 * Reads the named option through the application's data module and keeps only the first character
 * of its value, through bill::firstOf.
 */
#include "app/core/bases/TradeApproval.h"

#include "app/core/bases/BillDescriptor.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"

QString TradeApproval::option(const QString &name)
{
    return bill::firstOf(appContext().dataModule()->ReadOption(name));
}
