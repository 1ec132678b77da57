#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

class OrderCompletion;

// The window of the processing bills (see ProcessingBills.h): the warehouse
// boxes of the edit page and the find panel shown only where the bill's
// warehouse counts (its store option at "1"), and a find listed by bill
// number whatever order the list has.
class ProcessingBill : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    ProcessingBill(QWidget *owner, const bill::Descriptor &descriptor);

    void InitWindow(int billId) override;
    QString BuildFindSQL(const QString &detailTable, QList<db::Value> &values) override;

protected:
    // The completion entries of the lines' menu ("整单完成", "整单反完成",
    // "整条完成", "整条反完成"), for a bill that completes.
    OrderCompletion *addCompletion();
};
