#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// Stocktake (bill type 30): for one warehouse, each goods' counted stock
// (REALQTY, REALPAKAGE, REALMODQTY) beside its book stock (ACCQTY, ACCDPAGE,
// ACCMODQTY); a line keeps the differences (QUANTITY, D_PAKAGE, MODQTY),
// which the database posts to stock when the bill is approved. The counted
// values are derived when the lines are read and never written. The book
// stock follows the bill's warehouse (its rules are the document's).
class Tfrm_DepotChek : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_DepotChek(QWidget *owner, int billId);

    // A new or edited stocktake starts at its type (the warehouse is
    // mostly the one in use).
    void act_addExecute() override;
    void act_EditExecute() override;

private:
    void focusType();
};
