/*
 * Checks return bills in two cases. A sales return picks the part of a delivery line not yet
 * returned, and once approved it adds to that line's REFERQTY. A purchase return is refused
 * without a warehouse, and its approval is refused when it exceeds the stock. ReturnTest writes an
 * approved delivery and an approved partial return straight into the tables before the return
 * window opens.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QAction>
#include <QPushButton>

#include "TradeFixture.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class ReturnTest : public billtest::TradeFixture
{
protected:
    // An approved delivery of 10 of G001 at 12 to customer 1, 4 of them
    // returned by an approved return.
    void deliveredTenReturnedFour()
    {
        // Delivery 60 is inserted at BILLSTATE 0 with its line, then approved.
        execAccountSet(QStringLiteral("insert into SAL_SELL (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "STOREID, PAYMETHODID, AMOUNT, PAYAMT) values (60, 'CH60', current_date, 1, 0, 1, 1, 11, 120, 0)"));
        execAccountSet(QStringLiteral("insert into SAL_SELLDETAIL (BILLID, ITEMNO, GOODSID, STOREID, SALQTY, SALPRICE, "
                                      "SALAMOUNT) values (60, 1, 1, 1, 10, 12, 120)"));
        execAccountSet(QStringLiteral("update SAL_SELL set BILLSTATE=1 where BILLID=60"));
        // Return 61, BILLKIND 2, takes back 4 and refers to type 14, bill 60, item 1.
        execAccountSet(QStringLiteral("insert into SAL_SELL (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "STOREID, PAYMETHODID, AMOUNT, PAYAMT) values (61, 'TH61', current_date, 2, 0, 1, 1, 11, 48, 0)"));
        execAccountSet(QStringLiteral("insert into SAL_SELLDETAIL (BILLID, ITEMNO, GOODSID, STOREID, SALQTY, SALPRICE, "
                                      "SALAMOUNT, REFERBILLTYPE, REFERBILLID, REFERITEMNO) values (61, 1, 1, 1, 4, 12, 48, 14, 60, 1)"));
        execAccountSet(QStringLiteral("update SAL_SELL set BILLSTATE=1 where BILLID=61"));
    }
    db::Value returned()
    {
        // REFERQTY on the delivery line holds how much of it has been returned.
        return queryAccountSet(QStringLiteral("select REFERQTY from SAL_SELLDETAIL where BILLID=60 and ITEMNO=1"));
    }
};

TEST_F(ReturnTest, APickedDeliveryLineReturnsWhatIsNotReturnedYet)
{
    deliveredTenReturnedFour();
    // After the setup the delivery line shows 4 returned.
    ASSERT_EQ(returned().toDecimal(), dec("4"));
    auto w = open("Tfrm_SaleTH");
    ASSERT_TRUE(w);
    w->act_add->trigger();
    w->qryMaster->setValue(u"TRADERID", 1);
    w->qryMaster->setValue(u"PAYMETHODID", 11);
    w->qryMaster->setValue(u"STOREID", 1);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("销售出货单选择"));
        ASSERT_EQ(picker->lines()->rowCount(), 1);
        // Enter in the grid adds, as a double click does.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
        QApplication::sendEvent(picker->DBGridEh1, &enter);
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    // 10 delivered less 4 returned leaves 6 to return, at the delivery's price 12.
    EXPECT_EQ(w->qryDetail->value(u"SALQTY").toDecimal(), dec("6"));
    EXPECT_EQ(w->qryDetail->value(u"SALPRICE").toDecimal(), dec("12"));
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), 14);
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLKIND from SAL_SELL where BILLID not in (60, 61)")).toInt(), 2);
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("1"));
    // Approving under CompanyKind 1 adds the 6 to the delivery line: 4 + 6 = 10.
    w->act_check->trigger();
    EXPECT_EQ(returned().toDecimal(), dec("10"));
}

TEST_F(ReturnTest, APurchaseReturnOverTheStockIsRefused)
{
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("2"));
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    // Puts the stock of G001 at 2.
    receive(1, "2");
    auto p = open("Tfrm_PurTH");
    p->act_add->trigger();
    p->qryMaster->setValue(u"TRADERID", 3);
    p->qryMaster->setValue(u"PAYMETHODID", 11);
    addLine(*p);
    p->qryDetail->setValue(u"GOODSID", 1);
    // Returns 3, one more than the stock.
    p->qryDetail->setValue(u"MODQTY", dec("3"));
    p->qryDetail->setValue(u"PRICE", dec("1"));
    p->qryDetail->post();
    // Without a warehouse even the save is refused.
    dialogs.expectMessage(Button::Ok, QStringLiteral("出货仓库:不能为空"));
    p->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from PUR_BUY")).toInt(), 0);
    p->qryMaster->setValue(u"STOREID", 1);
    p->act_Save->trigger();
    // Once saved with the warehouse, the approval is refused for want of stock, which stays at 2.
    dialogs.expectMessage(Button::Ok, QStringLiteral("料号[G001]的库存不足不允许出库，不能进行核准操作！"));
    p->act_check->trigger();
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "BILLSTATE").toInt(), 0);
    EXPECT_EQ(stock(1), dec("2"));
}
