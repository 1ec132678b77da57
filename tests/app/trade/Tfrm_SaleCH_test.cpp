/*
 * Drives the Tfrm_SaleCH delivery window and checks what it writes to SAL_SELL and SAL_SELLDETAIL.
 * The tests cover header defaults taken from rows in use, pay modes and their accounts, and
 * quantities made of packages and loose pieces. They also cover the stock and price checks on
 * approval, the guarded price override, the find panel, the preview, the trader finder and saving
 * from the keyboard. Options such as CompanyKind are set before open(), so each window opened
 * afterwards works under them. Expected messages, prompts and modal finders are queued before the
 * action that raises them.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "TradeFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/BillHeaderRules.h"
#include "app/core/finders/Tfrm_Fincompany.h"
#include "app/trade/Tfrm_SaleCH.h"
#include "app/support/PreviewText.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

class SaleCHTest : public billtest::TradeFixture
{
protected:
    // A new delivery for the customer with the payment mode (0: none) and
    // one line per parts; not saved.
    static void enter(Tfrm_MasterDetail2 &w, int trader, int payMode, const QList<billtest::Parts> &lines,
                      const char *cash = nullptr)
    {
        enterTrade(w, trader, payMode, lines, cash);
    }
    static QLineEdit *cashBox(Tfrm_MasterDetail2 &w)
    {
        // Null when the header's PAYAMT box is not a QLineEdit.
        return qobject_cast<QLineEdit *>(w.header().box(QStringLiteral("PAYAMT")));
    }
    db::Value sell(const char *column) { return master(QStringLiteral("SAL_SELL"), column); }
    db::Value line(const char *column, int item = 1)
    {
        // The column name is spliced into the SQL text, while the item number is bound as a
        // parameter.
        return queryAccountSet(QStringLiteral("select %1 from SAL_SELLDETAIL where ITEMNO=?").arg(QLatin1String(column)),
                               {item});
    }
};

TEST_F(SaleCHTest, ANewDeliveryStartsFromTheRowsInUseAndTheCustomerBringsHisDepartmentAndSalesman)
{
    {
        // Nothing in use: the header stays empty.
        auto w = open("Tfrm_SaleCH");
        ASSERT_TRUE(w);
        w->act_add->trigger();
        // Each of the five fields is checked on its own, and a failure names the field.
        for (const char16_t *f : {u"TRADERID", u"PAYMETHODID", u"STOREID", u"DEPARTMENTID", u"EMPID"})
            EXPECT_TRUE(w->qryMaster->isNull(f)) << QString::fromUtf16(f).toStdString();
        // TERMDAYS starts at 30 even with nothing in use.
        EXPECT_EQ(w->qryMaster->value(u"TERMDAYS").toInt(), 30);
    }
    // Customer 1, pay mode 7 and warehouse 1 are marked in use. The window holds them as its
    // defaults as soon as it opens, before act_add.
    execAccountSet(QStringLiteral("update BAS_COMPANY set INUSED=1 where TRADERID=1"));
    execAccountSet(QStringLiteral("update BAS_PAYMODE set INUSED=1 where PAYMETHODID=7"));
    execAccountSet(QStringLiteral("update BAS_DEPOT set INUSED=1 where STOREID=1"));
    auto w = open("Tfrm_SaleCH");
    EXPECT_EQ(w->DefaultTraderId, 1);
    EXPECT_EQ(w->DefaultPayModeId, 7);
    EXPECT_EQ(w->DefaultStoreId, 1);
    w->act_add->trigger();
    EXPECT_EQ(w->qryMaster->value(u"TRADERID").toInt(), 1);
    EXPECT_EQ(w->qryMaster->value(u"PAYMETHODID").toInt(), 7);
    EXPECT_EQ(w->qryMaster->value(u"STOREID").toInt(), 1);
    // Department 1 and salesman 1 come with customer 1.
    EXPECT_EQ(w->qryMaster->value(u"DEPARTMENTID").toInt(), 1);
    EXPECT_EQ(w->qryMaster->value(u"EMPID").toInt(), 1);

    // A customer without department or salesman leaves them as they were.
    w->qryMaster->setValue(u"TRADERID", 2);
    EXPECT_EQ(w->qryMaster->value(u"DEPARTMENTID").toInt(), 1);
    EXPECT_EQ(w->qryMaster->value(u"EMPID").toInt(), 1);
}

TEST_F(SaleCHTest, TheBillKeepsTheAccountOfItsModeAndNoneWithoutAMode)
{
    auto w = open("Tfrm_SaleCH");
    // Mode 7 with cash 1 gives the bill account 2.
    enter(*w, 1, 7, {{"0", "0", "1", "2"}}, "1");
    w->act_Save->trigger();
    EXPECT_EQ(sell("ACCOUNTID").toInt(), 2);

    w->act_Edit->trigger();
    // Under mode 1 the cash box turns read-only, and the bill takes account 1.
    w->qryMaster->setValue(u"PAYMETHODID", 1);
    EXPECT_TRUE(cashBox(*w)->isReadOnly());
    w->act_Save->trigger();
    EXPECT_EQ(sell("ACCOUNTID").toInt(), 1);

    w->act_Edit->trigger();
    // A null mode leaves ACCOUNTID null.
    w->qryMaster->setValue(u"PAYMETHODID", db::Value());
    w->act_Save->trigger();
    EXPECT_TRUE(sell("ACCOUNTID").isNull());
}

TEST_F(SaleCHTest, PackagesPerPackageAndLoosePiecesMakeTheQuantity)
{
    auto w = open("Tfrm_SaleCH");
    // 3 packages of 10 plus 2 loose make 32. At 1.5 each the amount is 48, and ACCPRICE equals the
    // price.
    enter(*w, 1, 1, {{"3", "10", "2", "1.5"}});
    w->act_Save->trigger();
    EXPECT_EQ(line("SALQTY").toDecimal(), dec("32"));
    EXPECT_EQ(line("SALAMOUNT").toDecimal(), dec("48"));
    EXPECT_EQ(line("ACCPRICE").toDecimal(), dec("1.5"));
    EXPECT_EQ(sell("BILLKIND").toInt(), 1);
}

TEST_F(SaleCHTest, UnderCompanyKind2TheStockOfTheWarehouseMustCoverTheLinesTogether)
{
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("2"));
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    // Puts the warehouse stock of G001 at 4.
    receive(1, "4");
    const QString shortText = QStringLiteral("料号[G001]的库存不足不允许出库，不能进行核准操作！");
    // Both cases exceed 4: one line of 5, and two lines of 3 that each fit alone but make 6
    // together.
    const QList<QList<billtest::Parts>> refused = {{{"0", "0", "5", "12"}}, {{"0", "0", "3", "12"}, {"0", "0", "3", "12"}}};
    for (const QList<billtest::Parts> &lines : refused) {
        // Clearing the tables leaves only this round's bill for sell() to read.
        execAccountSet(QStringLiteral("delete from SAL_SELLDETAIL"));
        execAccountSet(QStringLiteral("delete from SAL_SELL"));
        auto w = open("Tfrm_SaleCH");
        enter(*w, 1, 11, lines);
        w->qryMaster->setValue(u"STOREID", 1);
        w->act_Save->trigger();
        // Queued after the save, for the approval that reports the shortage.
        dialogs.expectMessage(Button::Ok, shortText);
        w->act_check->trigger();
        EXPECT_EQ(sell("BILLSTATE").toInt(), 0);
    }

    // Without a warehouse nothing can be checked: refused.
    execAccountSet(QStringLiteral("update SAL_SELL set STOREID=null"));
    auto w = open("Tfrm_SaleCH");
    dialogs.expectMessage(Button::Ok, QStringLiteral("出货仓库:不能为空"));
    w->act_check->trigger();
    EXPECT_EQ(sell("BILLSTATE").toInt(), 0);

    // Within the stock it goes out.
    execAccountSet(QStringLiteral("update SAL_SELL set STOREID=1"));
    // Both lines of that bill drop to 2, together 4. The stock of 4 covers them, and the approval
    // uses it up.
    execAccountSet(QStringLiteral("update SAL_SELLDETAIL set SALQTY=2, STOREID=1"));
    w = open("Tfrm_SaleCH");
    w->act_check->trigger();
    EXPECT_EQ(sell("BILLSTATE").toInt(), 1);
    EXPECT_EQ(stock(1), dec("0"));
}

TEST_F(SaleCHTest, UnderCompanyKind1OnlyAnAdministratorApprovesAPriceBelowTheReference)
{
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("1"));
    setOption(QStringLiteral("PriceTrack"), QStringLiteral("2"));
    auto w = open("Tfrm_SaleCH");
    // Both lines, at 9 and 8, are below the reference price. With ISADMIN 0 the approval is
    // refused; with ISADMIN 1 it passes.
    enter(*w, 1, 11, {{"0", "0", "1", "9"}, {"0", "0", "2", "8"}});
    w->act_Save->trigger();
    execAccountSet(QStringLiteral("update BAS_OPTER set ISADMIN=0 where OPID=1"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("料号:【G001】的单价小于其参考单价，不能核准。"));
    w->act_check->trigger();
    EXPECT_EQ(sell("BILLSTATE").toInt(), 0);
    // A refused approval records no price.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SAL_REPORT")).toInt(), 0);

    execAccountSet(QStringLiteral("update BAS_OPTER set ISADMIN=1 where OPID=1"));
    w->act_check->trigger();
    EXPECT_EQ(sell("BILLSTATE").toInt(), 1);
    // Under PriceTrack "2" each line below the reference is recorded.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SAL_REPORT")).toInt(), 2);
}

TEST_F(SaleCHTest, ThePriceOverrideNeedsTheRightAndThePricePassword)
{
    setOption(QStringLiteral("NotAllowSalPirce"), QStringLiteral("1"));
    auto w = open("Tfrm_SaleCH");
    // act_price belongs to Tfrm_SaleCH, hence the cast.
    auto *sale = dynamic_cast<Tfrm_SaleCH *>(w.get());
    ASSERT_TRUE(sale);
    enter(*w, 1, 1, {{"0", "0", "2", "12"}});
    auto price = [&] { return w->qryDetail->value(u"SALPRICE").toDecimal(); };
    // The prompts are matched by their labels, trailing spaces included.
    const QString passwordLabel = QStringLiteral("请输入单价变更认证密码           ");
    const QString priceLabel = QStringLiteral("请输入临时指定的出货单价           ");

    // Without administrator rights the override is refused before any prompt.
    execAccountSet(QStringLiteral("update BAS_OPTER set ISADMIN=0 where OPID=1"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("您没有指定单价的权力，请与管理员联系！"));
    sale->act_price->trigger();

    // An older account set keeps the password in clear text.
    execAccountSet(QStringLiteral("update BAS_OPTER set ISADMIN=1, DESCRIPT='pw' where OPID=1"));
    dialogs.expectPrompt(QStringLiteral("wrong"), passwordLabel);
    dialogs.expectMessage(Button::Ok, QStringLiteral("密码不对你无权指定单价，请与管理员联系！"));
    sale->act_price->trigger();

    // The right password but a price that is not a number: refused, and the price stays 12.
    dialogs.expectPrompt(QStringLiteral("pw"), passwordLabel);
    dialogs.expectPrompt(QStringLiteral("abc"), priceLabel);
    dialogs.expectMessage(Button::Ok, QStringLiteral("单价录入有误，请重新指定！"));
    sale->act_price->trigger();
    EXPECT_EQ(price(), dec("12"));
    // After a correct clear-text password, the stored one is expected to be rewritten with a
    // pbkdf2$ prefix.
    const QString stored = queryAccountSet(QStringLiteral("select DESCRIPT from BAS_OPTER where OPID=1")).toString();
    EXPECT_NE(stored, QStringLiteral("pw"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2$"))) << stored.toStdString();

    dialogs.expectPrompt(QStringLiteral("pw"), passwordLabel);
    // std::nullopt answers the price prompt with no value, and the price stays 12.
    dialogs.expectPrompt(std::nullopt, priceLabel);
    sale->act_price->trigger();
    EXPECT_EQ(price(), dec("12"));

    dialogs.expectPrompt(QStringLiteral("pw"), passwordLabel);
    // 7.25 replaces both SALPRICE and ACCPRICE, and 2 pieces give 14.5.
    dialogs.expectPrompt(QStringLiteral("7.25"), priceLabel);
    sale->act_price->trigger();
    EXPECT_EQ(price(), dec("7.25"));
    EXPECT_EQ(w->qryDetail->value(u"ACCPRICE").toDecimal(), dec("7.25"));
    EXPECT_EQ(w->qryDetail->value(u"SALAMOUNT").toDecimal(), dec("14.5"));
    dialogs.verifyAllConsumed();
}

TEST_F(SaleCHTest, FindTakesTheCustomerAndTheGoodsCodeAsTyped)
{
    // Goods 2 gets code A_1 and goods 3 gets AB1; the pattern A_ would match both if the
    // underscore were a wildcard.
    execAccountSet(QStringLiteral("update BAS_WAREINF set CODE='A_1' where GOODSID=2"));
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID) values (3, 'AB1', '螺母', 1)"));
    auto w = open("Tfrm_SaleCH");
    // The fifth part picks the goods: customer 2 buys goods 2, and customer 1 buys goods 3.
    enter(*w, 2, 11, {{"0", "0", "1", "1", 2}});
    w->act_Save->trigger();
    enter(*w, 1, 11, {{"0", "0", "1", "1", 3}});
    w->act_Save->trigger();
    ASSERT_TRUE(w->FindPanel);
    auto *customer = qobject_cast<QComboBox *>(w->FindPanel->box(QStringLiteral("客户")));
    ASSERT_TRUE(customer);
    // A quote in the name must be found as typed, so only customer 2's bill matches.
    customer->setEditText(QStringLiteral("O'Neil"));
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 1);
    EXPECT_EQ(w->qryMaster->value(u"TRADERID").toInt(), 2);

    customer->setEditText(QString());
    auto *code = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("料号")));
    ASSERT_TRUE(code);
    // Only A_1 begins with A_, so only customer 2's bill is found.
    code->setText(QStringLiteral("A_"));
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 1);
    EXPECT_EQ(w->qryMaster->value(u"TRADERID").toInt(), 2);
}

TEST_F(SaleCHTest, TheMenuEntryOpensTheDeliveryAndItsPreviewShowsTheBill)
{
    // Opens the window through the main menu and fetches it by its caption.
    mainWindow->runMenuEntry(QStringLiteral("销售出货"));
    auto *w = dynamic_cast<Tfrm_SaleCH *>(mainWindow->ActivateChildByCaption(QStringLiteral("销售出货")));
    ASSERT_TRUE(w);
    // 2 × 5 + 1 = 11 pieces at 1.5 give 16.50, the figures the preview must contain.
    enter(*w, 1, 1, {{"2", "5", "1", "1.5"}});
    w->act_Save->trigger();
    const QString page = apptest::PreviewText(*w);
    for (const char *s : {"客户甲", "螺丝", "11.00", "16.50", "现金"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
    w->close();
}

// The trader box's "查找" opens the trader finder in the bill's mode, only
// while the bill is edited; the trader chosen there brings his department
// and salesman.
TEST_F(SaleCHTest, TheTraderBoxFindsInTheTraderFinderWhileTheBillIsEdited)
{
    // Each bill window paired with the finder mode its trader box is expected to open.
    const struct
    {
        const char *window;
        const char *mode;
    } bills[] = {
        {"Tfrm_SaleCH", "2"}, {"Tfrm_SaleOrder", "2"}, {"Tfrm_PurOrder", "2"}, {"Tfrm_SaleTH", "1"},
        {"Tfrm_PurTH", "0"},  {"Tfrm_PurJH", "0"},     {"Tfrm_payIn", "2"},    {"Tfrm_payOut", "0"},
        {"Tfrm_paycheck", "2"},
    };
    for (const auto &bill : bills) {
        SCOPED_TRACE(bill.window);
        auto w = open(bill.window);
        ASSERT_TRUE(w);
        auto *box = w->findChild<ui::LookupComboBox *>(QStringLiteral("TRADERID"));
        ASSERT_NE(box, nullptr);
        // No handler is registered yet, so while browsing the click must open no finder.
        box->findButton()->click(); // browsing: nothing opens
        w->act_add->trigger();
        QString mode;
        // Captures the finder's mode and cancels, so TRADERID stays null.
        testsupport::onModal<Tfrm_Fincompany>([&mode](Tfrm_Fincompany *finder) {
            mode = finder->Mode;
            finder->btnCancel->click();
        });
        box->findButton()->click();
        EXPECT_EQ(mode, QLatin1String(bill.mode));
        EXPECT_TRUE(w->qryMaster->isNull(u"TRADERID")) << "cancelled: nothing chosen";
        // The new bill is cancelled with confirmation before the next window opens.
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
        w->act_Cancel->trigger();
    }

    auto w = open("Tfrm_SaleCH");
    w->act_add->trigger();
    // Searching C01 and choosing it gives customer 1, with his department and salesman.
    testsupport::onModal<Tfrm_Fincompany>([](Tfrm_Fincompany *finder) {
        finder->edtCode->setText(QStringLiteral("C01"));
        finder->search();
        finder->btnOk->click();
    });
    w->findChild<ui::LookupComboBox *>(QStringLiteral("TRADERID"))->findButton()->click();
    EXPECT_EQ(w->qryMaster->value(u"TRADERID").toInt(), 1);
    EXPECT_EQ(w->qryMaster->value(u"DEPARTMENTID").toInt(), 1);
    EXPECT_EQ(w->qryMaster->value(u"EMPID").toInt(), 1);
}

TEST_F(SaleCHTest, ADeliveryWithoutCustomerIsRefusedWithTheLabelAsShown)
{
    auto w = open("Tfrm_SaleCH");
    enter(*w, 1, 1, {{"0", "0", "3", "3.5"}});
    // The refusal names the box by its label.
    w->qryMaster->setValue(u"TRADERID", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("购买客户:不能为空"));
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SAL_SELL")).toInt(), 0);
}

// The warehouse boxes of the edit page and of the find panel show only where
// stock is kept by warehouse (CompanyKind "2").
TEST_F(SaleCHTest, TheWarehouseBoxesShowOnlyUnderCompanyKind2)
{
    for (const char *kind : {"1", "2"}) {
        SCOPED_TRACE(kind);
        // Each kind gets a fresh window opened after the option is set.
        setOption(QStringLiteral("CompanyKind"), QString::fromLatin1(kind));
        auto w = open("Tfrm_SaleCH");
        const bool shown = QByteArray(kind) == "2";
        EXPECT_EQ(!w->findChild<ui::LookupComboBox *>(QStringLiteral("STOREID"))->isHidden(), shown);
        ASSERT_NE(w->FindPanel, nullptr);
        EXPECT_EQ(!w->FindPanel->box(QStringLiteral("出货仓库"))->isHidden(), shown);
    }
}

// Enter in the remark saves the bill (the keyboard road of a clerk).
TEST_F(SaleCHTest, EnterInTheRemarkSavesTheBill)
{
    auto w = open("Tfrm_SaleCH");
    // Shown so that the remark can take focus.
    w->show();
    enter(*w, 1, 1, {{"0", "0", "3", "3.5"}});
    auto *remark = w->findChild<QLineEdit *>(QStringLiteral("REMARK"));
    remark->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), remark);
    // Return sent straight to the focused remark must save the bill.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(remark, &key);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SAL_SELL")).toInt(), 1);
}
