/*
 * Tests the order report windows: sales order lines by customer and by goods, the purchase plan
 * lines, and the two due-date warnings. The fixture seeds one unit, one customer, one supplier and
 * two goods. order() writes an order with detail lines and then approves it, open() builds a
 * report window from its class record, and lines() reads bill/item pairs back out of the result
 * query. Each test fills conditions, compares BuildQuerySQL with the expected statement, runs the
 * find with RunReportFind and then checks the query rows, the grid's group rows and footers, or
 * the pop-up actions. The last test opens each window from the main window's menu and checks its
 * SYSLOGMARK entry.
 */
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTabBar>

#include <functional>
#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/reports/OrderReports.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "platform/grid/DataGrid.h"

using Kind = grid::GridProxyModel::RowKind;
using namespace reporttest;

namespace {

// Customer 41 "C01 乙", supplier 31 "S01 甲", goods G01 扳手 and G02 螺丝刀.
class OrderReportsTest : public apptest::ReportFixture
{
protected:
    // Trader ids 41 and 31 and goods ids 1 and 2 are the values the tests pass to order() and
    // expect back in group rows.
    void SetUp() override
    {
        // The base fixture runs first, because it sets up the account set that every
        // execAccountSet call writes into.
        ReportFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (41, 'C01', '乙', 0, 1, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (31, 'S01', '甲', 1, 0, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (1, 'G01', '扳手', '10mm', '黑', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (2, 'G02', '螺丝刀', '5mm', '红', 1)"));
    }

    // One detail line. qty and done are decimal strings parsed with Decimal::fromString. dueInDays
    // moves NEEDDATE from today. closed defaults to 0, db::Value() leaves CLOSED null and 1 marks
    // the line closed.
    struct Line
    {
        int goods;
        const char *qty;
        const char *done;
        int dueInDays = 0; // from today
        db::Value closed = db::Value(0);
    };
    // An order (SAL_ORDER or PUR_ORDER) with its lines at 2 each, approved.
    void order(const QString &master, int id, int trader, std::initializer_list<Line> lines)
    {
        // The table name replaces %1 and the detail table takes the same name plus DETAIL, so
        // SAL_ORDER writes SAL_ORDERDETAIL. BILLKIND 1 matches the reports' "BillKind=1" clause.
        // BILLDATE is ten days before today, and BILLSTATE starts at 0.
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID) "
                                      "values (?, ?, ?, 1, 0, ?)")
                           .arg(master),
                       {id, QStringLiteral("DD%1").arg(id), QDate::currentDate().addDays(-10), trader});
        // ITEMNO is pre-incremented, so the lines are numbered 1, 2, 3 in the order they are
        // listed.
        int item = 0;
        for (const Line &l : lines) {
            const db::Decimal q = db::Decimal::fromString(QString::fromLatin1(l.qty));
            // PRICE is fixed at 2 and GOODSAMT is quantity times 2, so qty "4" stores 8. REFERQTY
            // holds the done quantity.
            execAccountSet(QStringLiteral("insert into %1DETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, GOODSAMT, "
                                          "REFERQTY, NEEDDATE, CLOSED) values (?, ?, ?, ?, 2, ?, ?, ?, ?)")
                               .arg(master),
                           {id, ++item, l.goods, q, q * db::Decimal::fromString(u"2"),
                            db::Decimal::fromString(QString::fromLatin1(l.done)),
                            QDate::currentDate().addDays(l.dueInDays), l.closed});
        }
        // Approval comes only after every line is in, so a BILLSTATE=1 filter sees the order
        // complete with its lines.
        execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(master), {id});
    }

    // If the created window is not a Window, qobject_cast gives null and the failure is reported
    // with the class name. The returned pointer then owns nothing.
    template<typename Window = Tfrm_BaseQry>
    std::unique_ptr<Window> open(const char *className)
    {
        auto *w = qobject_cast<Window *>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
        EXPECT_NE(w, nullptr) << className;
        return std::unique_ptr<Window>(w);
    }

    // The bill numbers and line numbers the result lists, in its order.
    static QStringList lines(Tfrm_BaseQry &w, const char16_t *code, const char16_t *item)
    {
        QStringList out;
        // One entry per record in qryComm's order, formatted as code, slash, item, for example
        // "DD1/2". An empty field leaves the part after the slash empty.
        for (int r = 0; r < w.qryComm->recordCount(); ++r)
            out << w.qryComm->displayText(r, w.qryComm->fieldIndex(code)) + u'/' +
                       w.qryComm->displayText(r, w.qryComm->fieldIndex(item));
        return out;
    }
};

} // namespace

// The heads as written out, the finish choice's clause after every other
// condition, and the boxes each report offers.
TEST_F(OrderReportsTest, StatementsFinishChoicesAndBoxes)
{
    // %1 is the Comm grouping text, %2 the quantity column and %3 the detail table. The two sales
    // windows differ only in these, and in their spelling, which normalised() is expected to
    // absorb.
    const QString salesHead = QStringLiteral(
        "select e.code as \"往来单位代号\",e.name as \"往来单位名称\",%1 as \"Comm\",m.billcode as \"单号\",m.billdate "
        "\"单据日期\", c.code as \"料号\",c.name \"品名\",C.specs \"规格\",c.color \"颜色\", d.name as \"单位\",%2 as "
        "\"数量\",b.price as \"单价\",b.Goodsamt \"金额\",b.billid ,e.traderid ,c.goodsid,b.itemno as \"单据项次\" "
        ",b.referqty as \"完成数量\" from sal_order m join %3 b on m.billid=b.billid left join bas_wareinf C on "
        "b.goodsid=c.goodsid left join bas_unit d on c.unitid=d.unitid left join bas_company e on "
        "m.traderid=e.traderid where m.billID>0 and BillKind=1 ");
    const QString byCustomer = salesHead.arg(QStringLiteral("'往来单位代号:'||e.code||' 往来单位名称:'||e.name"),
                                             QStringLiteral("b.QUANTITY"), QStringLiteral("sal_orderdetail"));
    const QString byGoods = salesHead.arg(QStringLiteral("'料号:'||c.code||' 品名:'||c.name"),
                                          QStringLiteral("b.quantity"), QStringLiteral("Sal_orderDetail"));
    // The plan statement left-joins its detail table, so an order without lines still yields one
    // row. The flat-list test relies on this.
    const QString plan = QStringLiteral(
        "select e.code as \"往来单位代号\",e.name as \"往来单位名称\",'料号:'||c.code||' 品名:'||c.name as \"Comm\","
        "m.billcode as \"单号\",m.billdate \"单据日期\", c.code as \"料号\",c.name \"品名\",C.specs \"规格\",c.color "
        "\"颜色\", d.name as \"单位\",b.quantity as \"数量\",b.price as \"单价\",b.goodsamt \"金额\",b.billid "
        ",e.traderid ,c.goodsid,b.itemno as \"单据项次\" ,b.referqty from Pur_Order m left join Pur_OrderDetail b on "
        "m.billid=b.billid left join bas_wareinf C on b.goodsid=c.goodsid left join bas_unit d on c.unitid=d.unitid "
        "left join bas_company e on m.traderid=e.traderid where m.billID>0 and BillKind=1 ");
    // The clauses expected once fill() has set every box, in this exact order. cbBillState item 1
    // adds BILLSTATE=1.
    const QString filled = QStringLiteral(
        " and M.traderid in (select traderid from BAS_COMPANY where name like '%乙%')"
        " and BILLDATE >='2024-03-01' and BILLDATE<='2024-03-31'"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like '%扳%')"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like '%黑%')"
        " and  b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='G01' and CODE<='G09')"
        " and  billCode>='DD1' and billcode<='DD9' and BILLSTATE=1");
    const auto fill = [](Tfrm_BaseQry &w) {
        setText(w, "cbTrader", QStringLiteral("乙"));
        setDate(w, "dtBill1", QDate(2024, 3, 1));
        setDate(w, "dtBill2", QDate(2024, 3, 31));
        setText(w, "cbWare", QStringLiteral("扳"));
        setText(w, "cbColor", QStringLiteral("黑"));
        setText(w, "edtGoods1", QStringLiteral("G01"));
        setText(w, "edtGoods2", QStringLiteral("G09"));
        setText(w, "billcode1", QStringLiteral("DD1"));
        setText(w, "billcode2", QStringLiteral("DD9"));
        choose(w, "cbBillState", 1);
    };
    struct Case
    {
        const char *window;
        QString head;
        const char *tail;
        const char *finishLabel;
    };
    // Each case pairs a window class with its statement head, its order-by tail and the label of
    // its cbFinish box.
    const Case cases[] = {
        {"Tfrm_repSalorderDetail", byCustomer, " order by e.code", "完成与否："},
        {"Tfrm_repSalorderDetailH", byGoods, " order by c.code", "完成否："},
        {"Tfrm_repPurOrderDetailH", plan, " order by c.code", "完成与否："},
    };
    // Indexed by item + 1. No selection (-1) and the empty item (0) add nothing, item 1 adds
    // b.closed=1, and item 2 adds open-or-null.
    const char *finish[] = {"", "", " and b.closed=1 ", " and (b.closed=0 or b.closed is null)"};
    for (const Case &c : cases) {
        auto w = open(c.window);
        const QString tail = QString::fromUtf8(c.tail);
        EXPECT_EQ(labelOf(*w, "cbFinish"), QString::fromUtf8(c.finishLabel)) << c.window;
        auto *box = qobject_cast<QComboBox *>(w->condition(QStringLiteral("cbFinish")));
        // A freshly opened window has nothing selected in the finish box.
        EXPECT_EQ(box->currentIndex(), -1) << c.window;
        EXPECT_EQ(box->count(), 3);
        EXPECT_EQ(box->itemText(0), QString());
        // No item, the empty one, "已完成", "未完成".
        for (int item = -1; item <= 2; ++item) {
            box->setCurrentIndex(item);
            EXPECT_EQ(normalised(w->BuildQuerySQL().literal()),
                      normalised(c.head + QString::fromUtf8(finish[item + 1]) + tail))
                << c.window << " item " << item;
        }
        // None of them asks for a warehouse.
        EXPECT_EQ(w->condition(QStringLiteral("cbDepot")), nullptr) << c.window;
        // Each statement must also run against the database within the 60000 limit.
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << c.window;
    }
    auto w = open("Tfrm_repSalorderDetail");
    EXPECT_EQ(w->condition(QStringLiteral("cbspec")), nullptr);
    EXPECT_EQ(labelOf(*w, "dtBill1"), QStringLiteral("销售日期:"));
    fill(*w);
    // Choosing item 2 after fill() still puts its clause after every filled condition and just
    // before the order-by.
    choose(*w, "cbFinish", 2);
    EXPECT_EQ(normalised(w->BuildQuerySQL().literal()),
              normalised(byCustomer + filled + QStringLiteral(" and (b.closed=0 or b.closed is null) order by e.code")));
    EXPECT_TRUE(apptest::RunReportFind(*w, 60000));
    // Each open() here makes a fresh window that is destroyed when the statement ends.
    EXPECT_EQ(labelOf(*open("Tfrm_repPurOrderDetailH"), "cbTrader"), QStringLiteral("厂商:"));
    EXPECT_EQ(qobject_cast<QComboBox *>(open("Tfrm_repPurOrderDetailH")->condition(QStringLiteral("cbTrader")))->count(), 0);
}

// One order with a closed line, an open one and one never completed (no
// flag), one order without lines: "已完成" lists the closed line, "未完成" the
// other two; the order without lines is nowhere.
TEST_F(OrderReportsTest, FinishedAndOpenLinesOfTheSalesOrders)
{
    // Order 1: goods 1 qty 5 done 5 closed 1, goods 2 qty 4 done 2.5 closed 0, and goods 1 qty 3
    // done 0 with CLOSED null. Order 2 has no lines, and the inner join from sal_order drops it.
    order(QStringLiteral("SAL_ORDER"), 1, 41, {{1, "5", "5", 0, 1}, {2, "4", "2.5"}, {1, "3", "0", 0, db::Value()}});
    order(QStringLiteral("SAL_ORDER"), 2, 41, {});
    auto w = open<Tfrm_baseQry2>("Tfrm_repSalorderDetail");
    // The finish item paired with the sorted bill/item pairs it should list. -1 and 0 list every
    // line, 1 only the closed one.
    const std::pair<int, QStringList> cases[] = {
        {-1, {QStringLiteral("DD1/1"), QStringLiteral("DD1/2"), QStringLiteral("DD1/3")}},
        {0, {QStringLiteral("DD1/1"), QStringLiteral("DD1/2"), QStringLiteral("DD1/3")}},
        {1, {QStringLiteral("DD1/1")}},
        {2, {QStringLiteral("DD1/2"), QStringLiteral("DD1/3")}},
    };
    for (const auto &[item, expected] : cases) {
        choose(*w, "cbFinish", item);
        ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
        QStringList listed = lines(*w, u"单号", u"单据项次");
        // Sorted because ordering by e.code leaves the rows within one customer in no fixed order.
        listed.sort();
        EXPECT_EQ(listed, expected) << item;
    }
    // The completed quantity after the quantity, as stored; the group row
    // counts and sums under "出货".
    choose(*w, "cbFinish", 0);
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    EXPECT_EQ(shownTitles(g),
              QStringLiteral("单号 单据项次 单据日期 料号 品名 规格 颜色 单位 数量 完成数量 单价 金额").split(u' '));
    EXPECT_EQ(groupRows(g), QStringList{QStringLiteral(
                                "往来单位代号:C01 往来单位名称:乙  共有3条交易记录  出货总数量:12  出货总金额:24")});
    // mid(1, 3) skips row 0, the group row, leaving the three data rows' completed quantities.
    QStringList done = columnTexts(g, QStringLiteral("完成数量")).mid(1, 3);
    done.sort();
    EXPECT_EQ(done, (QStringList{QStringLiteral("0"), QStringLiteral("2.5"), QStringLiteral("5")}));

    // By goods: one group per goods, the open lines only.
    auto byGoods = open<Tfrm_baseQry2>("Tfrm_repSalorderDetailH");
    // Only the open lines remain: DD1/3 (G01, qty 3, amount 6) and DD1/2 (G02, qty 4, amount 8),
    // one group per goods.
    choose(*byGoods, "cbFinish", 2);
    ASSERT_TRUE(apptest::RunReportFind(*byGoods, 60000));
    byGoods->cxComm->fetchAllRows();
    EXPECT_EQ(groupRows(*byGoods->cxComm),
              (QStringList{QStringLiteral("料号:G01 品名:扳手  共有1条交易记录  出货总数量:3  出货总金额:6"),
                           QStringLiteral("料号:G02 品名:螺丝刀  共有1条交易记录  出货总数量:4  出货总金额:8")}));
}

// The plans are a flat list: a plan without lines once with empty line
// columns, no group rows, the view footer counting and summing.
TEST_F(OrderReportsTest, ThePlanLinesAreAFlatListWithTheViewFooterOnly)
{
    // Order 1 has two lines and order 2 has none. The left join yields three rows, with order 2's
    // line columns empty.
    order(QStringLiteral("PUR_ORDER"), 1, 31, {{1, "5", "1"}, {2, "4", "0"}});
    order(QStringLiteral("PUR_ORDER"), 2, 31, {});
    auto w = open<Tfrm_baseQry2>("Tfrm_repPurOrderDetailH");
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    // Three rows, all of kind Data, so no group header or footer rows are inserted.
    ASSERT_EQ(g.proxy()->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(g.proxy()->rowKind(r), Kind::Data) << r;
    EXPECT_EQ(shownTitles(g), QStringLiteral("往来单位代号 往来单位名称 单号 单据项次 单据日期 料号 品名 规格 颜色 单位 "
                                             "数量 进货数量 单价 金额")
                                  .split(u' '));
    QStringList listed = lines(*w, u"单号", u"料号");
    listed.sort();
    // "DD2/" is the line-less plan, whose 料号 is empty.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("DD1/G01"), QStringLiteral("DD1/G02"), QStringLiteral("DD2/")}));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("单位"))), QStringLiteral("合计"));
    // The footer sums only the two real lines: quantity 5 + 4 = 9 and amount 10 + 8 = 18.
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("数量"))), QStringLiteral("9"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("金额"))), QStringLiteral("18"));
}

// Due today with 9 of 10 delivered: listed; fully delivered, closed or due
// tomorrow: not. Only the last due date adds its own clause.
TEST_F(OrderReportsTest, TheWarningsListTheLinesDueAndOpen)
{
    // Lines: 1 due today with 9 of 10 done and CLOSED null (listed), 2 fully done, 3 closed, 4 due
    // tomorrow, 5 due three days ago with none done (listed). They come by NeedDate ascending, so
    // DD1/5 precedes DD1/1.
    order(QStringLiteral("SAL_ORDER"), 1, 41,
          {{1, "10", "9", 0, db::Value()}, {1, "10", "10"}, {2, "10", "9", 0, 1}, {2, "10", "9", 1}, {2, "10", "0", -3}});
    // A purchase order due today with 9 of 10 done. Only the purchase warning lists it.
    order(QStringLiteral("PUR_ORDER"), 2, 31, {{1, "10", "9"}});
    auto sales = open("Tfrm_repSalOrdeDateOut");
    ASSERT_TRUE(apptest::RunReportFind(*sales, 60000));
    EXPECT_EQ(lines(*sales, u"BILLCODE", u"ITEMNO"), (QStringList{QStringLiteral("DD1/5"), QStringLiteral("DD1/1")}));
    EXPECT_EQ(shownTitles(*sales->DBGridEh1),
              QStringLiteral("客户名称 单号 单据项次 出货日期 货品编码 品名 规格 颜色 单位 数量 已出货数量").split(u' '));
    // Row 1 is DD1/1, whose due date is today, shown in yyyy-MM-dd form.
    EXPECT_EQ(sales->qryComm->displayText(1, sales->qryComm->fieldIndex(u"NEEDDATE")),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    const QDate yesterday = QDate::currentDate().addDays(-1);
    setDate(*sales, "dtNeed2", yesterday);
    const QString sql = sales->BuildQuerySQL().literal();
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" and B.NeedDate<='%1' order by NeedDate asc")
                                 .arg(yesterday.toString(Qt::ISODate))))
        << sql.toStdString();
    ASSERT_TRUE(apptest::RunReportFind(*sales, 60000));
    EXPECT_EQ(lines(*sales, u"BILLCODE", u"ITEMNO"), QStringList{QStringLiteral("DD1/5")});

    // The purchase warning opens its order as "采购订购单".
    auto purchase = open("Tfrm_repPurOrdeDateOut");
    EXPECT_EQ(labelOf(*purchase, "dtNeed1"), QStringLiteral("收货日期:"));
    ASSERT_EQ(purchase->PopupMenu1->actions(), QList<QAction *>{purchase->act_BillCode});
    EXPECT_EQ(purchase->act_BillCode->text(), QStringLiteral("查看订单"));
    apptest::WindowStandIns standIns;
    int opened = -1;
    standIns.replace(QStringLiteral("Tfrm_PurOrder"), [&](QWidget *owner, int id) -> QWidget * {
        opened = id;
        return new QWidget(owner);
    });
    // Before any find the result has no rows, so the action has no bill to open.
    purchase->act_BillCode->trigger(); // nothing found yet: nothing opens
    EXPECT_EQ(opened, -1);
    ASSERT_TRUE(apptest::RunReportFind(*purchase, 60000));
    EXPECT_EQ(lines(*purchase, u"BILLCODE", u"ITEMNO"), QStringList{QStringLiteral("DD2/1")});
    purchase->act_BillCode->trigger();
    // The action opens the current row's BILLID, here 2.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("采购订购单"));
    // Closing every sub-window and flushing deferred deletes leaves the MDI area empty for the
    // next window.
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every window of the order, mould, price-list and brief reports opens from
// its menu item (the hidden sales warning too) under the menu's caption; the
// entry row names the designed caption.
TEST_F(OrderReportsTest, EachWindowOpensFromItsMenuAndLogsItsDesignedCaption)
{
    // The menu entries are run only after start-up and log-in succeed.
    ASSERT_TRUE(startAndLogIn());
    // Each pair is the menu caption to run and the designed caption logged as "进入" plus that text.
    // One designed caption begins with a space.
    const std::pair<const char *, const char *> windows[] = {
        {"销售订单明细表--按客户", "销售订单明细表--按客户"},
        {"销售订单明细表--按产品", "销售订单明细表--按货品"},
        {"采购计划明细表", "采购进货明细表--按货品"},
        {"销售订单预警", "销售订单到期预警"},
        {"采购订单到期预警", " 采购订购单到期预警"},
        {"客户起模订单明细表", "客户起模订单明细表"},
        {"模具加工订购单明细表", "模具加工订购明细表"},
        {"模具进货明细表", "模具进货明细表"},
        {"模具退货明细表", "模具退货明细表"},
        {"销售报价明细表", "销售报价明细表"},
        {"采购报价明细表", "采购报价明细表"},
        {"经营简报（一）", "经营简报"},
        {"经营简报（二）", "经营简报（二）"},
        {"低于参考销价产品报表", "低于参考销价产品报表"},
    };
    for (const auto &[menu, designed] : windows) {
        const QString caption = QString::fromUtf8(menu);
        mainWindow->runMenuEntry(caption);
        // Exactly one sub-window per entry, which holds only because each iteration closes its
        // window at the end.
        ASSERT_EQ(mainWindow->mdiArea()->subWindowList().size(), 1) << menu;
        auto *w = qobject_cast<Tfrm_BaseQry *>(mainWindow->mdiArea()->subWindowList().first()->widget());
        ASSERT_NE(w, nullptr) << menu;
        EXPECT_EQ(w->windowTitle(), mainWindow->mdiArea()->subWindowList().first()->windowTitle()) << menu;
        // Entering the window writes exactly one SYSLOGMARK row carrying its designed caption.
        EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"),
                                  {db::Value(QStringLiteral("进入") + QString::fromUtf8(designed))})
                      .toInt(),
                  1)
            << menu;
        mainWindow->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
