#include "ProductionStockFixture.h"
#include "app/support/PreviewText.h"
#include "platform/grid/DataGrid.h"

using productiontest::Line;

namespace {

// The six production stock bills: window class, master table, the box the
// warehouse is chosen in, and the stock-check wording of the two out-bills
// of finished goods and production (none: approved without reading stock).
struct StockBillWindow
{
    const char *className;
    const char *table;
    const char16_t *storeLabel;
    const char16_t *shortText = nullptr;
};
const StockBillWindow kStockBillWindows[] = {
    {"Tfrm_DepotWareINOUT", "DEPOT_WAREINOUT", u"领料仓库:"},
    {"Tfrm_DepotWareINOUTT", "DEPOT_WAREINOUT", u"退入仓库:"},
    {"Tfrm_DepotProductINOUT", "DEPOT_PRODUCTINOUT", u"仓库"},
    {"Tfrm_DepotProductINOUTT", "DEPOT_PRODUCTINOUT", u"仓库", u"]的库存数量为不足不允许出库，不能进行核准操作！"},
    {"Tfrm_DepotProduceINOUT", "DEPOT_PRODUCEINOUT", u"仓库"},
    {"Tfrm_DepotProduceINOUTT", "DEPOT_PRODUCEINOUT", u"仓库", u"]的当前库存不足,不允许出库，不能进行核准操作！"},
};

} // namespace

class ProductionStockBillsTest : public productiontest::ProductionStockFixture
{
};

// Without a warehouse a bill is not saved; the refusal names the box.
TEST_F(ProductionStockBillsTest, ABillWithoutAWarehouseIsRefusedUnderItsLabel)
{
    for (const StockBillWindow &c : kStockBillWindows) {
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        ASSERT_TRUE(w);
        enter(*w, {{1, "1", "1"}}, 0);
        dialogs.expectMessage(Button::Ok, QString::fromUtf16(c.storeLabel) + QStringLiteral("不能为空"));
        w->act_Save->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.table))).toInt(), 0);
    }
}

// With ZeroOnhand "0" a line above the stock stops the approval of the
// finished goods out and the production issue, each in its own words; the
// in-bills approve without reading stock.
TEST_F(ProductionStockBillsTest, OnlyTheOutBillsCheckTheStockOnApproval)
{
    receive(1, "5");
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    for (const StockBillWindow &c : kStockBillWindows) {
        if (QByteArray(c.className).startsWith("Tfrm_DepotWare"))
            continue; // the requisition and return have tests of their own
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        enter(*w, {{1, "6", "1"}});
        w->act_Save->trigger();
        if (c.shortText)
            dialogs.expectMessage(Button::Ok, QStringLiteral("料号[G1") + QString::fromUtf16(c.shortText));
        w->act_check->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(billState(c.table), c.shortText ? 0 : 1);
        if (!c.shortText)
            w->act_unCheck->trigger();
        EXPECT_EQ(stock(1), dec("5"));
    }
}

// The preview of a saved bill shows its header once, every line column
// and the totals.
TEST_F(ProductionStockBillsTest, ThePreviewShowsEveryLineColumnAndTheTotals)
{
    for (const StockBillWindow &c : kStockBillWindows) {
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        enter(*w, {{1, "2", "1.5"}, {2, "3", "2"}});
        w->act_Save->trigger();
        const QString code = w->qryMaster->value(u"billcode").toString();
        const QString page = apptest::PreviewText(*w);
        EXPECT_EQ(page.count(code), 1) << page.toStdString();
        for (const char *s : {"料号", "品名", "规格", "颜色", "单位", "件数", "单位含数", "余数", "数量", "单价", "金额",
                              "备注", "G1", "G2", "螺丝", "垫圈", "1.50", "5.00", "9.00"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
        EXPECT_TRUE(page.contains(w->windowTitle())) << page.toStdString();
    }
}

// Where the in-bill and the out-bill share a table, a find lists the
// window's own kind alone.
TEST_F(ProductionStockBillsTest, AFindListsTheWindowsOwnKind)
{
    for (const char *table : {"DEPOT_WAREINOUT", "DEPOT_PRODUCTINOUT", "DEPOT_PRODUCEINOUT"})
        for (int kind : {1, 2})
            approvedBill(table, kind, 40 + kind, 1, "1");
    for (const StockBillWindow &c : kStockBillWindows) {
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        w->act_find->trigger();
        ASSERT_EQ(w->qryMaster->rowCount(), 1);
        EXPECT_EQ(w->qryMaster->value(u"BILLKIND").toInt(), w->descriptor().type().kind);
    }
}

// Each list's footer counts its bills as bills ("##条单据"); a list holds
// its own kind alone.
TEST_F(ProductionStockBillsTest, TheListFooterCountsTheBills)
{
    for (const StockBillWindow &c : kStockBillWindows) {
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        ASSERT_TRUE(w);
        enter(*w, {{1, "1", "1"}});
        w->act_Save->trigger();
        auto list = open(c.className);
        const int code = list->DBGridEh2->findColumn(QStringLiteral("billcode"));
        ASSERT_GE(code, 0);
        ASSERT_EQ(list->qryMaster->rowCount(), 1);
        list->DBGridEh2->fetchAllRows();
        EXPECT_EQ(list->DBGridEh2->footerText(code), QStringLiteral("1条单据"));
    }
}
