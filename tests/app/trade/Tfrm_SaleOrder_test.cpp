/*
 * Drives the sales and purchase order windows. The tests cover reference price checks on saving,
 * line numbering and totals, and completing orders and lines and its effect on unapproval. They
 * also cover the purchase plan under CompanyKind 1, the order line picker of a delivery and
 * printing several chosen orders together. OrderTest enters orders line by line through the order
 * window itself, while SaleOrderPickerTest writes an approved order straight into the tables. The
 * count helpers run their own queries, so the checks follow the tables rather than the window's
 * rows.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "TradeFixture.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/trade/Tfrm_PurOrder.h"
#include "app/trade/Tfrm_SaleOrder.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/support/PreviewText.h"
#include "platform/grid/DataGrid.h"
#include <QItemSelectionModel>
#include "support/ModalDriver.h"

using testsupport::onModal;

class OrderTest : public billtest::TradeFixture
{
protected:
    // A new order of the trader (0: none) with one line per (goods, quantity, price); not saved.
    static void enter(Tfrm_MasterDetail2 &w, int trader, const QList<std::tuple<int, const char *, const char *>> &lines)
    {
        // Each line is appended with addLine, filled, and posted before the next.
        w.act_add->trigger();
        // A trader of 0 leaves TRADERID untouched.
        if (trader)
            w.qryMaster->setValue(u"TRADERID", trader);
        for (const auto &[goods, qty, price] : lines) {
            addLine(w);
            w.qryDetail->setValue(u"GOODSID", goods);
            w.qryDetail->setValue(u"QUANTITY", dec(qty));
            w.qryDetail->setValue(u"PRICE", dec(price));
            w.qryDetail->post();
        }
    }
    int closedCount(const char *table, int closed)
    {
        // A null CLOSED counts as 0, so closed 0 counts open and never-closed rows alike.
        return queryAccountSet(QStringLiteral("select count(*) from %1 where coalesce(CLOSED, 0)=?").arg(QLatin1String(table)),
                               {closed})
            .toInt();
    }
    // The order lines the delivery's picker offers the customer.
    int pickable()
    {
        // Counts the open lines (closed 0 or null) of approved orders of customer 1.
        return queryAccountSet(QStringLiteral("select count(*) from SAL_ORDER a join SAL_ORDERDETAIL b on b.BILLID=a.BILLID "
                                              "where a.billstate=1 and (b.closed=0 or b.closed is null) and a.traderid=1"))
            .toInt();
    }
};

TEST_F(OrderTest, ASalesOrderBelowTheReferencePriceIsRefusedEvenForTheAdministrator)
{
    auto w = open("Tfrm_SaleOrder");
    ASSERT_TRUE(w);
    // 9.5 is below G001's reference price.
    enter(*w, 1, {{1, "1", "9.5"}});
    dialogs.expectMessage(Button::Ok, QStringLiteral("料号:【G001】的单价小于其参考单价，不能下单。"));
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SAL_ORDER")).toInt(), 0);

    // At the reference price or without one it saves, totalled and numbered.
    w->qryDetail->first();
    w->qryDetail->edit();
    w->qryDetail->setValue(u"GOODSID", 2);
    w->qryDetail->setValue(u"QUANTITY", dec("8"));
    w->qryDetail->setValue(u"PRICE", dec("3"));
    w->qryDetail->post();
    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 2);
    w->qryDetail->setValue(u"QUANTITY", dec("2.5"));
    w->qryDetail->setValue(u"PRICE", dec("2"));
    w->qryDetail->post();
    w->act_Save->trigger();
    EXPECT_EQ(master(QStringLiteral("SAL_ORDER"), "AMOUNT").toDecimal(), dec("29"));
    // list() joins the item numbers of the ordered subquery, so the lines must be numbered 1 and
    // 2.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(ITEMNO) from (select ITEMNO from SAL_ORDERDETAIL order by ITEMNO)"))
                  .toString(),
              QStringLiteral("1,2"));
}

TEST_F(OrderTest, CompletionTakesLinesOutOfThePickerAndBlocksTheSalesUnapproval)
{
    auto w = open("Tfrm_SaleOrder");
    auto *order = dynamic_cast<Tfrm_SaleOrder *>(w.get());
    ASSERT_TRUE(order);
    enter(*w, 1, {{1, "4", "10"}, {2, "5", "1"}});
    w->act_Save->trigger();
    // Once saved and approved, both lines become pickable.
    w->act_check->trigger();
    EXPECT_EQ(pickable(), 2);

    // Completing closes the order and both lines but keeps the order approved. A second completion
    // is refused.
    order->completion->completeOrder(true);
    EXPECT_EQ(closedCount("SAL_ORDER", 1), 1);
    EXPECT_EQ(closedCount("SAL_ORDERDETAIL", 1), 2);
    EXPECT_EQ(pickable(), 0);
    EXPECT_EQ(master(QStringLiteral("SAL_ORDER"), "BILLSTATE").toInt(), 1);
    dialogs.expectMessage(Button::Ok, QStringLiteral("本订单已中止执行,不能再进行中止!"));
    order->completion->completeOrder(true);

    // One line open again: pickable again, the order stays marked complete.
    w->qryDetail->setRecNo(1);
    order->completion->completeLine(false);
    EXPECT_EQ(pickable(), 1);
    EXPECT_EQ(closedCount("SAL_ORDER", 1), 1);

    dialogs.expectMessage(Button::Ok,
                          QStringLiteral("本订单已经完成，不能对此订单正行反核准，如需反核准，请先反完成此订单。"));
    // While the order stays complete, the unapproval is refused.
    w->act_unCheck->trigger();
    EXPECT_EQ(master(QStringLiteral("SAL_ORDER"), "BILLSTATE").toInt(), 1);

    order->completion->completeOrder(false);
    EXPECT_EQ(closedCount("SAL_ORDERDETAIL", 0), 2);

    // Another workstation completed the order meanwhile: the order is read
    // again and not completed twice.
    execAccountSet(QStringLiteral("update SAL_ORDER set CLOSED=1"));
    // The window still holds CLOSED 0. Completing refreshes the row, reports the order already
    // complete and leaves CLOSED 1 in the window.
    EXPECT_EQ(w->qryMaster->value(u"CLOSED").toInt(), 0);
    dialogs.expectMessage(Button::Ok, QStringLiteral("本订单已中止执行,不能再进行中止!"));
    order->completion->completeOrder(true);
    EXPECT_EQ(w->qryMaster->value(u"CLOSED").toInt(), 1);
    // Once reopened, the order can be unapproved.
    order->completion->completeOrder(false);
    w->act_unCheck->trigger();
    EXPECT_EQ(master(QStringLiteral("SAL_ORDER"), "BILLSTATE").toInt(), 0);
}

TEST_F(OrderTest, APurchasePlanNeedsNoSupplierAndACompletedPurchaseOrderStillUnapproves)
{
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("1"));
    auto w = open("Tfrm_PurOrder");
    auto *plan = dynamic_cast<Tfrm_PurOrder *>(w.get());
    ASSERT_TRUE(plan);
    // Under CompanyKind 1 the window is titled as a plan, saves without a supplier and has
    // wholeOrderEntries off.
    EXPECT_EQ(w->Label6->text(), QStringLiteral("采购计划单"));
    enter(*w, 0, {{1, "3", "2"}});
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from PUR_ORDER where TRADERID is null")).toInt(), 1);
    EXPECT_FALSE(plan->completion->wholeOrderEntries);

    // Under CompanyKind 2 the flag is on. In the new window an order is approved, completed and
    // still unapproved.
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("2"));
    auto o = open("Tfrm_PurOrder");
    auto *purchase = dynamic_cast<Tfrm_PurOrder *>(o.get());
    EXPECT_EQ(o->Label6->text(), QStringLiteral("采购订购单"));
    EXPECT_TRUE(purchase->completion->wholeOrderEntries);
    o->act_check->trigger();
    purchase->completion->completeOrder(true);
    EXPECT_EQ(closedCount("PUR_ORDER", 1), 1);
    o->act_unCheck->trigger();
    EXPECT_EQ(master(QStringLiteral("PUR_ORDER"), "BILLSTATE").toInt(), 0);
}

class SaleOrderPickerTest : public billtest::TradeFixture
{
protected:
    // An approved order of customer 1: 10 of G001 at 12, 4 of them delivered.
    void orderTen()
    {
        // Inserted at BILLSTATE 0 with its line, then approved by the update.
        execAccountSet(QStringLiteral("insert into SAL_ORDER (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID) "
                                      "values (40, 'XD40', current_date, 1, 0, 1)"));
        // REFERQTY 4 records that 4 of the 10 have already been delivered.
        execAccountSet(QStringLiteral("insert into SAL_ORDERDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, GOODSAMT, "
                                      "REFERQTY) values (40, 1, 1, 10, 12, 120, 4)"));
        execAccountSet(QStringLiteral("update SAL_ORDER set BILLSTATE=1 where BILLID=40"));
    }
};

TEST_F(SaleOrderPickerTest, APickedOrderLineTakesTheOrdersPriceAndTheQuantityTypedInTheBoxes)
{
    orderTen();
    auto w = open("Tfrm_SaleCH");
    w->act_add->trigger();
    // Without a customer the picker is refused.
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择客户！"));
    w->act_findDetail->trigger();

    w->qryMaster->setValue(u"TRADERID", 1);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择销售订单"));
        ASSERT_EQ(picker->lines()->rowCount(), 1);
        ASSERT_EQ(picker->numberBoxes.size(), 3);
        // 2 × 3 + 1 gives the first line a quantity of 7 at the order's price 12.
        const char *typed[] = {"2", "3", "1"};
        for (int i = 0; i < 3; ++i)
            picker->numberBoxes[i]->setText(QString::fromLatin1(typed[i]));
        picker->btnAdd->click();
        // Adding resets each box to 0.
        for (QLineEdit *box : picker->numberBoxes)
            EXPECT_EQ(box->text(), QStringLiteral("0"));
        // Boxes left at "0" give a line of quantity 0; a box that is no
        // number adds nothing.
        picker->btnAdd->click();
        picker->numberBoxes[0]->setText(QStringLiteral("."));
        picker->btnAdd->click();
        // A code typed that no line begins with empties the list.
        picker->filterBoxes[0]->setText(QStringLiteral("G_"));
        EXPECT_EQ(picker->lines()->rowCount(), 0);
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    // Two lines result: the 7 and the one of 0. The "." added none.
    ASSERT_EQ(w->qryDetail->rowCount(), 2);
    w->qryDetail->first();
    EXPECT_EQ(w->qryDetail->value(u"SALQTY").toDecimal(), dec("7"));
    EXPECT_EQ(w->qryDetail->value(u"SALPRICE").toDecimal(), dec("12"));
    // The line refers to type 12, order 40, item 1.
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), 12);
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLID").toInt(), 40);
    EXPECT_EQ(w->qryDetail->value(u"REFERITEMNO").toInt(), 1);
    w->qryDetail->next();
    EXPECT_EQ(w->qryDetail->value(u"SALQTY").toDecimal(), dec("0"));
    EXPECT_EQ(w->qryDetail->value(u"SALPRICE").toDecimal(), dec("12"));

    // "查看销售订单" opens the line's order in the order window.
    ASSERT_TRUE(w->act_open);
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看销售订单"));
    // Opens the referred order in the sales order window, found by its caption.
    w->act_open->trigger();
    auto *order = dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->ActivateChildByCaption(QStringLiteral("销售订单")));
    ASSERT_TRUE(order);
    ASSERT_EQ(order->qryMaster->rowCount(), 1);
    EXPECT_EQ(order->qryMaster->value(u"BILLID").toInt(), 40);
    order->close();
}

TEST_F(OrderTest, TheMultiBillPrintPreviewsTheChosenOrdersTogether)
{
    auto w = open("Tfrm_SaleOrder");
    auto *order = dynamic_cast<Tfrm_SaleOrder *>(w.get());
    ASSERT_TRUE(order);
    // The orders of 4 and 6 go to customer 1, and the order of 5 goes to customer 2.
    enter(*w, 1, {{2, "4", "1"}});
    w->act_Save->trigger();
    enter(*w, 2, {{2, "5", "1"}});
    w->act_Save->trigger();
    enter(*w, 1, {{2, "6", "1"}});
    w->act_Save->trigger();
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 3);
    // The newest first: choose the second and third orders.
    w->DBGridEh2->selectionModel()->clearSelection();
    w->DBGridEh2->selectionModel()->select(w->DBGridEh2->model()->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->DBGridEh2->selectionModel()->select(w->DBGridEh2->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString text = apptest::PreviewTextOf(order->act_dynamicPrint);
    // Finds an order's bill code by its line quantity.
    auto code = [this](const char *quantity) {
        return queryAccountSet(QStringLiteral("select a.BILLCODE from SAL_ORDER a join SAL_ORDERDETAIL b on "
                                              "b.BILLID=a.BILLID where b.QUANTITY=?"),
                               {dec(quantity)})
            .toString();
    };
    EXPECT_TRUE(text.contains(code("4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(code("5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(code("6"))) << text.toStdString();
    // Grouped by customer: O'Neil's order before 客户甲's, though it is newer.
    EXPECT_LT(text.indexOf(QStringLiteral("O'Neil")), text.indexOf(QStringLiteral("客户甲")));
}
