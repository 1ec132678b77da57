/*
 * Checks the mould order, mould purchase, mould receipt and mould return reports against a small
 * account set. SetUp writes the master data that every bill refers to, and `bill` writes one
 * approved bill with a stored line amount that differs from price times quantity. One test
 * compares each window's built statement and condition boxes with a shared statement template. The
 * other runs a find on each report, reads its grouped grid, opens the return bill from its row,
 * and repeats the find with a warehouse filter.
 */
#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QMdiArea>
#include <QTabBar>

#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/reports/MouldReports.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "platform/grid/DataGrid.h"

using namespace reporttest;

namespace {

// Customer and supplier 41 "C01 乙", goods G01 扳手, warehouses 1号仓 and 2号仓.
class MouldReportsTest : public apptest::ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        for (int s : {1, 2})
            execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                           {s, QStringLiteral("K%1").arg(s), QStringLiteral("%1号仓").arg(s)});
        // Trader 41 is flagged as both vendor and client, so the customer-side and the
        // supplier-side reports all find the same partner.
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (41, 'C01', '乙', 1, 1, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (1, 'G01', '扳手', '10mm', '黑', 1)"));
    }

    std::unique_ptr<Tfrm_baseQry2> open(const char *className)
    {
        // The cast yields null for a window that is not a Tfrm_baseQry2; the EXPECT then fails and
        // the caller gets an empty pointer.
        auto *w = qobject_cast<Tfrm_baseQry2 *>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
        EXPECT_NE(w, nullptr) << className;
        return std::unique_ptr<Tfrm_baseQry2>(w);
    }

    // An approved mould bill of `qty` pieces at 3, its stored line amount 1
    // (a mould order's amount is computed from price and quantity).
    void bill(const QString &master, int id, int kind, int qty, bool store)
    {
        // When `store` is false both STOREID placeholders expand to empty strings, so the column
        // and its value are left out together; the bill is inserted unapproved (state 0).
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID%2) "
                                      "values (?, ?, '2024-03-05', ?, 0, 41%3)")
                           .arg(master, store ? QStringLiteral(", STOREID") : QString(),
                                store ? QStringLiteral(", 1") : QString()),
                       {id, QStringLiteral("M%1").arg(id), kind});
        // The stored AMOUNT is 1 whatever the quantity, so a report showing 1 reads the stored
        // amount, while one showing quantity × 3 computes it.
        execAccountSet(QStringLiteral("insert into %1DETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, AMOUNT) "
                                      "values (?, 1, 1, ?, 3, 1)")
                           .arg(master),
                       {id, qty});
        // Approval comes only after the line exists, in the same order the bill windows use.
        execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(master), {id});
    }
};

} // namespace

// The heads as written out with each report's boxes: the mould orders and
// purchase orders ask for no warehouse.
TEST_F(MouldReportsTest, StatementsAndBoxes)
{
    // Placeholders %1 to %6 are the group caption expression, the quantity expression, the amount
    // expression, the master table, the detail table and the bill kind.
    const QString head = QStringLiteral(
        "select e.code as \"往来单位代号\",e.name as \"往来单位名称\",%1 as \"Comm\",m.billcode as \"单号\",m.billdate "
        "\"单据日期\", c.code as \"料号\",c.name \"品名\",C.specs \"规格\",c.color \"颜色\", d.name as \"单位\",%2 as "
        "\"数量\",b.price as \"单价\",%3 \"金额\",b.billid ,e.traderid ,c.goodsid,b.itemno as \"单据项次\" from %4 m "
        "left join %5 b on m.billid=b.billid left join bas_wareinf C on b.goodsid=c.goodsid left join bas_unit d on "
        "c.unitid=d.unitid left join bas_company e on m.traderid=e.traderid where m.billID>0 and BillKind=%6 ");
    const QString byPartner = QStringLiteral("'往来单位代号:'||e.code||' 往来单位名称:'||e.name");
    const QString byGoods = QStringLiteral("'料号:'||c.code||' 品名:'||c.name");
    struct Case
    {
        const char *window;
        QString head;
        const char *tail;
        const char *partnerLabel;
        bool warehouse;
    };
    // Only the mould order groups by partner and computes its amount as price × quantity; the
    // receipt and return reports share the same tables and differ only in bill kind, 1 against 2.
    // The purchase order's partner label is expected without the trailing colon the others carry.
    const Case cases[] = {
        {"Tfrm_repModorderDetail",
         head.arg(byPartner, QStringLiteral("b.QUANTITY"), QStringLiteral("B.price*b.quantity"),
                  QStringLiteral("mod_order"), QStringLiteral("mod_orderdetail"), QStringLiteral("1")),
         " order by e.code", "客户:", false},
        {"Tfrm_repModPurDetailH",
         head.arg(byGoods, QStringLiteral("b.quantity"), QStringLiteral("b.amount"), QStringLiteral("Mod_pur"),
                  QStringLiteral("Mod_purDetail"), QStringLiteral("1")),
         " order by c.code", "厂商", false},
        {"Tfrm_repModInDetailH",
         head.arg(byGoods, QStringLiteral("b.quantity"), QStringLiteral("b.amount"), QStringLiteral("Mod_in"),
                  QStringLiteral("Mod_inDetail"), QStringLiteral("1")),
         " order by c.code", "厂商:", true},
        {"Tfrm_repModInDetailHT",
         head.arg(byGoods, QStringLiteral("b.quantity"), QStringLiteral("b.amount"), QStringLiteral("Mod_in"),
                  QStringLiteral("Mod_inDetail"), QStringLiteral("2")),
         " order by c.code", "厂商:", true},
    };
    for (const Case &c : cases) {
        auto w = open(c.window);
        // Both sides pass through `normalised` before they are compared.
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()), normalised(c.head + QString::fromUtf8(c.tail))) << c.window;
        EXPECT_EQ(labelOf(*w, "cbTrader"), QString::fromUtf8(c.partnerLabel)) << c.window;
        EXPECT_EQ(labelOf(*w, "cbspec"), QStringLiteral("型号规格：")) << c.window;
        // A warehouse box must exist exactly where `warehouse` is set; no report may offer a
        // billcode1 box.
        EXPECT_EQ(w->condition(QStringLiteral("cbDepot")) != nullptr, c.warehouse) << c.window;
        EXPECT_EQ(w->condition(QStringLiteral("billcode1")), nullptr) << c.window;
    }
}

// One approved bill of each mould document: each report lists its own under
// its word; the mould order's amount is price times quantity; the returns
// open the return window; a warehouse without bills lists nothing.
TEST_F(MouldReportsTest, EachReportListsItsOwnBills)
{
    // Quantities 1 to 4 make each report's group totals tell apart which bill it picked up; the
    // mould order alone is written without a warehouse.
    bill(QStringLiteral("MOD_ORDER"), 1, 1, 1, false);
    bill(QStringLiteral("MOD_PUR"), 2, 1, 2, true);
    bill(QStringLiteral("MOD_IN"), 3, 1, 3, true);
    bill(QStringLiteral("MOD_IN"), 4, 2, 4, true);
    struct Case
    {
        const char *window;
        int bill;
        const char *group;
        const char *amount;
    };
    // Worked amounts: the mould order's 1 × 3 = 3 is computed, while the others show the stored 1
    // despite quantities 2, 3 and 4.
    const Case cases[] = {
        {"Tfrm_repModorderDetail", 1, "往来单位代号:C01 往来单位名称:乙  共有1条交易记录  出货总数量:1  出货总金额:3", "3"},
        {"Tfrm_repModPurDetailH", 2, "料号:G01 品名:扳手  共有1条交易记录  进货总数量:2  进货总金额:1", "1"},
        {"Tfrm_repModInDetailH", 3, "料号:G01 品名:扳手  共有1条交易记录  进货总数量:3  进货总金额:1", "1"},
        {"Tfrm_repModInDetailHT", 4, "料号:G01 品名:扳手  共有1条交易记录  退货总数量:4  退货总金额:1", "1"},
    };
    for (const Case &c : cases) {
        auto w = open(c.window);
        ASSERT_TRUE(apptest::RunReportFind(*w, 60000)) << c.window << dialogs.messageTexts().join(u'\n').toStdString();
        grid::DataGrid &g = *w->cxComm;
        g.fetchAllRows();
        EXPECT_EQ(groupRows(g), QStringList{QString::fromUtf8(c.group)}) << c.window;
        // The entry at index 1 of the column is compared, not the one at index 0.
        EXPECT_EQ(columnTexts(g, QStringLiteral("单号")).value(1), QStringLiteral("M%1").arg(c.bill)) << c.window;
        EXPECT_EQ(columnTexts(g, QStringLiteral("金额")).value(1), QString::fromUtf8(c.amount)) << c.window;
    }

    auto returns = open("Tfrm_repModInDetailHT");
    ASSERT_TRUE(apptest::RunReportFind(*returns, 60000));
    returns->cxComm->fetchAllRows();
    apptest::WindowStandIns standIns;
    int opened = -1;
    standIns.replace(QStringLiteral("Tfrm_MODINT"), [&](QWidget *owner, int id) -> QWidget * {
        opened = id;
        return new QWidget(owner);
    });
    // Row 1 of the proxy is made current before the bill-code action, which must then open bill 4.
    returns->cxComm->setCurrentIndex(returns->cxComm->proxy()->index(1, 0));
    returns->act_BillCode->trigger();
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("模具退货单"));
    // Closing the subwindows and flushing deferred deletes removes the opened bill window before
    // the next find.
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Every bill was written to warehouse 1, so filtering on warehouse 2 must return no records.
    setText(*returns, "cbDepot", QStringLiteral("2号仓"));
    ASSERT_TRUE(apptest::RunReportFind(*returns, 60000));
    EXPECT_EQ(returns->qryComm->recordCount(), 0);
}
