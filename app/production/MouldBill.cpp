/*
 * Removes the goods finder from the lines' menu and, after the base class's setup, sets a new
 * bill's TERMDAYS to 30.
 */
#include "app/production/MouldBill.h"

#include <QMenu>

#include "platform/db/DataSet.h"

MouldBill::MouldBill(QWidget *owner, const bill::Descriptor &descriptor) : ProcessingBill(owner, descriptor)
{
    pmDetail->removeAction(act_findDetail);
}

void MouldBill::DataAfterInsert()
{
    ProcessingBill::DataAfterInsert();
    qryMaster->setValue(u"TERMDAYS", 30);
}
