/*
 * Tests of the settlement window Tfrm_paycheck, which has two detail sets: qryDetail behind
 * DBGridEh1 and qryDetail2 behind DBGridEh3, the second filled through MenuItem1Click. BILLKIND 1
 * to 6 decides the trader captions, whether the second grid is shown, whether the first grid is
 * read-only, whether the advance box is shown, and whose bills the Tfrm_paycheckSelect picker
 * offers. Saving checks the lines each kind needs and, with both grids, that their sums are equal;
 * approval then raises the source bills' settled amounts and changes the customer's SURAMT
 * balance. The enter and line helpers build a bill directly in the data sets, without the picker.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "MoneyBillFixture.h"
#include "app/trade/Tfrm_paycheck.h"
#include "app/trade/Tfrm_paycheckSelect.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogService.h"

using Button = ui::DialogService::Button;

class PayCheckTest : public billtest::MoneyBillFixture
{
protected:
    std::unique_ptr<Tfrm_paycheck> openCheck()
    {
        // Same cast as in the receipt tests: an empty pointer when the window is not a
        // Tfrm_paycheck.
        auto w = open("Tfrm_paycheck");
        return std::unique_ptr<Tfrm_paycheck>(dynamic_cast<Tfrm_paycheck *>(w.release()));
    }

    // A new settlement of the kind between the customer 5 and the supplier 6.
    void enter(Tfrm_paycheck &w, int kind)
    {
        w.act_add->trigger();
        w.qryMaster->setValue(u"BILLKIND", kind);
        w.qryMaster->setValue(u"TRADERID", 5);
        w.qryMaster->setValue(u"CTRADERID", 6);
    }

    // A line naming the bill with that amount, in the grid's data set.
    static void line(db::DataSet &lines, int type, int bill, const char *amount)
    {
        // A detail set that is not open yet is opened before the first append.
        if (!lines.isActive())
            lines.open();
        lines.append();
        lines.setValue(u"REFERBILLTYPE", type);
        lines.setValue(u"REFERBILLID", bill);
        lines.setValue(u"AMOUNT", db::Decimal::fromString(QString::fromLatin1(amount)));
        // Posting ends the row's editing, so the next line or save sees it as a whole row.
        lines.post();
    }

    QString savedLines()
    {
        // Lists the saved lines as ITEMNO:DETAILKIND:AMOUNT in item order, amounts with four
        // decimals, such as "1:0:300.0000".
        return queryAccountSet(QStringLiteral("select list(ITEMNO || ':' || DETAILKIND || ':' || AMOUNT, ',') from "
                                              "(select * from PAY_CHEKDETAIL order by ITEMNO)"))
            .toString();
    }

    int bills() { return queryAccountSet(QStringLiteral("select count(*) from PAY_CHEK")).toInt(); }
};

// Each kind as the window shows it: the captions, the second grid, whether
// the first grid's amounts may change, and whose bills of which set the
// first grid's picker offers.
TEST_F(PayCheckTest, TheKindDecidesCaptionsGridsAndWhoseBillsArePicked)
{
    // Customer 5 gets a balance of 88, which the advance box shows as "88.00".
    execAccountSet(QStringLiteral("update BAS_COMPANY set SURAMT=88 where TRADERID=5"));
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R5"), 5, QStringLiteral("10")); // receivable of 5
    sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("P5"), 5, QStringLiteral("11"));  // payable of 5
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R6"), 6, QStringLiteral("12")); // receivable of 6
    sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("P6"), 6, QStringLiteral("13"));  // payable of 6
    auto w = openCheck();
    ASSERT_TRUE(w);
    w->act_add->trigger();
    EXPECT_EQ(w->qryMaster->value(u"BILLKIND").toInt(), 1);
    EXPECT_EQ(w->traderCaption(false), QStringLiteral("预收客户"));
    EXPECT_EQ(w->traderCaption(true), QStringLiteral("应收客户"));
    EXPECT_FALSE(w->DBGridEh3->isVisibleTo(w.get()));
    w->qryMaster->setValue(u"TRADERID", 5);
    EXPECT_EQ(w->lbAdvance->text(), QStringLiteral("预收款:"));
    EXPECT_TRUE(w->edtAdvance->isVisibleTo(w.get()));
    EXPECT_EQ(w->edtAdvance->text(), QStringLiteral("88.00"));

    struct Case
    {
        int kind;
        const char16_t *first, *second;
        bool secondGrid, readOnly, advance;
        const char *offered;
    };
    // Kinds 1 and 2 offer bills of the second trader 6 (R6, P6); kinds 3 to 6 offer bills of
    // trader 5; kinds 3 and 4 lock the first grid's amounts, kinds 1 and 2 show the advance box,
    // kinds 5 and 6 the second grid.
    const Case cases[] = {
        {1, u"预收客户", u"应收客户", false, false, true, "R6"},
        {2, u"预付供应商", u"应付供应商", false, false, true, "P6"},
        {3, u"转出供应商", u"转入供应商", false, true, false, "P5"},
        {4, u"转出客户", u"转入客户", false, true, false, "R5"},
        {5, u"客户", u"供应商", true, false, false, "R5"},
        {6, u"供应商", u"客户", true, false, false, "P5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        w->qryMaster->setValue(u"BILLKIND", c.kind);
        // Set again after the kind, so that every case picks with 6 as the second trader.
        w->qryMaster->setValue(u"CTRADERID", 6);
        EXPECT_EQ(w->traderCaption(false), QString::fromUtf16(c.first));
        EXPECT_EQ(w->traderCaption(true), QString::fromUtf16(c.second));
        EXPECT_EQ(w->DBGridEh3->isVisibleTo(w.get()), c.secondGrid);
        EXPECT_EQ(w->DBGridEh1->isReadOnly(), c.readOnly);
        EXPECT_EQ(w->edtAdvance->isVisibleTo(w.get()), c.advance);
        QStringList codes;
        // Only each offer's code, the text before the first space, is compared.
        for (const QString &o : pick<Tfrm_paycheckSelect>(w->act_addDetail))
            codes << o.section(u' ', 0, 0);
        EXPECT_EQ(codes.join(u','), QString::fromLatin1(c.offered));
    }
    // Kinds 1 to 4 use no second grid: its "增加明细" does nothing.
    w->qryMaster->setValue(u"BILLKIND", 3);
    // MenuItem1Click is the second grid's add-detail; for kind 3 it adds no line.
    w->MenuItem1Click();
    EXPECT_EQ(w->qryDetail2->rowCount(), 0);
}

TEST_F(PayCheckTest, AddingLinesWithoutKindOrTraderIsRefused)
{
    auto w = openCheck();
    w->act_add->trigger();
    w->qryMaster->setValue(u"BILLKIND", db::Value());
    // The kind is checked before the traders.
    dialogs.expectMessage(Button::Ok, QStringLiteral("往来类型:不能为空"));
    w->act_addDetail->trigger();
    w->qryMaster->setValue(u"BILLKIND", 1);
    // With kind 1 the message uses that kind's second caption, 应收客户.
    dialogs.expectMessage(Button::Ok, QStringLiteral("应收客户不能为空"));
    w->act_addDetail->trigger();
}

// Receivables against payables: both grids picked, the sums compared
// exactly, the second grid numbered from 101 and saved with the bill.
TEST_F(PayCheckTest, ReceivablesAgainstPayablesSaveOnlyWhenTheGridsSumsAreEqual)
{
    const int r = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R5"), 5, QStringLiteral("300"));
    const int p = sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("P6"), 6, QStringLiteral("300"));
    auto w = openCheck();
    enter(*w, 5);
    // The first grid is filled for kind 5 from receivable R5 of trader 5.
    pick<Tfrm_paycheckSelect>(w->act_addDetail, {0});
    testsupport::onModal<Tfrm_paycheckSelect>([](Tfrm_paycheckSelect *picker) {
        // Opened from MenuItem1Click, the picker is flagged for the second grid and offers P6,
        // which btnAdd adds.
        EXPECT_TRUE(picker->ForSecondGrid);
        picker->btnAdd->click();
        picker->btnExit->click();
    });
    w->MenuItem1Click();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    ASSERT_EQ(w->qryDetail2->rowCount(), 1);
    EXPECT_EQ(w->qryDetail2->value(u"REFERBILLID").toInt(), p);
    EXPECT_EQ(w->qryDetail2->value(u"BCODE").toString(), QStringLiteral("P6"));

    // The grids' sums differ by 0.01, which is enough for the save to be refused with nothing
    // written and the bill still editing.
    setLineAmount(*w->qryDetail2, 0, "299.99");
    dialogs.expectMessage(Button::Ok, QStringLiteral("应付单据与应收单据核销金额不等不能保存！"));
    w->act_Save->trigger();
    EXPECT_EQ(bills(), 0);
    EXPECT_NE(w->EditState, Tfrm_baseDanJu::esBrowse);

    setLineAmount(*w->qryDetail2, 0, "300.00");
    w->act_Save->trigger();
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AMOUNT from PAY_CHEK")).toDecimal(), db::Decimal::fromString(u"300"));
    // First-grid lines have DETAILKIND 0 and items from 1; second-grid lines have DETAILKIND 1 and
    // items from 101.
    EXPECT_EQ(savedLines(), QStringLiteral("1:0:300.0000,101:1:300.0000"));
    w->act_check->trigger();
    // Approval settles both the receivable and the payable by 300.
    EXPECT_EQ(referAmt(QStringLiteral("SAL_SELL"), r), db::Decimal::fromString(u"300"));
    EXPECT_EQ(referAmt(QStringLiteral("PUR_BUY"), p), db::Decimal::fromString(u"300"));
}

TEST_F(PayCheckTest, SumsAreExactDecimals)
{
    auto w = openCheck();
    enter(*w, 5);
    // 0.10 plus 0.20 is not 0.30 in binary floating point, so this save only passes when the sums
    // are compared as decimals.
    line(*w->qryDetail, 14, 1, "0.10");
    line(*w->qryDetail, 14, 2, "0.20");
    line(*w->qryDetail2, 4, 3, "0.30");
    w->act_Save->trigger();
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(savedLines(), QStringLiteral("1:0:0.1000,2:0:0.2000,101:1:0.3000"));
}

TEST_F(PayCheckTest, ABillWithoutTheLinesItsKindNeedsIsRefused)
{
    auto w = openCheck();
    struct Case
    {
        int kind;
        bool first, second;
    };
    // Kind 6 with only first-grid lines and kind 5 with only second-grid lines are refused, as is
    // kind 1 with no line at all.
    for (const Case c : {Case{6, true, false}, Case{5, false, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.kind);
        enter(*w, c.kind);
        if (c.first)
            line(*w->qryDetail, 4, 1, "5");
        if (c.second)
            line(*w->qryDetail2, 14, 2, "5");
        dialogs.expectMessage(Button::Ok, QStringLiteral("明细数据不能为空！"));
        w->act_Save->trigger();
        EXPECT_EQ(bills(), 0);
        // Cancelling asks for confirmation, answered Yes, so the next round starts a fresh bill.
        dialogs.expectMessage(Button::Yes);
        w->act_Cancel->trigger();
    }
}

// A kind that shows no second grid keeps none: approving books the first
// grid only.
TEST_F(PayCheckTest, ChangedToAKindWithoutSecondGridTheBillKeepsNoSecondGridLines)
{
    const int r = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R6"), 6, QStringLiteral("100"));
    const int p = sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("P6"), 6, QStringLiteral("100"));
    execAccountSet(QStringLiteral("update BAS_COMPANY set SURAMT=100 where TRADERID=5"));
    auto w = openCheck();
    enter(*w, 5);
    line(*w->qryDetail, 14, r, "40");
    line(*w->qryDetail2, 4, p, "40");
    w->act_Save->trigger();
    ASSERT_EQ(savedLines(), QStringLiteral("1:0:40.0000,101:1:40.0000"));

    // Saved as kind 5 with both grids, then edited to kind 1, which hides the second grid.
    w->act_Edit->trigger();
    w->qryMaster->setValue(u"BILLKIND", 1);
    EXPECT_FALSE(w->DBGridEh3->isVisibleTo(w.get()));
    w->act_Save->trigger();
    // The save drops the second-grid line from the table and from qryDetail2.
    EXPECT_EQ(savedLines(), QStringLiteral("1:0:40.0000"));
    EXPECT_EQ(w->qryDetail2->rowCount(), 0);
    w->act_check->trigger();
    EXPECT_EQ(referAmt(QStringLiteral("SAL_SELL"), r), db::Decimal::fromString(u"40"));
    // Approval settles R6 by 40 and leaves P6's settled amount at zero, since no second-grid line
    // remains.
    EXPECT_EQ(referAmt(QStringLiteral("PUR_BUY"), p), db::Decimal());
}

TEST_F(PayCheckTest, ASaveAfterAnotherWorkstationApprovedWritesNoSecondGridLine)
{
    const int r = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R5"), 5, QStringLiteral("100"));
    const int p = sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("P6"), 6, QStringLiteral("100"));
    const int r2 = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R7"), 5, QStringLiteral("100"));
    const int p2 = sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("P8"), 6, QStringLiteral("100"));
    auto w = openCheck();
    enter(*w, 5);
    line(*w->qryDetail, 14, r, "10");
    line(*w->qryDetail2, 4, p, "10");
    w->act_Save->trigger();
    w->act_Edit->trigger();
    line(*w->qryDetail, 14, r2, "5");
    line(*w->qryDetail2, 4, p2, "5");
    // The bill is approved behind the window's back, as another workstation would.
    execAccountSet(QStringLiteral("update PAY_CHEK set BILLSTATE=1, CHECKORID=7"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("该单据已经被另一个用户核准，不能保存。"), QStringLiteral("操作提示"));
    w->act_Save->trigger();
    // The refusal writes nothing: the table still holds the two lines of the first save.
    EXPECT_EQ(savedLines(), QStringLiteral("1:0:10.0000,101:1:10.0000"));
    // The second-grid line added while editing is discarded, leaving qryDetail2 with its saved row
    // and no pending change.
    EXPECT_EQ(w->qryDetail2->rowCount(), 1);
    EXPECT_FALSE(w->qryDetail2->hasPendingUpdates());
}

// Shift+Ins and Shift+Del in the second grid are that grid's own "增加明细"
// and "删除明细": the grid takes the key before the window's entries of the
// first grid.
TEST_F(PayCheckTest, TheSecondGridsKeysActOnTheSecondGrid)
{
    auto w = openCheck();
    enter(*w, 5);
    line(*w->qryDetail, 14, 1, "8");
    line(*w->qryDetail2, 4, 2, "8");
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::ShiftModifier);
    // The event is created accepted, so it is ignored first; isAccepted then proves the grid
    // itself claimed Shift+Del.
    override.ignore();
    QApplication::sendEvent(w->DBGridEh3, &override);
    EXPECT_TRUE(override.isAccepted());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    QApplication::sendEvent(w->DBGridEh3, &press);
    // The press removes the second grid's line and leaves the first grid's line.
    EXPECT_EQ(w->qryDetail2->rowCount(), 0);
    EXPECT_EQ(w->qryDetail->rowCount(), 1);
    EXPECT_EQ(w->MenuItem1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
}

// The advance box shows the balance the approval left, and the one the
// unapproval gave back, without reopening the bill.
TEST_F(PayCheckTest, TheAdvanceBoxFollowsTheBalanceTheApprovalChanged)
{
    const int r = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R6"), 6, QStringLiteral("100"));
    execAccountSet(QStringLiteral("update BAS_COMPANY set SURAMT=100 where TRADERID=5"));
    auto w = openCheck();
    enter(*w, 1);
    // A kind 1 line of 8 against customer 5's balance of 100.
    line(*w->qryDetail, 14, r, "8");
    w->act_Save->trigger();
    EXPECT_EQ(w->edtAdvance->text(), QStringLiteral("100.00"));
    // Approval lowers the balance from 100 to 92, and the box follows without reopening the bill.
    w->act_check->trigger();
    ASSERT_EQ(queryAccountSet(QStringLiteral("select SURAMT from BAS_COMPANY where TRADERID=5")).toDecimal(),
              db::Decimal::fromString(u"92"));
    EXPECT_EQ(w->edtAdvance->text(), QStringLiteral("92.00"));
    // Unapproval gives the 8 back, and the box shows 100 again.
    w->act_unCheck->trigger();
    EXPECT_EQ(w->edtAdvance->text(), QStringLiteral("100.00"));
}
