/*
 * Tests the sales and purchase price-list reports. The fixture seeds one unit, two customers and
 * two goods, with goods 1 given PERNUM 12. quotation() writes one approved sales quotation of a
 * single line. The first test compares each window's statement, empty and fully filled, and runs
 * it. The second checks grouping by partner, ordering by effect date, price rounding, the check
 * column in the grid and the print preview, and the three drill-down actions.
 */
#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>

#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/reports/PriceListReports.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using namespace reporttest;

namespace {

// Customers 41 "C01 乙" and 42 "C02 丙", goods 1 "XA1Y" 扳手 and 2 "B2" 螺丝刀.
class PriceListReportsTest : public apptest::ReportFixture
{
protected:
    // Goods 1's code "XA1Y" contains "A1" and goods 2's "B2" does not, which is what the code
    // filter tests rely on.
    void SetUp() override
    {
        ReportFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (41, 'C01', '乙', 0, 1, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (42, 'C02', '丙', 0, 1, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID, PERNUM) "
                                      "values (1, 'XA1Y', '扳手', '10mm', '黑', 1, 12)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (2, 'B2', '螺丝刀', '5mm', '红', 1)"));
    }

    // Every price-list window is expected to be a Tfrm_baseQry2. On a mismatch the failure is
    // reported and the pointer owns nothing.
    std::unique_ptr<Tfrm_baseQry2> open(const char *className)
    {
        auto *w = qobject_cast<Tfrm_baseQry2 *>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
        EXPECT_NE(w, nullptr) << className;
        return std::unique_ptr<Tfrm_baseQry2>(w);
    }

    // A sales quotation of one line.
    void quotation(int id, int trader, const char *effect, int goods, const char *price)
    {
        // BILLDATE is fixed at 2024-03-01 and the effect date comes from the caller as text.
        // BILLSTATE starts at 0 and is set to 1 only after the line is written.
        execAccountSet(QStringLiteral("insert into SAL_RPICE (BILLID, BILLCODE, BILLDATE, BILLSTATE, TRADERID, "
                                      "EFFECTDATE, CLOSED) values (?, ?, '2024-03-01', 0, ?, ?, 0)"),
                       {id, QStringLiteral("SJ%1").arg(id), trader, QString::fromLatin1(effect)});
        execAccountSet(QStringLiteral("insert into SAL_RPICEDETAIL (BILLID, ITEMNO, GOODSID, PRICE) values (?, 1, ?, ?)"),
                       {id, goods, db::Decimal::fromString(QString::fromLatin1(price))});
        execAccountSet(QStringLiteral("update SAL_RPICE set BILLSTATE=1 where BILLID=?"), {id});
    }
};

} // namespace

// Every box filled: the clauses on the joined tables, the code as a
// contained pattern; the purchase report reads its own tables.
TEST_F(PriceListReportsTest, TheStatementReadsTheJoinedTables)
{
    // %1 names the master table and the detail table is the same name plus "detail". Both windows
    // share this head.
    const QString head = QStringLiteral(
        "select d.traderid,d.code,d.name as companyName,a.billcode ,a.effectdate,a.closed ,b.goodsid ,c.code as "
        "warecode,c.name as warename,c.specs ,c.color , c.pernum ,e.name ,b.price,b.billid from %1 a join %1detail b "
        "on a.billid=b.billid join bas_wareinf c on b.goodsid=c.goodsid join bas_company d on a.traderid=d.traderid "
        "join bas_unit e on c.unitid=e.unitid where a.billid>0 ");
    const QString tail = QStringLiteral(" order by a.traderid,b.goodsid,effectdate");
    // Each tuple gives the window class, its own quotation table and the label of its trader box.
    for (const auto &[window, table, label] : {std::tuple{"Tfrm_repSalPriceDetail", "sal_rpice", "客户:"},
                                               std::tuple{"Tfrm_repPurPriceDetail", "pur_rpice", "厂商:"}}) {
        auto w = open(window);
        const QString h = head.arg(QString::fromLatin1(table));
        // With nothing filled in, the statement is the head followed directly by the order-by
        // tail.
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()), normalised(h + tail)) << window;
        EXPECT_EQ(labelOf(*w, "cbTrader"), QString::fromUtf8(label));
        EXPECT_EQ(labelOf(*w, "edtGoods1"), QStringLiteral("货物料号："));
        // There is only one goods code box, and its value is matched as a contained pattern, like
        // '%A1%', not as a range.
        EXPECT_EQ(w->condition(QStringLiteral("edtGoods2")), nullptr);
        setText(*w, "cbTrader", QStringLiteral("乙"));
        setDate(*w, "dtBill1", QDate(2024, 3, 1));
        setDate(*w, "dtBill2", QDate(2024, 3, 31));
        setText(*w, "cbWare", QStringLiteral("扳"));
        setText(*w, "cbspec", QStringLiteral("10"));
        setText(*w, "cbColor", QStringLiteral("黑"));
        setText(*w, "edtGoods1", QStringLiteral("A1"));
        setText(*w, "billcode1", QStringLiteral("SJ1"));
        setText(*w, "billcode2", QStringLiteral("SJ9"));
        choose(*w, "cbBillState", 1);
        // The clauses follow the box order: trader name, the date range, then goods name, spec,
        // colour and code, then the bill code range, then state.
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()),
                  normalised(h +
                             QStringLiteral(" and d.name like '%乙%' and BILLDATE >='2024-03-01' and "
                                            "BILLDATE<='2024-03-31' and  c.NAME like '%扳%' and c.SPECS like '%10%' and "
                                            "c.COLOR like '%黑%' and c.code like '%A1%' and  billCode>='SJ1' and "
                                            "billcode<='SJ9' and a.BILLSTATE=1") +
                             tail))
            << window;
        // On failure the collected message boxes are printed alongside the window name.
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << window << dialogs.messageTexts().join(u'\n').toStdString();
    }
}

// "A1" finds "XA1Y"; one partner's quotations for one goods come by effect
// date inside the partner's group, which has no summaries; the three pop-up
// items open the quotation, the partner and the goods.
TEST_F(PriceListReportsTest, QuotationsByPartnerAndEffectDateWithTheirDrillDowns)
{
    // 乙 has SJ1 (goods 1, effect 03-10), SJ2 (goods 1, effect 03-01) and SJ3 (goods 2, filtered
    // out by "A1"). 丙 has SJ4 (goods 1).
    quotation(1, 41, "2024-03-10", 1, "5.5");
    quotation(2, 41, "2024-03-01", 1, "5");
    quotation(3, 41, "2024-03-01", 2, "7");
    quotation(4, 42, "2024-03-01", 1, "6.125");
    // SJ4 is closed after approval. It is still listed, and its flag drives the tick checks below.
    execAccountSet(QStringLiteral("update SAL_RPICE set CLOSED=1 where BILLID=4"));
    auto w = open("Tfrm_repSalPriceDetail");
    setText(*w, "edtGoods1", QStringLiteral("A1"));
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000)) << dialogs.messageTexts().join(u'\n').toStdString();
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    EXPECT_EQ(groupRows(g), (QStringList{QStringLiteral("丙"), QStringLiteral("乙")}));
    // 丙's line, then 乙's by effect date; each group ends in its footer,
    // which stays empty.
    EXPECT_EQ(columnTexts(g, QStringLiteral("BILLCODE")),
              (QStringList{QString(), QStringLiteral("SJ4"), QString(), QString(), QStringLiteral("SJ2"),
                           QStringLiteral("SJ1"), QString()}));
    EXPECT_EQ(g.proxy()->rowKind(2), grid::GridProxyModel::RowKind::GroupFooter);
    EXPECT_EQ(g.proxy()->rowKind(6), grid::GridProxyModel::RowKind::GroupFooter);
    for (int c = 0; c < g.proxy()->columnCount(); ++c)
        EXPECT_EQ(g.proxy()->index(6, c).data().toString(), QString()) << c;
    EXPECT_EQ(columnTexts(g, QStringLiteral("PRICE")).mid(4, 2),
              (QStringList{QStringLiteral("5"), QStringLiteral("5.5")}));
    // The stored 6.125 is shown with two decimals, as 6.13.
    EXPECT_EQ(columnTexts(g, QStringLiteral("PRICE")).value(1), QStringLiteral("6.13"));
    EXPECT_FALSE(g.isFooterVisible());
    EXPECT_EQ(shownTitles(g),
              QStringLiteral("客户名称 报价单号 生效日期 终止否 料号 品名 规格 颜色 单位 单位含数 单价").split(u' '));
    // "终止否" is a flag: a tick in the grid and in the print (SJ4's), never 0
    // or 1; the dates as every report shows them.
    EXPECT_EQ(g.column(g.findColumn(QStringLiteral("CLOSED"))).kind, grid::ColumnKind::Check);
    EXPECT_EQ(columnTexts(g, QStringLiteral("EFFECTDATE")).value(1), QStringLiteral("2024-03-01"));
    const QStringList printed = apptest::PreviewText(*w).split(u'\n');
    // Only SJ4 is closed, so the preview holds exactly one tick and no bare 0 or 1 cell.
    EXPECT_EQ(printed.count(QStringLiteral("√")), 1) << printed.join(u'|').toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("0")) || printed.contains(QStringLiteral("1")))
        << printed.join(u'|').toStdString();

    ASSERT_EQ(w->PopupMenu1->actions(), (QList<QAction *>{w->act_viewCompany, w->act_BillCode, w->act_ware}));
    // Row 5 is SJ1, so the bill action should open quotation id 1.
    g.setCurrentIndex(g.proxy()->index(5, 0)); // SJ1
    apptest::WindowStandIns standIns;
    int opened = -1;
    standIns.replace(QStringLiteral("Tfrm_SalePrice"), [&](QWidget *owner, int id) -> QWidget * {
        opened = id;
        return new QWidget(owner);
    });
    w->act_BillCode->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("销售报价"));
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The partner and goods actions open modal dialogs. onModal records each title and rejects it,
    // so trigger() returns.
    for (const auto &[action, caption] : {std::pair{w->act_viewCompany, "往来单位资料查看"},
                                          std::pair{w->act_ware, "料号资料查看"}}) {
        QString shown;
        testsupport::onModal<QDialog>([&](QDialog *d) {
            shown = d->windowTitle();
            d->reject();
        });
        action->trigger();
        EXPECT_EQ(shown, QString::fromUtf8(caption));
    }
}
