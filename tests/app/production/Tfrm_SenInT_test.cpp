/*
 * Checks that the Tfrm_SenInT picker offers only the chosen supplier's approved SEN_IN bills, that
 * a line added takes its open quantity, and that approving the return raises the source line's
 * REFERQTY.
 */
#include <QPushButton>

#include "OutsourcingFixture.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class SenInTTest : public outsourcingtest::OutsourcingFixture
{
};

// The picker lists the lines of the supplier's approved receipts back
// only; the return approved counts into the source line's REFERQTY.
TEST_F(SenInTTest, ThePickerListsTheSuppliersReceiptsBackAndTheReturnCountsIntoThem)
{
    approvedFor("SEN_IN", 50, "10", "4");
    // This bill is approved but belongs to trader 1, so the picker must leave it out.
    approved("SEN_IN", 51, "7", "0", 0, 1); // another trader's
    // This bill is saved with BILLSTATE 0, so the picker must not offer it.
    execAccountSet(QStringLiteral("insert into SEN_IN (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, OPID) "
                                  "values (52, 'J52', current_date, 1, 0, 3, 1)")); // not approved
    auto w = open("Tfrm_SenInT");
    w->act_add->trigger();
    EXPECT_EQ(w->act_findDetail->text(), QStringLiteral("选择外发收货单……"));
    w->qryMaster->setValue(u"TRADERID", kSupplier);
    w->qryMaster->setValue(u"PAYMETHODID", 1);
    w->qryMaster->setValue(u"STOREID", 1);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("外发收货单单据选择"));
        // Only bill 50 passes both the trader and the approval filters.
        ASSERT_EQ(picker->lines()->rowCount(), 1);
        EXPECT_LT(picker->DBGridEh1->findColumn(QStringLiteral("WEIGHTCODE")), 0);
        // A double click alone adds the row, with no btnAdd.
        emit picker->DBGridEh1->doubleClicked(picker->DBGridEh1->model()->index(0, 0));
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    // 10 received less the 4 already taken gives 6.
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("6"));
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), 7045);
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
    // After approval, the source line's REFERQTY is 4 + 6 = 10.
    EXPECT_EQ(column("SEN_INDETAIL", "REFERQTY", QStringLiteral("BILLID=50")).toDecimal(), dec("10"));
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看外发收货单"));
}
