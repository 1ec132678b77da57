/*
 * Drives the Tfrm_RecOutT window through its line picker. Approved REC_OUT deliveries are seeded,
 * and the master gets a customer, store and pay method. A handler registered with onModal then
 * works the Tfrm_BillLineSelect that act_findDetail opens. The added lines are checked field by
 * field, saved and approved, and the delivery line's REFERQTY and the act_open drill-down are
 * checked against the seeded bill.
 */
#include <QLineEdit>
#include <QPushButton>

#include "ProcessingFixture.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class RecOutTTest : public processingtest::ProcessingFixture
{
};

// The picker lists every line of the customer's approved deliveries, those
// returned in full too; a line added takes what is not yet returned and
// the delivery's price, naming the delivery line.
TEST_F(RecOutTTest, ThePickerTakesWhatIsNotYetReturned)
{
    // Bill 50 has 10 delivered and 4 already returned, so 6 are left to return.
    approved("REC_OUT", 50, "10", "4");
    // Bill 51 is returned in full (3 of 3) and must still be listed, with 0 to take.
    approved("REC_OUT", 51, "3", "3");
    auto w = open("Tfrm_RecOutT");
    // The new bill has no customer yet, so the find must stop at the message and open no picker.
    w->act_add->trigger();
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择客户！"));
    w->act_findDetail->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(w->act_findDetail->text(), QStringLiteral("选择产品接外加工送货单……"));

    w->qryMaster->setValue(u"TRADERID", 1);
    w->qryMaster->setValue(u"STOREID", 1);
    w->qryMaster->setValue(u"PAYMETHODID", 1);
    // onModal is registered before the act_findDetail trigger below, which opens the picker it
    // handles.
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择单据"));
        ASSERT_EQ(picker->lines()->rowCount(), 2);
        EXPECT_TRUE(picker->numberBoxes.isEmpty());
        // btnAdd adds the current row, row 0, and the double click then adds row 1, so both bills
        // arrive in that order.
        picker->btnAdd->click();
        picker->DBGridEh1->setCurrentIndex(picker->DBGridEh1->model()->index(1, 0));
        emit picker->DBGridEh1->doubleClicked(picker->DBGridEh1->currentIndex());
        picker->filterBoxes[1]->setText(QStringLiteral("垫"));
        // Filtering on text that matches no line empties the list.
        EXPECT_EQ(picker->lines()->rowCount(), 0);
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 2);
    // Each quantity is delivered less returned: 10 - 4 = 6 for bill 50 and 3 - 3 = 0 for bill 51.
    const char *quantities[] = {"6", "0"};
    const int bills[] = {50, 51};
    for (int row = 0; row < 2; ++row) {
        w->qryDetail->setRecNo(row);
        EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec(quantities[row])) << row;
        EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec("1.5")) << row;
        EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), 7041) << row;
        EXPECT_EQ(w->qryDetail->value(u"REFERBILLID").toInt(), bills[row]) << row;
    }
    w->act_Save->trigger();
    w->act_check->trigger();
    // After approval, bill 50's REFERQTY is the 4 returned before plus the 6 of this return, 10.
    EXPECT_EQ(column("REC_OUTDETAIL", "REFERQTY", QStringLiteral("BILLID=50")).toDecimal(), dec("10"));

    // "查看接外加工送货单" opens the line's delivery.
    w->qryDetail->setRecNo(0);
    ASSERT_TRUE(w->act_open);
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看接外加工送货单"));
    w->act_open->trigger();
    auto *delivery =
        dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->ActivateChildByCaption(QStringLiteral("产品接外加工送货单")));
    ASSERT_TRUE(delivery);
    ASSERT_EQ(delivery->qryMaster->rowCount(), 1);
    EXPECT_EQ(delivery->qryMaster->value(u"BILLID").toInt(), 50);
    delivery->close();
}
