/*
 * Tests of the payment window "Tfrm_payOut": it starts for supplier 6, its picker offers that
 * supplier's open payables, adding lines needs a supplier, and a save with the same source bill on
 * two lines is refused without writing anything.
 */
#include "MoneyBillFixture.h"
#include "platform/ui/DialogService.h"

using Button = ui::DialogService::Button;

class PayOutTest : public billtest::MoneyBillFixture
{
};

TEST_F(PayOutTest, APaymentPicksTheSuppliersOpenPayablesAndNeedsASupplier)
{
    sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("JH1"), 6, QStringLiteral("10"));
    sourceBill(QStringLiteral("PUR_BUY"), 2, QStringLiteral("TH1"), 6, QStringLiteral("11"));
    // Of the six bills, the expected offer leaves out the purchase return TH1 and the SEN_IN kind
    // 2 bill WT1.
    sourceBill(QStringLiteral("SAL_SELL"), 2, QStringLiteral("XT1"), 6, QStringLiteral("12"));
    sourceBill(QStringLiteral("REC_OUT"), 2, QStringLiteral("JT1"), 6, QStringLiteral("13"));
    sourceBill(QStringLiteral("SEN_IN"), 1, QStringLiteral("WS1"), 6, QStringLiteral("14"));
    sourceBill(QStringLiteral("SEN_IN"), 2, QStringLiteral("WT1"), 6, QStringLiteral("15"));
    auto w = open("Tfrm_payOut");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("应付款单"));
    w->act_add->trigger();
    EXPECT_EQ(w->qryMaster->value(u"TRADERID").toInt(), 6);
    // {0} adds the first offered row, giving the one line that the save writes.
    QStringList offered = pick(w->act_addDetail, {0});
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("JH1 采购入库 10.0000"), QStringLiteral("JT1 来料加工退货 13.0000"),
                                    QStringLiteral("WS1 外发收货 14.0000"), QStringLiteral("XT1 销售退货 12.0000")}));
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from PAY_OUTDETAIL")).toInt(), 1);

    w->act_add->trigger();
    w->qryMaster->setValue(u"TRADERID", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选要进行付款的厂商！"));
    w->act_addDetail->trigger();
}

// The same bill picked twice would settle it twice over: the save names it
// and writes nothing; once the second line is gone the payment saves.
TEST_F(PayOutTest, APaymentNamingOneBillTwiceIsRefusedAtSave)
{
    sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("JH1"), 6, QStringLiteral("80"));
    auto w = open("Tfrm_payOut");
    w->act_add->trigger();
    // Adding row 0 twice puts the same bill on two lines.
    pick(w->act_addDetail, {0, 0});
    ASSERT_EQ(w->qryDetail->rowCount(), 2);
    dialogs.expectMessage(Button::Ok, QStringLiteral("单据[JH1]在明细中重复，同一单据只能结算一次！"));
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from PAY_OUT")).toInt(), 0);
    // After the refusal the cursor stands on record 1, so the delete removes one of the two
    // identical lines and the next save writes one line of 80.
    EXPECT_EQ(w->qryDetail->recNo(), 1);
    w->act_DelDetail->trigger();
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select sum(AMOUNT) from PAY_OUTDETAIL")).toDecimal(),
              db::Decimal::fromString(u"80"));
}
