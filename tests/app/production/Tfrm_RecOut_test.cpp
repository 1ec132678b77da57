#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "ProcessingFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using processingtest::Parts;
using testsupport::onModal;

class RecOutTest : public processingtest::ProcessingFixture
{
};

// Under the store option "1" and ZeroOnhand "0" the delivery's lines of one
// goods together must not exceed the stock of its warehouse.
TEST_F(RecOutTest, TheStockOfTheWarehouseMustCoverTheLinesOfEachGoodsTogether)
{
    setOption(QStringLiteral("RecNotDepot"), QStringLiteral("1"));
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    receive(1, "4");
    const QString shortText = QStringLiteral("料号[G1]的库存不足不允许出库，不能进行核准操作！");
    const QList<QList<Parts>> refused = {{{"0", "0", "5", "2"}}, {{"0", "0", "3", "2"}, {"0", "0", "3", "2"}}};
    auto w = open("Tfrm_RecOut");
    for (const QList<Parts> &lines : refused) {
        enter(*w, lines, 1, 1);
        w->act_Save->trigger();
        dialogs.expectMessage(Button::Ok, shortText);
        w->act_check->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 0);
    }
    enter(*w, {{"0", "0", "4", "2"}}, 1, 1);
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
    EXPECT_EQ(stock(1), dec("0"));
    EXPECT_EQ(column("REC_OUTDETAIL", "count(*)", QStringLiteral("STOREID is distinct from 1")).toInt(), 0);
}

// The picker lists the open lines of the customer's approved receipts: the
// code typed puts the open quantity into "余数："; the three boxes make the
// line's quantity, which keeps the receipt's price and names its line; a
// box that is no number adds nothing; a double click adds too.
TEST_F(RecOutTest, ThePickerTakesTheQuantityOfItsBoxesAndTheReceiptsPrice)
{
    approved("REC_IN", 40, "10", "4");
    approved("REC_IN", 41, "8", "0", 1); // completed: not offered
    approved("REC_IN", 42, "9", "0", 0, 2); // another customer's
    auto w = open("Tfrm_RecOut");
    w->act_add->trigger();
    w->qryMaster->setValue(u"TRADERID", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择客户！"));
    w->act_findDetail->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(w->act_findDetail->text(), QStringLiteral("选择产品接外加工收货单……"));

    w->qryMaster->setValue(u"TRADERID", 1);
    w->qryMaster->setValue(u"STOREID", 1);
    w->qryMaster->setValue(u"PAYMETHODID", 1);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择来料加工收货单"));
        ASSERT_EQ(picker->lines()->rowCount(), 1);
        ASSERT_EQ(picker->numberBoxes.size(), 3);
        picker->filterBoxes[0]->setText(QStringLiteral("G1"));
        EXPECT_EQ(picker->numberBoxes[2]->text(), QStringLiteral("6"));
        const char *typed[] = {"1", "3", "1"};
        for (int i = 0; i < 3; ++i)
            picker->numberBoxes[i]->setText(QString::fromLatin1(typed[i]));
        picker->btnAdd->click();
        for (QLineEdit *box : picker->numberBoxes)
            EXPECT_EQ(box->text(), QStringLiteral("0"));
        picker->btnAdd->click(); // all "0": a line of quantity 0
        picker->numberBoxes[1]->setText(QStringLiteral("abc"));
        picker->btnAdd->click(); // nothing
        picker->numberBoxes[1]->setText(QStringLiteral("0"));
        picker->numberBoxes[2]->setText(QStringLiteral("2"));
        picker->DBGridEh1->setCurrentIndex(picker->DBGridEh1->model()->index(0, 0));
        emit picker->DBGridEh1->doubleClicked(picker->DBGridEh1->currentIndex());
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 3);
    const struct
    {
        const char *packages, *perPackage, *loose, *quantity;
    } expected[] = {{"1", "3", "1", "4"}, {"0", "0", "0", "0"}, {"0", "0", "2", "2"}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        w->qryDetail->setRecNo(row);
        const db::DataSet &l = *w->qryDetail;
        EXPECT_EQ(l.value(u"D_PAKAGE").toDecimal(), dec(expected[row].packages));
        EXPECT_EQ(l.value(u"PAKAGEQTY").toDecimal(), dec(expected[row].perPackage));
        EXPECT_EQ(l.value(u"MODQTY").toDecimal(), dec(expected[row].loose));
        EXPECT_EQ(l.value(u"QUANTITY").toDecimal(), dec(expected[row].quantity));
        EXPECT_EQ(l.value(u"PRICE").toDecimal(), dec("1.5"));
        EXPECT_EQ(l.value(u"REFERBILLTYPE").toInt(), 7039);
        EXPECT_EQ(l.value(u"REFERBILLID").toInt(), 40);
        EXPECT_EQ(l.value(u"REFERITEMNO").toInt(), 1);
        EXPECT_EQ(l.value(u"WEIGHTCODE").toString(), QStringLiteral("W-1"));
    }

    // Approved, the delivery (all the 6 still open) counts into the receipt
    // line's executed quantity.
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(column("REC_INDETAIL", "REFERQTY", QStringLiteral("BILLID=40")).toDecimal(), dec("10"));

    // "查看接外加工收货" opens the line's receipt in the receipt window.
    ASSERT_TRUE(w->act_open);
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看接外加工收货"));
    w->act_open->trigger();
    auto *receipt =
        dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->ActivateChildByCaption(QStringLiteral("产品接外加工收货单")));
    ASSERT_TRUE(receipt);
    ASSERT_EQ(receipt->qryMaster->rowCount(), 1);
    EXPECT_EQ(receipt->qryMaster->value(u"BILLID").toInt(), 40);
    receipt->close();
}

// "增加明细" is the goods finder; the picker has Shift+F1.
TEST_F(RecOutTest, AddLineOpensTheGoodsFinder)
{
    auto w = open("Tfrm_RecOut");
    w->act_add->trigger();
    w->act_addDetail->trigger();
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FinderBillType, int(btRecOut));
    delete f;
}

// A find takes the customer by his exact name, quote and all.
TEST_F(RecOutTest, AFindTakesTheCustomersExactName)
{
    auto w = open("Tfrm_RecOut");
    enter(*w, {{"0", "0", "1", "1"}}, 1, 1, nullptr, 2);
    w->act_Save->trigger();
    enter(*w, {{"0", "0", "1", "1"}}, 1, 1);
    w->act_Save->trigger();
    auto *customer = qobject_cast<QComboBox *>(w->FindPanel->box(QStringLiteral("客户:")));
    ASSERT_TRUE(customer);
    customer->setEditText(QStringLiteral("O'Neil"));
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 1);
    EXPECT_EQ(w->qryMaster->value(u"TRADERID").toInt(), 2);
    customer->setEditText(QStringLiteral("O'Nei"));
    w->act_find->trigger();
    EXPECT_EQ(w->qryMaster->rowCount(), 0);
}
