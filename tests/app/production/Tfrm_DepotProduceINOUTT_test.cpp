/*
 * Tests the production issue window against approved put-aways of kind 1 in DEPOT_PRODUCEINOUT,
 * which are written straight into the database. Each test starts a new issue and fills it through
 * pickFirst from the line picker. It then reads the put-away's REFERQTY back, either from the
 * database or from the put-away's own window. The picker is modal, so its handler is queued with
 * onModal before act_addDetail fires. The later tests open both windows as MDI children, so
 * act_open finds the put-away window already open.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "ProductionStockFixture.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class DepotProduceINOUTTTest : public productiontest::ProductionStockFixture
{
protected:
    // "增加明细" in a new issue from warehouse 1, adding the first line the
    // picker offers.
    static void pickFirst(Tfrm_MasterDetail2 &w)
    {
        enter(w, {});
        // This is queued before the trigger below because the picker runs modally and only this
        // handler closes it. Selecting row 0 makes btnAdd add that row's line.
        onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("生产入仓单选择"));
            picker->DBGridEh1->setCurrentIndex(picker->DBGridEh1->model()->index(0, 0));
            picker->btnAdd->click();
            picker->btnExit->click();
        });
        w.act_addDetail->trigger();
    }
};

// "增加明细" picks the open put-away lines of the warehouse, which it needs
// first; Shift+F1 is the goods finder.
TEST_F(DepotProduceINOUTTTest, AddLinePicksTheOpenPutAwayQuantity)
{
    // Put-away 70 received 10 and has already issued 4, so 6 stay open for the picker.
    approvedBill("DEPOT_PRODUCEINOUT", 1, 70, 1, "10", "4");
    auto w = open("Tfrm_DepotProduceINOUTT");
    ASSERT_TRUE(w);
    // Warehouse 0 leaves STOREID empty, so the picker is refused before it opens and no onModal
    // handler is needed.
    enter(*w, {}, 0);
    dialogs.expectMessage(Button::Ok, QStringLiteral("请选择仓库！"));
    w->act_addDetail->trigger();
    dialogs.verifyAllConsumed();
    w->act_findDetail->trigger();
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FinderBillType, int(btProduceOut));
    delete f;

    pickFirst(*w);
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    const db::DataSet &line = *w->qryDetail;
    // The line takes what is open: 10 received minus 4 already issued gives 6.
    EXPECT_EQ(line.value(u"QUANTITY").toDecimal(), dec("6"));
    EXPECT_EQ(line.value(u"D_PAKAGE").toDecimal(), dec("0"));
    EXPECT_EQ(line.value(u"APRICE").toDecimal(), dec("1.5"));
    EXPECT_EQ(line.value(u"REFERBILLTYPE").toInt(), int(btProduceIn));
    EXPECT_EQ(line.value(u"REFERBILLID").toInt(), 70);
    w->act_Save->trigger();
    w->act_check->trigger();
    // Approving the issue adds its 6 to the 4 already recorded on put-away 70, so 4 + 6 = 10.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select REFERQTY from DEPOT_PRODUCEINOUTDETAIL where BILLID=70")).toDecimal(),
              dec("10"));
}

// "查看生产入仓单" brings the open put-away window to the front, on the
// put-away the line was picked from.
TEST_F(DepotProduceINOUTTTest, TheViewBringsTheOpenPutAwayWindowToThatBill)
{
    approvedBill("DEPOT_PRODUCEINOUT", 1, 70, 1, "10", "4");
    // Bill 71 is a second open put-away. The view must still land on 70, the bill the picked line
    // refers to.
    approvedBill("DEPOT_PRODUCEINOUT", 1, 71, 1, "10");
    QWidget *putAways = mainWindow->OpenMDIChild(QStringLiteral("Tfrm_DepotProduceINOUT"), mainWindow.get(), 0,
                                                 QStringLiteral("生产入仓单"));
    ASSERT_TRUE(putAways);
    QWidget *issues = mainWindow->OpenMDIChild(QStringLiteral("Tfrm_DepotProduceINOUTT"), mainWindow.get(), 0,
                                               QStringLiteral("生产出仓单"));
    auto *w = dynamic_cast<Tfrm_MasterDetail2 *>(issues);
    ASSERT_TRUE(w);
    QMdiArea *area = mainWindow->findChild<QMdiArea *>();
    // The issue window is active here, so the put-away window reaching the front later can only
    // come from act_open.
    ASSERT_EQ(area->activeSubWindow()->widget(), issues);
    pickFirst(*w);
    w->act_Save->trigger();
    ASSERT_TRUE(w->act_open);
    w->act_open->trigger();
    EXPECT_EQ(openedChild(QStringLiteral("生产入仓单")), putAways);
    EXPECT_EQ(area->activeSubWindow()->widget(), putAways);
    auto *in = dynamic_cast<Tfrm_MasterDetail2 *>(putAways);
    ASSERT_EQ(in->qryMaster->rowCount(), 1);
    EXPECT_EQ(in->qryMaster->value(u"BILLID").toInt(), 70);
}

// A window refiltered to the bill it already shows reads it afresh: the
// put-away shows what the issue approved meanwhile took from it.
TEST_F(DepotProduceINOUTTTest, ARefilteredWindowShowsWhatAnotherWindowChanged)
{
    approvedBill("DEPOT_PRODUCEINOUT", 1, 70, 1, "10", "4");
    auto *in = dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->OpenMDIChild(
        QStringLiteral("Tfrm_DepotProduceINOUT"), mainWindow.get(), 70, QStringLiteral("生产入仓单")));
    ASSERT_TRUE(in);
    // Before any issue exists, the put-away window shows the 4 issued so far.
    ASSERT_EQ(in->qryDetail->value(u"REFERQTY").toDecimal(), dec("4"));
    auto *w = dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->OpenMDIChild(
        QStringLiteral("Tfrm_DepotProduceINOUTT"), mainWindow.get(), 0, QStringLiteral("生产出仓单")));
    ASSERT_TRUE(w);
    pickFirst(*w);
    w->act_Save->trigger();
    w->act_check->trigger();
    ASSERT_EQ(queryAccountSet(QStringLiteral("select REFERQTY from DEPOT_PRODUCEINOUTDETAIL where BILLID=70")).toDecimal(),
              dec("10"));
    // act_open reuses the open put-away window and filters it to bill 70 again. The checks below
    // need that refilter to read the database afresh instead of keeping the 4 shown earlier.
    w->act_open->trigger();
    EXPECT_EQ(openedChild(QStringLiteral("生产入仓单")), in);
    EXPECT_EQ(in->qryMaster->value(u"BILLID").toInt(), 70);
    EXPECT_EQ(in->qryDetail->value(u"REFERQTY").toDecimal(), dec("10"));
}
