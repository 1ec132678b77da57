/*
 * Drives the other-receipt bill window through the BillFixture helpers. Each test opens the window
 * by class name, fills a bill with enterBill, triggers the window's actions, and then checks both
 * the window's master and detail datasets and the account-set tables read with SQL. Every expected
 * dialog is queued on `dialogs` before the action that raises it, so each expectMessage must come
 * before its trigger. Stock effects are read back through stock(). A second db::Attachment stands
 * in for another workstation.
 */
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>

#include "BillFixture.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/support/PreviewText.h"
#include "platform/db/Attachment.h"
#include "platform/db/Transaction.h"
#include "app/core/bases/BillFindPanel.h"
#include "platform/ui/DialogService.h"

using Button = ui::DialogService::Button;

// The counters cover whole tables, so assertions such as billCount() == 1 hold only while each
// test starts with no bills of this kind in the account set.
class DepotOtherInTest : public billtest::BillFixture
{
protected:
    int billCount() { return queryAccountSet(QStringLiteral("select count(*) from DEPOT_OTHERIN")).toInt(); }
    int lineCount() { return queryAccountSet(QStringLiteral("select count(*) from DEPOT_OTHERINDETAIL")).toInt(); }
};

// Each enterBill line reads {goods, quantity, price}: here goods 1 × 2 at 1.50, goods 2 × 3 at 2,
// and goods 1 × 4 at 0.25.
TEST_F(DepotOtherInTest, ANewBillTakesKeyNumberMakerShopAndTodayAndSavesWithItsLinesAsOne)
{
    auto w = open("Tfrm_DepotOtherIn");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("其他入库"));
    enterBill(*w, 1, {{1, 2, QStringLiteral("1.50")}, {2, 3, QStringLiteral("2")}, {1, 4, QStringLiteral("0.25")}});
    // Entering the bill leaves the page control on TabSheet2, the page holding the lines.
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet2);
    // Key, code, maker and date are already filled in before any save, so they are set when the
    // bill is created rather than when it is written.
    EXPECT_GT(w->qryMaster->value(u"BILLID").toInt(), 0);
    EXPECT_FALSE(w->qryMaster->value(u"billcode").toString().isEmpty());
    EXPECT_EQ(w->qryMaster->value(u"opid").toInt(), 1);
    EXPECT_EQ(w->qryMaster->value(u"BILLDATE").toDate(), QDate::currentDate());
    // A line's goods bring its code, units and a starting quantity.
    w->qryDetail->first();
    EXPECT_EQ(w->qryDetail->value(u"F_WARECODE").toString(), QStringLiteral("G01"));
    EXPECT_EQ(w->qryDetail->value(u"UNITNAME").toString(), QStringLiteral("个"));
    EXPECT_EQ(w->qryDetail->value(u"UNIT2NAME").toString(), QStringLiteral("公斤"));
    // The first line keeps its quantity 2 and its amount 2 × 1.50 = 3.
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), db::Decimal::fromString(u"2"));
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), db::Decimal::fromString(u"3"));

    w->act_Save->trigger();
    // One save returns the window to browsing and writes the header and all three lines together.
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    EXPECT_EQ(billCount(), 1);
    EXPECT_EQ(lineCount(), 3);
    // The header total is 2 × 1.50 + 3 × 2 + 4 × 0.25 = 3 + 6 + 1 = 10.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AMOUNT from DEPOT_OTHERIN")).toDecimal(), db::Decimal::fromString(u"10"));
    // Firebird's list() over the ordered subquery shows the lines numbered 1 to 3 in entry order,
    // each with store 1.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(ITEMNO || ':' || STOREID, ',') from "
                                             "(select ITEMNO, STOREID from DEPOT_OTHERINDETAIL order by ITEMNO)"))
                  .toString(),
              QStringLiteral("1:1,2:1,3:1"));
    // The mark label switches to the saved text.
    EXPECT_EQ(w->lbMark->text(), QStringLiteral("已保存"));
}

TEST_F(DepotOtherInTest, ASaveTheDatabaseRefusesWritesNothingAndLeavesTheBillBeingEdited)
{
    auto w = open("Tfrm_DepotOtherIn");
    enterBill(*w, 1, {{1, 2, QStringLiteral("1")}, {2, 3, QStringLiteral("1")}});
    // A goods nobody has: the line's reference is refused.
    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 999);
    w->qryDetail->setValue(u"MODQTY", 1);
    // No text is given because the message comes from the database.
    dialogs.expectMessage(Button::Ok);
    w->act_Save->trigger();
    // Neither the header nor the two valid lines are written, so the whole save is rolled back as
    // a unit.
    EXPECT_EQ(billCount(), 0);
    EXPECT_EQ(lineCount(), 0);
    // The window stays in editing with all three lines, so the operator can correct the bill and
    // save again.
    EXPECT_NE(w->EditState, Tfrm_baseDanJu::esBrowse);
    EXPECT_EQ(w->qryDetail->rowCount(), 3);

    // Corrected, it saves whole.
    w->qryDetail->last();
    w->qryDetail->edit();
    w->qryDetail->setValue(u"GOODSID", 2);
    w->qryDetail->post();
    w->act_Save->trigger();
    EXPECT_EQ(billCount(), 1);
    EXPECT_EQ(lineCount(), 3);
}

TEST_F(DepotOtherInTest, ApprovingPostsTheStockAndUnapprovingTakesItBack)
{
    auto w = open("Tfrm_DepotOtherIn");
    // Two lines of goods 1, with 2 and 3 units, so approval should post 5 to stock.
    enterBill(*w, 1, {{1, 2, QStringLiteral("1")}, {1, 3, QStringLiteral("1")}});
    w->act_Save->trigger();
    w->act_check->trigger();
    // Approval sets BILLSTATE 1 and records operator 1 as the checker.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLSTATE from DEPOT_OTHERIN")).toInt(), 1);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select CHECKORID from DEPOT_OTHERIN")).toInt(), 1);
    EXPECT_EQ(stock(1), db::Decimal::fromString(u"5"));
    EXPECT_EQ(w->lbMark->text(), QStringLiteral("已审核"));

    // Approve, edit and delete are each refused on an approved bill. Each message is queued just
    // before the action it answers.
    dialogs.expectMessage(Button::Ok, QStringLiteral("此单据已经核准,不能再进行核准！"));
    w->act_check->trigger();
    dialogs.expectMessage(Button::Ok, QStringLiteral("此单据已经审核不能修改！"));
    w->act_Edit->trigger();
    dialogs.expectMessage(Button::Ok, QStringLiteral("此单据已经审核不能删除！"));
    w->act_delete->trigger();

    // Unapproving resets the state, clears the checker and takes the 5 units back out of stock.
    w->act_unCheck->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLSTATE from DEPOT_OTHERIN")).toInt(), 0);
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select CHECKORID from DEPOT_OTHERIN")).isNull());
    EXPECT_EQ(stock(1), db::Decimal());
    // A second unapprove on a bill that is only saved is refused.
    dialogs.expectMessage(Button::Ok, QStringLiteral("此单据是保存状态不能进行反核准！"));
    w->act_unCheck->trigger();
    // Exactly one unapprove log row exists, so the refused second attempt writes no log.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION='反核准'")).toInt(), 1);
}

TEST_F(DepotOtherInTest, ASaveAfterAnotherWorkstationApprovedIsRefusedAndOverwritesNothing)
{
    auto w = open("Tfrm_DepotOtherIn");
    enterBill(*w, 1, {{1, 2, QStringLiteral("1")}});
    w->act_Save->trigger();
    w->act_Edit->trigger();
    w->qryMaster->setValue(u"REMARK", QStringLiteral("本机"));
    // The approval is made directly in the table, behind the window, while the window holds an
    // unsaved remark.
    execAccountSet(QStringLiteral("update DEPOT_OTHERIN set BILLSTATE=1, CHECKORID=7"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("该单据已经被另一个用户核准，不能保存。"), QStringLiteral("操作提示"));
    // The save is refused with a fixed message and title.
    w->act_Save->trigger();
    // The other checker's 7 survives and the local remark is not written.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select CHECKORID from DEPOT_OTHERIN")).toInt(), 7);
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select REMARK from DEPOT_OTHERIN")).isNull());
    // The window drops its edit, returns to browsing and shows the approved mark.
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    EXPECT_EQ(w->lbMark->text(), QStringLiteral("已审核"));
    // Stock is 2, the quantity of the single line, as the direct update left it.
    EXPECT_EQ(stock(1), db::Decimal::fromString(u"2"));
}

TEST_F(DepotOtherInTest, ABillIdOlderThanTheListedBillsOpensThatBill)
{
    // With StartNum set to 1, the list shows only the newest bill, RK2.
    appContext().logInfo().StartNum = QStringLiteral("1");
    for (int id : {1, 2}) {
        execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLSTATE, STOREID, OPID) values (?, ?, 0, 1, 1)"),
                       {id, QStringLiteral("RK%1").arg(id)});
    }
    auto list = open("Tfrm_DepotOtherIn");
    EXPECT_EQ(list->qryMaster->rowCount(), 1);
    EXPECT_EQ(list->qryMaster->value(u"billcode").toString(), QStringLiteral("RK2"));
    // Opening with bill id 1 still finds RK1, even though the plain list leaves it out.
    auto one = open("Tfrm_DepotOtherIn", 1);
    ASSERT_EQ(one->qryMaster->rowCount(), 1);
    EXPECT_EQ(one->qryMaster->value(u"billcode").toString(), QStringLiteral("RK1"));
    // Refreshing drops the id filter and goes back to the plain list.
    one->act_ref->trigger();
    EXPECT_EQ(one->qryMaster->value(u"billcode").toString(), QStringLiteral("RK2"));
}

TEST_F(DepotOtherInTest, TheMenuEntryOpensTheWindowAndABillIdFiltersTheOpenOne)
{
    execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLSTATE, STOREID, OPID) values (1, 'RK1', 0, 1, 1)"));
    execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLSTATE, STOREID, OPID) values (2, 'RK2', 0, 1, 1)"));
    // Opened from the menu with id 0, the window lists both bills.
    QWidget *w = mainWindow->OpenMDIChild(QStringLiteral("Tfrm_DepotOtherIn"), nullptr, 0, QStringLiteral("其他入库"));
    auto *bill = dynamic_cast<Tfrm_MasterDetail2 *>(w);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->qryMaster->rowCount(), 2);
    // A second call with id 1 returns the same window instead of a new one, and filters it to RK1.
    EXPECT_EQ(mainWindow->OpenMDIChild(QStringLiteral("Tfrm_DepotOtherIn"), nullptr, 1, QStringLiteral("其他入库")), w);
    ASSERT_EQ(bill->qryMaster->rowCount(), 1);
    EXPECT_EQ(bill->qryMaster->value(u"billcode").toString(), QStringLiteral("RK1"));
    w->close();
}

TEST_F(DepotOtherInTest, FindingByGoodsNameListsOnlyTheReceiptsHoldingSuchGoods)
{
    auto w = open("Tfrm_DepotOtherIn");
    // Two saved bills, one holding goods 1 and the other goods 2. Only goods 1's name contains the
    // typed text.
    enterBill(*w, 1, {{1, 1, QStringLiteral("1")}});
    w->act_Save->trigger();
    enterBill(*w, 1, {{2, 1, QStringLiteral("1")}});
    w->act_Save->trigger();
    ASSERT_TRUE(w->FindPanel);
    auto *name = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("品名")));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("螺"));
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 1);
    // The one bill found is the one whose line holds goods 1.
    EXPECT_EQ(w->qryMaster->value(u"BILLID").toInt(),
              queryAccountSet(QStringLiteral("select BILLID from DEPOT_OTHERINDETAIL where GOODSID=1")).toInt());
    // What is typed is matched as typed: a quote or a wildcard finds nothing.
    for (const char16_t *typed : {u"螺'", u"%"}) {
        name->setText(QString::fromUtf16(typed));
        w->act_find->trigger();
        EXPECT_EQ(w->qryMaster->rowCount(), 0);
    }
}

// Two workstations on one bill: while the other's change is uncommitted the
// save is refused with the database's message and nothing is written, the
// bill stays as the operator left it; once the other has committed, the
// same save goes through.
TEST_F(DepotOtherInTest, ASaveWhileAnotherWorkstationHoldsTheBillWritesNothingAndCanBeRepeated)
{
    auto w = open("Tfrm_DepotOtherIn");
    enterBill(*w, 1, {{1, 2, QStringLiteral("1")}});
    w->act_Save->trigger();
    // Both the header remark and the first line's quantity, from 2 to 5, are changed locally
    // before the other workstation acts.
    w->act_Edit->trigger();
    w->qryMaster->setValue(u"REMARK", QStringLiteral("本机"));
    w->qryDetail->first();
    w->qryDetail->edit();
    w->qryDetail->setValue(u"MODQTY", 5);
    w->qryDetail->post();

    db::Attachment other;
    other.open(dataModule->dbDemo().connectionString(), dataModule->credentials());
    // The second connection's transaction stays open, so its update still locks the header row
    // when the window saves.
    db::Transaction tr(other);
    tr.execute(QStringLiteral("update DEPOT_OTHERIN set REMARK='另一台'"));
    // The refusal text comes from the database, so only the button is fixed.
    dialogs.expectMessage(Button::Ok);
    w->act_Save->trigger();
    // After the refusal the window is still editing and keeps the local remark. The stored line
    // quantity is still 2, so the header and line writes failed together.
    EXPECT_NE(w->EditState, Tfrm_baseDanJu::esBrowse);
    EXPECT_EQ(w->qryMaster->value(u"REMARK").toString(), QStringLiteral("本机"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select QUANTITY from DEPOT_OTHERINDETAIL")).toDecimal(),
              db::Decimal::fromString(u"2"));

    // Once the other workstation commits, the same unchanged save writes the local remark over
    // theirs, along with quantity 5.
    tr.commit();
    w->act_Save->trigger();
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select REMARK from DEPOT_OTHERIN")).toString(), QStringLiteral("本机"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select QUANTITY from DEPOT_OTHERINDETAIL")).toDecimal(),
              db::Decimal::fromString(u"5"));
}

// The preview prints the current bill through the window's default layout:
// its header once, its lines and their totals.
TEST_F(DepotOtherInTest, ThePreviewShowsTheCurrentBillWithItsLinesAndTotals)
{
    auto w = open("Tfrm_DepotOtherIn");
    enterBill(*w, 1, {{1, 2, QStringLiteral("1.50")}, {2, 3, QStringLiteral("2")}});
    w->act_Save->trigger();
    const QString code = w->qryMaster->value(u"billcode").toString();
    // PreviewText renders the window's print preview as plain text.
    const QString page = apptest::PreviewText(*w);
    // The bill code appears exactly once, showing the header is printed only once.
    EXPECT_EQ(page.count(code), 1) << page.toStdString();
    // The text must show the warehouse, both goods' names, the line amounts 1.50 × 2 = 3.00 and 2
    // × 3 = 6.00, and their total 9.00.
    for (const char *s : {"主仓", "螺丝", "垫圈", "3.00", "6.00", "9.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
}
