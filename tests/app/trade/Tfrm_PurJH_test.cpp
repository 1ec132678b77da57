/*
 * Drives the Tfrm_PurJH window through its actions and checks the rows it leaves in PUR_BUY and
 * PUR_BUYDETAIL. Each test opens a fresh window with open(), fills the header and lines through
 * the fixture, then triggers act_add, act_Save, act_Cancel or act_findDetail. A message that a
 * step must show is queued with dialogs.expectMessage, and a modal picker is scripted with
 * onModal. Both are set up before the action that raises them, so they are in place when that
 * action runs.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "TradeFixture.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "platform/ui/DateBox.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class PurJHTest : public billtest::TradeFixture
{
protected:
    // A new goods received from the supplier with mode (0: none) and lines
    // of (weight, per weight, loose, price); not saved.
    static void enter(Tfrm_MasterDetail2 &w, int payMode, const QList<billtest::Parts> &lines, const char *cash = nullptr)
    {
        // Trader 3 is the supplier of every bill entered through this helper.
        enterTrade(w, 3, payMode, lines, cash);
    }
    db::Value buy(const char *column) { return master(QStringLiteral("PUR_BUY"), column); }
    // An approved purchase plan line of 5 of G001 at 3 for each supplier given.
    void planFor(int billId, const db::Value &supplier)
    {
        // The order goes in at BILLSTATE 0 and gets its line before the update to 1, so it is
        // approved only once it holds the line. BILLCODE is "CG" plus the id, e.g. CG50.
        execAccountSet(QStringLiteral("insert into PUR_ORDER (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID) "
                                      "values (?, ?, current_date, 1, 0, ?)"),
                       {billId, QStringLiteral("CG%1").arg(billId), supplier});
        // Quantity 5 at price 3 gives GOODSAMT 15.
        execAccountSet(QStringLiteral("insert into PUR_ORDERDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, GOODSAMT) "
                                      "values (?, 1, 1, 5, 3, 15)"),
                       {billId});
        execAccountSet(QStringLiteral("update PUR_ORDER set BILLSTATE=1 where BILLID=?"), {billId});
    }
};

TEST_F(PurJHTest, ANewBillIsPaidByMode11WhenAModeIsInUseAndWeightMakesTheQuantity)
{
    // Pay mode 3 is put in use, yet the new bill must still open with mode 11 and 30 term days.
    execAccountSet(QStringLiteral("insert into BAS_PAYMODE (PAYMETHODID, CODE, NAME, INUSED, CLOSED) values (3, '03', '支票', 1, 0)"));
    auto w = open("Tfrm_PurJH");
    ASSERT_TRUE(w);
    w->act_add->trigger();
    EXPECT_EQ(w->qryMaster->value(u"PAYMETHODID").toInt(), 11);
    EXPECT_EQ(w->qryMaster->value(u"TERMDAYS").toInt(), 30);
    // Cancelling asks for confirmation; Yes is queued so the cancel goes through before enter()
    // starts a fresh bill.
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
    w->act_Cancel->trigger();

    // Weight 2.5 times per weight 4 plus 1 loose gives quantity 11. At price 2 the amount is 22,
    // and with no cash given PAYAMT stays 0.
    enter(*w, 11, {{"2.5", "4", "1", "2"}});
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select QUANTITY from PUR_BUYDETAIL")).toDecimal(), dec("11"));
    EXPECT_EQ(buy("AMOUNT").toDecimal(), dec("22"));
    EXPECT_EQ(buy("PAYAMT").toDecimal(), dec("0"));
    EXPECT_EQ(buy("BILLKIND").toInt(), 1);
}

TEST_F(PurJHTest, PlansOfEverySupplierArePickableAndOrdersOnlyTheSuppliers)
{
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("1"));
    // Plan 50 belongs to supplier 3 and plan 51 to no supplier.
    planFor(50, 3);
    planFor(51, db::Value());
    auto w = open("Tfrm_PurJH");
    w->act_add->trigger();
    // With the supplier cleared, CompanyKind 1 offers the plans of both.
    w->qryMaster->setValue(u"TRADERID", db::Value());
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->lines()->rowCount(), 2);
        // The third box takes the quantity 4 and the fourth the price 2.5, as the line checked
        // below shows.
        picker->numberBoxes[2]->setText(QStringLiteral("4"));
        picker->numberBoxes[3]->setText(QStringLiteral("2.5"));
        picker->btnAdd->click();
        picker->btnExit->click();
    });
    // act_findDetail opens the picker that the handler above scripts.
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("4"));
    EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec("2.5"));
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), 2);

    // Under CompanyKind 2 a supplier is required first; after that only his plan 50 is offered.
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("2"));
    auto o = open("Tfrm_PurJH");
    o->act_add->trigger();
    o->qryMaster->setValue(u"TRADERID", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择厂商！"));
    o->act_findDetail->trigger();
    o->qryMaster->setValue(u"TRADERID", 3);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->lines()->rowCount(), 1);
        picker->btnExit->click();
    });
    o->act_findDetail->trigger();
}

// The header's date box emptied: the save is refused with "日期不能为空",
// the date box focused, nothing saved; with a date it saves.
TEST_F(PurJHTest, AnUndatedBillIsNotSaved)
{
    auto w = open("Tfrm_PurJH");
    ASSERT_TRUE(w);
    // Shown so that focus can move to the date box and be checked.
    w->show();
    enter(*w, 11, {{"0", "0", "2", "3"}});
    auto *date = qobject_cast<ui::DateBox *>(w->edtDate);
    ASSERT_TRUE(date);
    // Clearing the box empties BILLDATE in the master row at once.
    date->clear();
    EXPECT_TRUE(w->qryMaster->isNull(u"BILLDATE"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("日期不能为空"));
    w->act_Save->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(dialogs.shown().last().icon, ui::DialogService::Icon::Error);
    // Lets the pending focus change land before focusWidget is read.
    QApplication::processEvents();
    EXPECT_EQ(w->focusWidget(), w->edtDate);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from PUR_BUY")).toInt(), 0);

    // A valid date now lets the same bill save.
    date->setValue(QDate(2024, 5, 10));
    w->act_Save->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(buy("BILLDATE").toDate(), QDate(2024, 5, 10));
}
