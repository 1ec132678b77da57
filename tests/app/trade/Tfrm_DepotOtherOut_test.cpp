/*
 * Tests the other-issue bill window's stock check at approval. receiveFive first puts five units
 * of goods 1 on hand through an approved receipt. Each test then enters, saves and approves an
 * issue bill and reads the stock back with stock(1). The ZeroOnhand option decides the outcome:
 * set to "0", an issue beyond the stock is refused, and left as the fixture has it, the stock may
 * go negative.
 */
#include "BillFixture.h"
#include "platform/ui/DialogService.h"

using Button = ui::DialogService::Button;

class DepotOtherOutTest : public billtest::BillFixture
{
protected:
    // 5 of G01 on hand in the warehouse, from an approved receipt.
    void receiveFive()
    {
        // The header goes in with BILLSTATE 0 and gets its line before the update to 1, so the
        // line already exists when the bill becomes approved.
        execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLDATE, BILLSTATE, BILLKIND, STOREID, OPID) "
                                      "values (100, 'RK100', current_date, 0, 1, 1, 1)"));
        execAccountSet(QStringLiteral("insert into DEPOT_OTHERINDETAIL (BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, PRICE, "
                                      "AMOUNT) values (100, 1, 1, 1, 5, 1, 5)"));
        execAccountSet(QStringLiteral("update DEPOT_OTHERIN set BILLSTATE=1 where BILLID=100"));
    }
};

TEST_F(DepotOtherOutTest, TwoLinesOfOneGoodsThatTogetherExceedTheStockAreRefused)
{
    receiveFive();
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    auto w = open("Tfrm_DepotOtherOut");
    ASSERT_TRUE(w);
    // Each line alone (3) fits within the 5 on hand, but together they need 6. The check therefore
    // has to add up lines of the same goods.
    enterBill(*w, 2, {{1, 3, QStringLiteral("1")}, {1, 3, QStringLiteral("1")}});
    w->act_Save->trigger();
    // The refusal names the goods code and comes at approval, after a save that went through.
    dialogs.expectMessage(Button::Ok, QStringLiteral("料号[G01]的当前库存不足,不允许出库，不能进行核准操作！"));
    w->act_check->trigger();
    // The bill stays unapproved and the stock untouched at 5.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLSTATE from DEPOT_OTHEROUT")).toInt(), 0);
    EXPECT_EQ(stock(1), db::Decimal::fromString(u"5"));

    // Within the stock it goes out.
    w->act_Edit->trigger();
    w->qryDetail->last();
    w->qryDetail->edit();
    // Lowering the second line to 2 makes 3 + 2 = 5, exactly the stock. Save is triggered with
    // this line still being edited.
    w->qryDetail->setValue(u"MODQTY", 2);
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLSTATE from DEPOT_OTHEROUT")).toInt(), 1);
    // Issuing exactly what is on hand leaves zero.
    EXPECT_EQ(stock(1), db::Decimal());
}

TEST_F(DepotOtherOutTest, WithoutTheStockCheckOptionAnIssueMayExceedTheStock)
{
    receiveFive();
    auto w = open("Tfrm_DepotOtherOut");
    // Issuing 7 against 5 on hand leaves 5 − 7 = −2.
    enterBill(*w, 2, {{1, 7, QStringLiteral("1")}});
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(stock(1), db::Decimal::fromString(u"-2"));
}
