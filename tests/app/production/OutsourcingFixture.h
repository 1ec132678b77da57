#pragma once

#include "ProcessingFixture.h"

namespace outsourcingtest {

using billtest::Parts;

// The supplier's processing and mould bills over the processing fixture:
// supplier 3 "V01" (厂商甲) with department 1 and salesman 1.
class OutsourcingFixture : public processingtest::ProcessingFixture
{
protected:
    static constexpr int kSupplier = 3;

    void SetUp() override
    {
        ProcessingFixture::SetUp();
        execAccountSet(QStringLiteral("update BAS_COMPANY set DEPARTMENTID=1, EMPID=1 where TRADERID=3"));
    }

    // A new bill of the window for the supplier from the warehouse (0:
    // none), paid by the mode where it has one; not saved.
    static void enterFor(Tfrm_MasterDetail2 &w, const QList<Parts> &lines, int store = 1, int payMode = 1,
                         const char *cash = nullptr)
    {
        enter(w, lines, store, payMode, cash, kSupplier);
    }

    // An approved bill of the supplier written into the database (see
    // ProcessingFixture::approved).
    void approvedFor(const char *table, int id, const char *quantity, const char *executed = "0", int closed = 0)
    {
        approved(table, id, quantity, executed, closed, kSupplier);
    }
};

} // namespace outsourcingtest
