#include <QLineEdit>
#include <QPushButton>

#include "OutsourcingFixture.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class SenInTest : public outsourcingtest::OutsourcingFixture
{
};

// The picker lists the open lines of the supplier's approved dispatches,
// without the second name: the code typed puts the open quantity into
// "余数：", a double click adds the line, which names its dispatch line and
// shows the goods' second name; a completed line is not offered.
TEST_F(SenInTest, ThePickerAddsTheOpenRemainderOfADispatchLine)
{
    approvedFor("SEN_OUT", 40, "10", "4");
    approvedFor("SEN_OUT", 41, "8", "0", 1); // completed
    auto w = open("Tfrm_SenIn");
    w->act_add->trigger();
    EXPECT_EQ(w->act_findDetail->text(), QStringLiteral("选择外发出货单……"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择厂商！"));
    w->act_findDetail->trigger();
    dialogs.verifyAllConsumed();

    w->qryMaster->setValue(u"TRADERID", kSupplier);
    w->qryMaster->setValue(u"PAYMETHODID", 1);
    w->qryMaster->setValue(u"STOREID", 1);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral(" 外发出货单单据选择"));
        ASSERT_EQ(picker->lines()->rowCount(), 1);
        EXPECT_LT(picker->DBGridEh1->findColumn(QStringLiteral("WEIGHTCODE")), 0);
        EXPECT_GE(picker->DBGridEh1->findColumn(QStringLiteral("NEEDDATE")), 0);
        ASSERT_EQ(picker->numberBoxes.size(), 3);
        picker->filterBoxes[0]->setText(QStringLiteral("G1"));
        EXPECT_EQ(picker->numberBoxes[2]->text(), QStringLiteral("6"));
        emit picker->DBGridEh1->doubleClicked(picker->DBGridEh1->model()->index(0, 0));
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    const db::DataSet &line = *w->qryDetail;
    EXPECT_EQ(line.value(u"QUANTITY").toDecimal(), dec("6"));
    EXPECT_EQ(line.value(u"PRICE").toDecimal(), dec("1.5"));
    EXPECT_EQ(line.value(u"REFERBILLTYPE").toInt(), 7043);
    EXPECT_EQ(line.value(u"REFERBILLID").toInt(), 40);
    EXPECT_EQ(line.value(u"WEIGHTCODE").toString(), QStringLiteral("W-1"));

    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(column("SEN_OUTDETAIL", "REFERQTY", QStringLiteral("BILLID=40")).toDecimal(), dec("10"));
    // "查看外发出货单" opens the line's dispatch.
    ASSERT_TRUE(w->act_open);
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看外发出货单"));
    w->act_open->trigger();
    auto *dispatch = dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->ActivateChildByCaption(QStringLiteral("外发出货单")));
    ASSERT_TRUE(dispatch);
    EXPECT_EQ(dispatch->qryMaster->value(u"BILLID").toInt(), 40);
    dispatch->close();
}
