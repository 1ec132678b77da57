/*
 * Tests for Tfrm_DepotWareINOUTT, a return window whose lines are picked from open lines of
 * approved requisitions. They cover which lines the picker offers, what a picked line takes and
 * how approval feeds the returned quantity back. They also cover which actions open the finder and
 * the picker, and how a goods-code range filters the list. The pickFirst helper starts a new bill,
 * registers a modal handler before triggering the picker, and records every BILLID offered.
 */
#include <QLineEdit>
#include <QPushButton>

#include "ProductionStockFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class DepotWareINOUTTTest : public productiontest::ProductionStockFixture
{
protected:
    // A new return into warehouse 1 with the first line the picker offers
    // added; the rows the picker offered in `offered`.
    static void pickFirst(Tfrm_MasterDetail2 &w, QList<int> &offered)
    {
        enter(w, {});
        // The handler must be registered before the trigger below, because the picker runs
        // modally. The handler picks row 0, adds it and closes the picker.
        onModal<Tfrm_BillLineSelect>([&offered](Tfrm_BillLineSelect *picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("生产领料单选择"));
            const db::DataSet &rows = *picker->lines();
            for (int r = 0; r < rows.rowCount(); ++r)
                offered << rows.value(r, rows.fieldIndex(u"BILLID")).toInt();
            picker->DBGridEh1->setCurrentIndex(picker->DBGridEh1->model()->index(0, 0));
            picker->btnAdd->click();
            picker->btnExit->click();
        });
        w.act_findDetail->trigger();
    }
};

// Only the open lines of approved requisitions of the return's warehouse
// are offered; a line picked takes the open quantity as its remainder and
// the requisition's price, naming its source.
TEST_F(DepotWareINOUTTTest, ThePickerOffersOpenRequisitionLinesOfTheWarehouse)
{
    // Bill 40 is a requisition in warehouse 1 of 10 with 4 already returned, so 6 are open. Each
    // other bill is excluded once: 41 is set unapproved, 42 belongs to warehouse 2, 43 is fully
    // returned and 44 is of kind 2, the returns' kind.
    approvedBill("DEPOT_WAREINOUT", 1, 40, 1, "10", "4");
    approvedBill("DEPOT_WAREINOUT", 1, 41, 1, "10");
    execAccountSet(QStringLiteral("update DEPOT_WAREINOUT set BILLSTATE=0 where BILLID=41"));
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'W02', '副仓')"));
    approvedBill("DEPOT_WAREINOUT", 1, 42, 2, "10");
    approvedBill("DEPOT_WAREINOUT", 1, 43, 1, "10", "10");
    approvedBill("DEPOT_WAREINOUT", 2, 44, 1, "10");
    auto w = open("Tfrm_DepotWareINOUTT");
    ASSERT_TRUE(w);
    QList<int> offered;
    pickFirst(*w, offered);
    EXPECT_EQ(offered, QList<int>{40});
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    const db::DataSet &line = *w->qryDetail;
    EXPECT_EQ(line.value(u"F_WARECODE").toString(), QStringLiteral("G1"));
    // The remainder is the open quantity, 10 − 4 = 6, with no packages, so QUANTITY is 6 as well.
    EXPECT_EQ(line.value(u"MODQTY").toDecimal(), dec("6"));
    EXPECT_EQ(line.value(u"QUANTITY").toDecimal(), dec("6"));
    EXPECT_EQ(line.value(u"D_PAKAGE").toDecimal(), dec("0"));
    EXPECT_EQ(line.value(u"PAKAGEQTY").toDecimal(), dec("0"));
    EXPECT_EQ(line.value(u"APRICE").toDecimal(), dec("1.5"));
    // The requisition's price of 1.5 times the 6 open gives 9.
    EXPECT_EQ(line.value(u"AMOUNT").toDecimal(), dec("9"));
    EXPECT_EQ(line.value(u"REFERBILLTYPE").toInt(), int(btWareOut));
    EXPECT_EQ(line.value(u"REFERBILLID").toInt(), 40);
    EXPECT_EQ(line.value(u"REFERITEMNO").toInt(), 1);
}

// "增加明细" opens the goods finder, Shift+F1 the picker under its own
// caption, which needs the warehouse first.
TEST_F(DepotWareINOUTTTest, TheFinderIsOnAddLineAndThePickerOnShiftF1WithAWarehouse)
{
    auto w = open("Tfrm_DepotWareINOUTT");
    EXPECT_EQ(w->act_findDetail->text(), QStringLiteral("从领料单中选取……"));
    EXPECT_EQ(w->act_findDetail->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    // The bill is entered with warehouse 0, so the picker shows the warning instead of opening.
    enter(*w, {}, 0);
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择仓库！"));
    w->act_findDetail->trigger();
    dialogs.verifyAllConsumed();

    w->act_addDetail->trigger();
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FinderBillType, int(btWareBack));
    delete f;
}

// The approved return counts as returned on its requisition line, which
// is then offered no more; the view entry opens that requisition.
TEST_F(DepotWareINOUTTTest, ApprovingRaisesTheReturnedQuantityAndTheViewOpensTheRequisition)
{
    approvedBill("DEPOT_WAREINOUT", 1, 40, 1, "10", "4");
    approvedBill("DEPOT_WAREINOUT", 1, 41, 1, "3");
    auto w = open("Tfrm_DepotWareINOUTT");
    QList<int> offered;
    pickFirst(*w, offered);
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(billState("DEPOT_WAREINOUT where BILLKIND=2"), 1);
    // Bill 40 had 4 returned; approving the return of its 6 open units raises REFERQTY to 10.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select REFERQTY from DEPOT_WAREINOUTDETAIL where BILLID=40")).toDecimal(),
              dec("10"));
    // Requisitions of 10 and 3 take 13 from warehouse 1 and the return puts 6 back: −13 + 6 = −7.
    EXPECT_EQ(stock(1), dec("-7"));

    offered.clear();
    pickFirst(*w, offered);
    // Requisition 40 is now fully returned, so only 41 is offered; the new return is then
    // cancelled by confirming the prompt.
    EXPECT_EQ(offered, QList<int>{41});
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
    w->act_Cancel->trigger();

    // Back on the approved return, whose first line refers to bill 40, so the view opens the
    // requisitions filtered to that one bill although 41 is also approved.
    w->qryDetail->first();
    ASSERT_TRUE(w->act_open);
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看生产领料单"));
    w->act_open->trigger();
    Tfrm_MasterDetail2 *requisitions = openedChild(QStringLiteral("生产领料单"));
    ASSERT_TRUE(requisitions);
    ASSERT_EQ(requisitions->qryMaster->rowCount(), 1);
    EXPECT_EQ(requisitions->qryMaster->value(u"BILLID").toInt(), 40);
}

// The goods code is found by a range, either end alone or both.
TEST_F(DepotWareINOUTTTest, FindTakesARangeOfGoodsCodes)
{
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID) values (3, 'K9', '垫片', 1)"));
    auto w = open("Tfrm_DepotWareINOUTT");
    QMap<int, int> billOf;
    for (int goods : {2, 3}) {
        enter(*w, {{goods, "1", "1"}});
        w->act_Save->trigger();
        billOf[goods] = w->qryMaster->value(u"BILLID").toInt();
    }
    ASSERT_TRUE(w->FindPanel);
    auto *from = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("货物料号：")));
    ASSERT_TRUE(from);
    // The "至" box that follows it.
    const QList<QLineEdit *> edits = w->FindPanel->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    // QList::value gives nullptr when the from box is the last edit, and the assert below catches
    // that.
    QLineEdit *to = edits.value(edits.indexOf(from) + 1);
    ASSERT_TRUE(to);
    struct Case
    {
        const char *from, *to;
        int goods;
    } cases[] = {{"G1", "G3", 2}, {"G3", "", 3}, {"", "G3", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        from->setText(QString::fromLatin1(c.from));
        to->setText(QString::fromLatin1(c.to));
        w->act_find->trigger();
        ASSERT_EQ(w->qryMaster->rowCount(), 1);
        EXPECT_EQ(w->qryMaster->value(u"BILLID").toInt(), billOf[c.goods]);
    }
}
