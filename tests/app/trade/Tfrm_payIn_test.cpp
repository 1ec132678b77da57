/*
 * Tests of the receipt window opened as "Tfrm_payIn", built on MoneyBillFixture. Each test drives
 * the window's actions (add, add detail, save, find, approve) and checks its master and detail
 * data sets or the PAY_IN and PAY_INDETAIL tables it writes. The open-bill picker,
 * Tfrm_payinselect, is modal, so its handler is registered with testsupport::onModal before the
 * action that shows it. Expected message boxes are queued on dialogs before the action that raises
 * them. Source bills come from sourceBill, which returns the new bill's id for later checks
 * through referAmt.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>

#include "MoneyBillFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/support/PreviewText.h"
#include "app/trade/PayBill.h"
#include "app/trade/Tfrm_payinselect.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;

class PayInTest : public billtest::MoneyBillFixture
{
protected:
    // The fixture's open returns the window under a base pointer; the dynamic_cast gives an empty
    // pointer when the window is not a PayBill, which the callers' ASSERT_TRUE(w) catches.
    std::unique_ptr<PayBill> openReceipt()
    {
        auto w = open("Tfrm_payIn");
        return std::unique_ptr<PayBill>(dynamic_cast<PayBill *>(w.release()));
    }
    // Reads one column from PAY_IN as a single value, so it is meant for tests that leave one
    // receipt in that table; the column name is pasted into the statement text, so only literal
    // names belong here.
    db::Value master(const char *column)
    {
        return queryAccountSet(QStringLiteral("select %1 from PAY_IN").arg(QString::fromLatin1(column)));
    }
};

TEST_F(PayInTest, ANewReceiptIsAgainstBillsForTheDefaultCustomerAndModeWithItsTotalClosed)
{
    auto w = openReceipt();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("应收款单"));
    w->act_add->trigger();
    // A new receipt starts as kind 2 for trader 5, paid by mode 1; for this kind the total comes
    // from the lines, so the total box is read-only and the add-detail action is shown.
    EXPECT_EQ(w->qryMaster->value(u"BILLKIND").toInt(), 2);
    EXPECT_EQ(w->qryMaster->value(u"TRADERID").toInt(), 5);
    EXPECT_EQ(w->qryMaster->value(u"PAYMETHODID").toInt(), 1);
    EXPECT_TRUE(w->edtTotal->isReadOnly());
    EXPECT_TRUE(w->act_addDetail->isVisible());
    // Kind 1, the advance of the next test, flips both: the total is typed and there are no lines
    // to add.
    w->qryMaster->setValue(u"BILLKIND", 1);
    EXPECT_FALSE(w->edtTotal->isReadOnly());
    EXPECT_FALSE(w->act_addDetail->isVisible());
}

// The keyboard road: Enter in the payment mode opens the open-bill picker,
// then the employee box has the focus; Enter there goes to the remark.
TEST_F(PayInTest, EnterInThePaymentModeAddsLinesThenGoesToTheEmployee)
{
    auto w = openReceipt();
    w->show();
    w->act_add->trigger();
    w->activateWindow();
    // Focus is set and events are processed before the key is sent, so the Return reaches a box
    // that really has the focus; sendEvent delivers it at once.
    const auto enterIn = [](QWidget *box) {
        box->activateWindow();
        box->setFocus();
        QApplication::processEvents();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &key);
    };
    bool picked = false;
    // The handler closes the picker without adding any line; picked only proves that Enter in the
    // mode box opened it.
    testsupport::onModal<Tfrm_payinselect>([&picked](Tfrm_payinselect *picker) {
        picked = true;
        picker->btnExit->click();
    });
    enterIn(w->lookupBox(u"PAYMETHODID"));
    EXPECT_TRUE(picked);
    // Lets the focus move on after the modal picker has closed, before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(w->focusWidget(), w->DBLookupComboboxEh2);
    enterIn(w->DBLookupComboboxEh2);
    EXPECT_EQ(w->focusWidget(), w->DBEditEh1);
}

// An advance keeps its typed total; the account is the chosen mode's, and
// none without a mode.
TEST_F(PayInTest, AnAdvanceWithoutLinesSavesItsTypedTotalAndTheModesAccount)
{
    auto w = openReceipt();
    // The same window saves twice, with and without a mode; PAY_IN is emptied first so master()
    // reads this round's row only.
    for (const bool withMode : {true, false}) {
        SCOPED_TRACE(withMode);
        execAccountSet(QStringLiteral("delete from PAY_IN"));
        w->act_add->trigger();
        w->qryMaster->setValue(u"BILLKIND", 1);
        w->qryMaster->setValue(u"AMOUNT", db::Decimal::fromString(u"500"));
        if (!withMode)
            w->qryMaster->setValue(u"PAYMETHODID", db::Value());
        w->act_Save->trigger();
        EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
        EXPECT_EQ(master("AMOUNT").toDecimal(), db::Decimal::fromString(u"500"));
        EXPECT_EQ(master("FACTAMT").toDecimal(), db::Decimal::fromString(u"500"));
        EXPECT_EQ(master("DISC").toDecimal(), db::Decimal::fromString(u"100"));
        EXPECT_EQ(master("REFERCOUNT").toInt(), 0);
        EXPECT_EQ(master("SFLAG").toInt(), 0);
        EXPECT_EQ(master("BILLKIND").toInt(), 1);
        EXPECT_EQ(master("ACCOUNTID").isNull(), !withMode);
        if (withMode)
            EXPECT_EQ(master("ACCOUNTID").toInt(), 1);
        // An advance writes no lines at all.
        EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from PAY_INDETAIL")).toInt(), 0);
    }
}

TEST_F(PayInTest, PickedOpenBillsAreSettledByTheirLinesWhenTheReceiptIsApproved)
{
    // A delivery of 100 with 30 already settled is open for 70; the purchase return of 30 has
    // nothing settled, so it is open for 30.
    const int delivery = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS1"), 5, QStringLiteral("100"),
                                    QStringLiteral("30"));
    const int back = sourceBill(QStringLiteral("PUR_BUY"), 2, QStringLiteral("TH1"), 5, QStringLiteral("30"));
    auto w = openReceipt();
    w->act_add->trigger();
    // An empty row list adds nothing; pick only returns the offered rows as "code label open
    // amount", sorted here since their order is not fixed.
    QStringList offered = pick<Tfrm_payinselect>(w->act_addDetail, {});
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("TH1 采购退货 30.0000"), QStringLiteral("XS1 销售出货 70.0000")}));

    // The delivery first (the button), then the return (Enter in the grid).
    testsupport::onModal<Tfrm_payinselect>([](Tfrm_payinselect *picker) {
        // Each code prefix narrows the picker to one row; the delivery is added with the button
        // and the return with Enter in the grid, so both routes are covered.
        for (const char16_t *code : {u"XS", u"TH"}) {
            picker->edtCode->setText(QString::fromUtf16(code));
            ASSERT_EQ(picker->lines()->rowCount(), 1);
            if (code[0] == u'X') {
                picker->btnAdd->click();
            } else {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(picker->DBGridEh1, &enter);
            }
        }
        picker->btnExit->click();
    });
    w->act_addDetail->trigger();
    // Lines keep the order they were picked in, delivery first.
    ASSERT_EQ(w->qryDetail->rowCount(), 2);
    w->qryDetail->first();
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLID").toInt(), delivery);
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), 14);
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), db::Decimal::fromString(u"70"));
    EXPECT_EQ(w->qryDetail->value(u"SHOULDPAYAMT").toDecimal(), db::Decimal::fromString(u"70"));
    EXPECT_EQ(w->qryDetail->value(u"BILLTYPE").toString(), QStringLiteral("销售出货"));
    w->act_Save->trigger();
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    // The receipt total is the sum of the lines: 70 for the delivery plus 30 for the return gives
    // 100.
    EXPECT_EQ(master("AMOUNT").toDecimal(), db::Decimal::fromString(u"100"));
    // ITEMNO follows the pick order: 1 for the delivery, 2 for the return.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(ITEMNO || ':' || REFERBILLID, ',') from (select ITEMNO, "
                                             "REFERBILLID from PAY_INDETAIL order by ITEMNO)"))
                  .toString(),
              QStringLiteral("1:%1,2:%2").arg(delivery).arg(back));

    // Read again, the lines come grouped by their type's label.
    auto again = openReceipt();
    ASSERT_EQ(again->qryDetail->rowCount(), 2);
    again->qryDetail->first();
    EXPECT_EQ(again->qryDetail->value(u"BILLTYPE").toString(), QStringLiteral("采购退货"));
    EXPECT_EQ(again->qryDetail->value(u"ITEMNO").toInt(), 2);
    again->qryDetail->last();
    EXPECT_EQ(again->qryDetail->value(u"BILLCODE").toString(), QStringLiteral("XS1"));
    EXPECT_EQ(again->qryDetail->value(u"SHOULDPAYAMT").toDecimal(), db::Decimal::fromString(u"70"));

    // Approval sets BILLSTATE to 1 and adds each line's amount to its source bill's settled
    // amount: the delivery goes from 30 to 100, the return from 0 to 30.
    w->act_check->trigger();
    EXPECT_EQ(master("BILLSTATE").toInt(), 1);
    // The print preview, as text, must name the title, the customer, both source codes and the
    // total.
    const QString page = apptest::PreviewText(*w);
    for (const char16_t *shown : {u"应收款单", u"宏达", u"XS1", u"TH1", u"100.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(shown))) << page.toStdString();
    EXPECT_EQ(referAmt(QStringLiteral("SAL_SELL"), delivery), db::Decimal::fromString(u"100"));
    EXPECT_EQ(referAmt(QStringLiteral("PUR_BUY"), back), db::Decimal::fromString(u"30"));
    // Approved, a line still shows what was open before the receipt.
    again = openReceipt();
    again->qryDetail->last();
    EXPECT_EQ(again->qryDetail->value(u"REFERAMT").toDecimal(), db::Decimal::fromString(u"100"));
    EXPECT_EQ(again->qryDetail->value(u"SHOULDPAYAMT").toDecimal(), db::Decimal::fromString(u"70"));
    w->act_add->trigger();
    // Both bills are now exactly settled, so a new receipt is offered nothing.
    EXPECT_TRUE(pick(w->act_addDetail).isEmpty());
}

// Open: approved, of a receivable kind, of this customer, and at least
// 0.0001 away from settled either way.
TEST_F(PayInTest, ThePickerOffersTheCustomersOpenReceivablesOnly)
{
    // Settled 120 of 100 is open for -20 and is offered; an over-settled bill counts as open too.
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("A-over"), 5, QStringLiteral("100"), QStringLiteral("120"));
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("B-settled"), 5, QStringLiteral("50"), QStringLiteral("50"));
    // 9.9999 of 10 leaves 0.0001, the smallest gap still offered; B, settled exactly, is not.
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("C-tiny"), 5, QStringLiteral("10"), QStringLiteral("9.9999"));
    // The trailing 0 makes the bill unapproved, so it is left out.
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("D-saved"), 5, QStringLiteral("10"), QStringLiteral("0"), 0);
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("E-other"), 7, QStringLiteral("10"));
    sourceBill(QStringLiteral("SAL_SELL"), 2, QStringLiteral("F-return"), 5, QStringLiteral("10"));
    sourceBill(QStringLiteral("REC_OUT"), 1, QStringLiteral("G-recout"), 5, QStringLiteral("11"));
    sourceBill(QStringLiteral("SEN_IN"), 2, QStringLiteral("H-senback"), 5, QStringLiteral("12"));
    sourceBill(QStringLiteral("SEN_IN"), 1, QStringLiteral("I-senin"), 5, QStringLiteral("13"));
    auto w = openReceipt();
    w->act_add->trigger();
    QStringList offered = pick(w->act_addDetail);
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("A-over 销售出货 -20.0000"), QStringLiteral("C-tiny 销售出货 0.0001"),
                                    QStringLiteral("G-recout 来料加工出货 11.0000"),
                                    QStringLiteral("H-senback 外发退货 12.0000")}));
}

// The window keeps its picker: opened again for another customer it shows
// that customer's bills only, unfiltered, unsorted, the first one focused.
TEST_F(PayInTest, ThePickerOpenedAgainStartsAfreshForTheNewCustomer)
{
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS1"), 5, QStringLiteral("10"));
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS2"), 7, QStringLiteral("20"));
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS3"), 7, QStringLiteral("30"));
    auto w = openReceipt();
    w->act_add->trigger();
    Tfrm_payinselect *first = nullptr;
    testsupport::onModal<Tfrm_payinselect>([&first](Tfrm_payinselect *picker) {
        first = picker;
        // Sorting and filtering the first time lets the second opening prove that both were reset.
        picker->DBGridEh1->sortByField(QStringLiteral("BILLCODE"), Qt::DescendingOrder);
        picker->edtCode->setText(QStringLiteral("XS1"));
        EXPECT_EQ(picker->lines()->rowCount(), 1);
        picker->btnExit->click();
    });
    w->act_addDetail->trigger();
    ASSERT_TRUE(first);

    // Changing the customer to 7 before the same window opens its picker again.
    w->qryMaster->setValue(u"TRADERID", 7);
    QString firstShown;
    testsupport::onModal<Tfrm_payinselect>([first, &firstShown](Tfrm_payinselect *picker) {
        // The same picker object comes back, so any reset has to happen when it is opened again.
        EXPECT_EQ(picker, first);
        EXPECT_TRUE(picker->edtCode->text().isEmpty());
        QStringList shown;
        for (int row = 0; row < picker->DBGridEh1->model()->rowCount(); ++row)
            shown << picker->DBGridEh1->model()->index(row, picker->DBGridEh1->findColumn(QStringLiteral("BILLCODE"))).data().toString();
        // In the database's order, which the statement leaves open.
        EXPECT_EQ(picker->DBGridEh1->proxy()->sortColumn(), -1);
        // Kept before the sort below, since btnAdd adds the row that is shown first.
        firstShown = shown.value(0);
        shown.sort();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("XS2"), QStringLiteral("XS3")}));
        picker->btnAdd->click();
        picker->btnExit->click();
    });
    w->act_addDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    EXPECT_EQ(w->qryDetail->value(u"BILLCODE").toString(), firstShown);
}

TEST_F(PayInTest, ASaveWithoutKindAndAPickWithoutCustomerAreRefused)
{
    auto w = openReceipt();
    w->act_add->trigger();
    // With the kind cleared the save shows the message, writes no row and leaves the window
    // editing.
    w->qryMaster->setValue(u"BILLKIND", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("收款类型:不能为空"));
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from PAY_IN")).toInt(), 0);
    EXPECT_NE(w->EditState, Tfrm_baseDanJu::esBrowse);

    // Without a customer the add-detail action shows the message instead of opening the picker.
    w->qryMaster->setValue(u"TRADERID", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择收款客户！"));
    w->act_addDetail->trigger();
}

// Each filled box narrows the list; values are bound, amounts exact.
TEST_F(PayInTest, TheFindNarrowsByCustomerKindSourceCodesAndExactAmounts)
{
    // SK1 (kind 2, 10.10) settles XS01, SK2 (kind 2, 10.20) settles XS02 and SK3 (kind 1, 10.15)
    // has no source line; each case's expected codes follow from these values.
    const int a = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS01"), 5, QStringLiteral("100"));
    const int b = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS02"), 5, QStringLiteral("100"));
    auto receipt = [&](const char *code, int kind, const char *amount, int source) {
        execAccountSet(QStringLiteral("insert into PAY_IN (BILLID, BILLCODE, BILLKIND, BILLSTATE, TRADERID, AMOUNT, OPID) "
                                      "values (gen_id(GEN_PAY_RECEIPT, 1) + 1000, ?, ?, 0, 5, ?, 1)"),
                       {QString::fromLatin1(code), kind, db::Decimal::fromString(QString::fromLatin1(amount))});
        if (source)
            execAccountSet(QStringLiteral("insert into PAY_INDETAIL (BILLID, ITEMNO, REFERBILLTYPE, REFERBILLID, AMOUNT) "
                                          "select BILLID, 1, 14, ?, AMOUNT from PAY_IN where BILLCODE=?"),
                           {source, QString::fromLatin1(code)});
    };
    receipt("SK1", 2, "10.10", a);
    receipt("SK2", 2, "10.20", b);
    receipt("SK3", 1, "10.15", 0);
    auto w = openReceipt();
    ASSERT_TRUE(w->FindPanel);
    QList<QLineEdit *> to;
    // The find panel has two boxes named "至", the upper ends of the code and amount ranges, taken
    // in the order findChildren returns them.
    for (QLineEdit *e : w->FindPanel->findChildren<QLineEdit *>(QStringLiteral("至")))
        to << e;
    ASSERT_EQ(to.size(), 2); // codes, amounts
    auto *codeFrom = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("销售单号")));
    auto *amountFrom = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("收款额：")));
    auto *kind = qobject_cast<QComboBox *>(w->FindPanel->box(QStringLiteral("收款类型:")));
    ASSERT_TRUE(codeFrom && amountFrom && kind);
    struct Case
    {
        const char *codeFrom, *codeTo, *amountFrom, *amountTo;
        int kind;
        const char *found;
    };
    // Both bounds are inclusive: 10.10 to 10.15 finds SK1 and SK3; 10.11 alone drops SK1's 10.10,
    // so amounts are compared exactly; kind index 0 leaves the kind open; a code bound drops SK3,
    // which has no source; the quote in "XS01'" is compared as plain text, which lies between XS01
    // and XS02.
    const Case cases[] = {
        {"", "", "10.10", "10.15", 0, "SK3,SK1"},
        {"", "", "10.11", "", 0, "SK3,SK2"},
        {"", "", "", "", 1, "SK3"},
        {"XS02", "", "", "", 0, "SK2"},
        {"XS01", "XS01", "", "", 0, "SK1"},
        {"", "XS01'", "", "", 0, "SK1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.found);
        codeFrom->setText(QString::fromLatin1(c.codeFrom));
        to[0]->setText(QString::fromLatin1(c.codeTo));
        amountFrom->setText(QString::fromLatin1(c.amountFrom));
        to[1]->setText(QString::fromLatin1(c.amountTo));
        // Index 0 of the kind box means any kind, as every case with 0 finds both kinds.
        kind->setCurrentIndex(c.kind);
        w->act_find->trigger();
        QStringList found;
        for (int row = 0; row < w->qryMaster->rowCount(); ++row)
            found << w->qryMaster->value(row, w->qryMaster->fieldIndex(u"BILLCODE")).toString();
        EXPECT_EQ(found.join(u','), QString::fromLatin1(c.found));
    }
    // An amount that is no number stops the find with a message.
    amountFrom->setText(QStringLiteral("10,5"));
    dialogs.expectMessage(Button::Ok);
    w->act_find->trigger();
}
