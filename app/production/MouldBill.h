#pragma once

#include "app/production/ProcessingBill.h"

// The window of the mould receipt and return (see outsourcing::mould): the
// goods finder on Shift+F1 without an entry in the lines' menu, and a new
// bill's payment term of 30 days, kept though no box shows it.
class MouldBill : public ProcessingBill
{
    Q_OBJECT
public:
    MouldBill(QWidget *owner, const bill::Descriptor &descriptor);

protected:
    void DataAfterInsert() override;
};
