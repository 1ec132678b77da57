#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

#include "OutsourcingFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class MouldBillsTest : public outsourcingtest::OutsourcingFixture
{
};

// A mould return takes goods out of its warehouse: with ZeroOnhand "0" it
// must be in stock, with "1" it need not.
TEST_F(MouldBillsTest, AReturnBeyondStockIsRefusedOnlyWhenIssuesBelowStockAreNot)
{
    receive(1, "2");
    for (const char *zeroOnhand : {"0", "1"}) {
        SCOPED_TRACE(zeroOnhand);
        setOption(QStringLiteral("ZeroOnhand"), QString::fromLatin1(zeroOnhand));
        auto w = open("Tfrm_MODINT");
        enterFor(*w, {{"0", "0", "3", "1"}});
        w->act_Save->trigger();
        const bool refused = zeroOnhand == std::string("0");
        if (refused)
            dialogs.expectMessage(Button::Ok, QStringLiteral("料号[G1]的库存不足不允许出库，不能进行核准操作！"));
        w->act_check->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), refused ? 0 : 1);
    }
}

// A receipt saves no cash whatever its payment mode, with the term of 30
// days, and every line in its warehouse.
TEST_F(MouldBillsTest, AReceiptSavesNoCash)
{
    auto w = open("Tfrm_MODIN");
    enterFor(*w, {{"0", "0", "4", "2.5"}}, 1, 1);
    w->act_Save->trigger();
    EXPECT_EQ(column("MOD_IN", "AMOUNT").toDecimal(), dec("10"));
    EXPECT_EQ(column("MOD_IN", "PAYAMT").toDecimal(), dec("0"));
    EXPECT_EQ(column("MOD_IN", "REFERAMT").toDecimal(), dec("0"));
    EXPECT_EQ(column("MOD_IN", "TERMDAYS").toInt(), 30);
    EXPECT_EQ(column("MOD_INDETAIL", "STOREID").toInt(), 1);
    EXPECT_EQ(column("MOD_INDETAIL", "QUANTITY").toDecimal(), dec("4"));
}

// A mould line's quantity, typed, stands in its package parts as every
// other stock line's does (no packages, the rest loose pieces), so the
// stock's loose count follows it: 5, then 7 after an edit.
TEST_F(MouldBillsTest, ALinesTypedQuantityIsKeptAsLoosePiecesInStock)
{
    auto w = open("Tfrm_MODIN");
    enterFor(*w, {{"0", "0", "5", "2"}});
    const auto parts = [](const db::DataSet &l) {
        QStringList p;
        for (const char16_t *f : {u"D_PAKAGE", u"PAKAGEQTY", u"MODQTY", u"QUANTITY"})
            p << (l.isNull(f) ? QStringLiteral("-") : QString::number(l.value(f).toDecimal().toDouble()));
        return p.join(u' ');
    };
    EXPECT_EQ(parts(*w->qryDetail), QStringLiteral("0 0 5 5"));
    const auto onHand = [this] {
        return queryAccountSet(QStringLiteral("select cast(QUANTITY as integer) || '/' || cast(LSNUM as integer) from "
                                              "BAS_ONDEPOT where GOODSID=1 and STOREID=1"))
            .toString();
    };
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(onHand(), QStringLiteral("5/5"));
    w->act_unCheck->trigger();
    w->act_Edit->trigger();
    w->qryDetail->first();
    w->qryDetail->edit();
    w->qryDetail->setValue(u"QUANTITY", dec("7"));
    EXPECT_EQ(parts(*w->qryDetail), QStringLiteral("0 0 7 7"));
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(onHand(), QStringLiteral("7/7"));
    EXPECT_EQ(column("MOD_INDETAIL", "MODQTY").toDecimal(), dec("7"));
}

// Without a warehouse either bill is refused under the warehouse's label.
TEST_F(MouldBillsTest, ABillWithoutWarehouseIsRefusedUnderItsLabel)
{
    const std::pair<const char *, const char *> bills[] = {{"Tfrm_MODIN", "入货仓库:"}, {"Tfrm_MODINT", "退货仓库:"}};
    for (const auto &[className, label] : bills) {
        SCOPED_TRACE(className);
        auto w = open(className);
        enterFor(*w, {{"0", "0", "1", "1"}}, 0);
        dialogs.expectMessage(Button::Ok, QString::fromUtf8(label) + QStringLiteral("不能为空"));
        w->act_Save->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(column("MOD_IN", "count(*)").toInt(), 0);
    }
}

// "增加明细" of the return picks from the supplier's approved receipts: a
// line takes what is not yet returned (0 for one returned in full, still
// offered), names its receipt line and opens it.
TEST_F(MouldBillsTest, TheReturnPicksWhatIsNotYetReturnedOfTheReceipts)
{
    approvedFor("MOD_IN", 60, "10", "4");
    approvedFor("MOD_IN", 61, "3", "3");
    auto w = open("Tfrm_MODINT");
    w->act_add->trigger();
    w->qryMaster->setValue(u"TRADERID", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择厂商！"));
    w->act_addDetail->trigger();
    dialogs.verifyAllConsumed();

    w->qryMaster->setValue(u"TRADERID", kSupplier);
    w->qryMaster->setValue(u"STOREID", 1);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("模具退货单单据选择"));
        ASSERT_EQ(picker->lines()->rowCount(), 2);
        EXPECT_TRUE(picker->numberBoxes.isEmpty());
        picker->btnAdd->click();
        const QModelIndex second = picker->DBGridEh1->model()->index(1, 0);
        picker->DBGridEh1->setCurrentIndex(second);
        emit picker->DBGridEh1->doubleClicked(second);
        picker->btnExit->click();
    });
    w->act_addDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 2);
    const char *quantities[] = {"6", "0"};
    for (int row = 0; row < 2; ++row) {
        w->qryDetail->setRecNo(row);
        EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec(quantities[row])) << row;
        EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), 7050) << row;
        EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec("1.5")) << row;
    }
    w->qryDetail->setRecNo(0);
    ASSERT_TRUE(w->act_open);
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看模具进货单"));
    w->act_open->trigger();
    auto *receipt = dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->ActivateChildByCaption(QStringLiteral("模具进货单")));
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->metaObject()->className(), QByteArray("Tfrm_MODIN"));
    EXPECT_EQ(receipt->qryMaster->value(u"BILLID").toInt(), 60);
    receipt->close();
}

// The supplier brings his department and salesman; a new bill without
// rows in use leaves supplier, warehouse and payment mode empty.
TEST_F(MouldBillsTest, TheSupplierBringsHisPeopleAndNoRowInUseLeavesTheFieldsEmpty)
{
    for (const char *table : {"BAS_COMPANY", "BAS_PAYMODE", "BAS_DEPOT"})
        execAccountSet(QStringLiteral("update %1 set INUSED=0").arg(QLatin1String(table)));
    for (const char *className : {"Tfrm_MODIN", "Tfrm_MODINT"}) {
        SCOPED_TRACE(className);
        auto w = open(className);
        w->act_add->trigger();
        const db::DataSet &m = *w->qryMaster;
        for (const char16_t *field : {u"TRADERID", u"STOREID", u"PAYMETHODID", u"DEPARTMENTID", u"EMPID"})
            EXPECT_TRUE(m.isNull(field) || m.value(field).toInt() == 0) << QString::fromUtf16(field).toStdString();
        // Chosen in its box: the department and salesman boxes show them at once.
        Q_EMIT w->lookupBox(u"TRADERID")->keyChosen(kSupplier);
        EXPECT_EQ(m.value(u"TRADERID").toInt(), kSupplier);
        EXPECT_EQ(m.value(u"DEPARTMENTID").toInt(), 1);
        EXPECT_EQ(m.value(u"EMPID").toInt(), 1);
        EXPECT_EQ(w->DBLookupComboboxEh1->key().toInt(), 1);
        EXPECT_FALSE(w->DBLookupComboboxEh1->currentText().isEmpty());
        EXPECT_EQ(w->DBLookupComboboxEh2->key().toInt(), 1);
        EXPECT_FALSE(w->DBLookupComboboxEh2->currentText().isEmpty());
    }
}

// The find panels of the mould windows: every box has its label just left
// of it on its row, and a range's "至" stays on the row of its "from" box.
TEST_F(MouldBillsTest, TheFindPanelsKeepEachBoxBesideItsLabelAndARangeOnOneRow)
{
    for (const char *name : {"Tfrm_MODIN", "Tfrm_MODINT", "Tfrm_Modorder", "Tfrm_ModPur"}) {
        SCOPED_TRACE(name);
        auto w = open(name);
        ASSERT_TRUE(w && w->FindPanel);
        auto *grid = qobject_cast<QGridLayout *>(w->FindPanel->layout());
        ASSERT_TRUE(grid);
        const auto at = [grid](QWidget *widget) {
            int row = -1, column = -1, rows = 0, columns = 0;
            const int index = grid->indexOf(widget);
            if (index >= 0)
                grid->getItemPosition(index, &row, &column, &rows, &columns);
            return std::pair{row, column};
        };
        int previousRow = -1;
        int labels = 0;
        for (QLabel *label : w->FindPanel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->isHidden())
                continue;
            ++labels;
            EXPECT_FALSE(label->text().trimmed().isEmpty()) << "a box without its label";
            QWidget *box = label->buddy();
            ASSERT_TRUE(box) << label->text().toStdString();
            const auto [row, column] = at(box);
            EXPECT_EQ(at(label), std::pair(row, column - 1)) << label->text().toStdString();
            if (label->text() == QStringLiteral("至"))
                EXPECT_EQ(row, previousRow) << "至 after row " << previousRow;
            previousRow = row;
        }
        // No box is laid out without its label.
        EXPECT_EQ(grid->count(), 2 * labels);
    }
}
