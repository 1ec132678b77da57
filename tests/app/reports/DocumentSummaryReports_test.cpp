/*
 * Tests the summary report windows of the query base. A fixture seeds an account set with
 * suppliers, goods and purchase bills. Each test opens a window from its report record, fills
 * condition boxes by name, and runs the find. It then checks the built SQL, the result rows, the
 * grid footers, the preview and print text, the Excel export, rights and templates, and how the
 * main menu opens the windows. Every window is opened fresh and released at the end of its scope,
 * so no condition carries over between windows.
 */
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>

#include <algorithm>
#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/printing/TPreviewForm.h"
#include "app/reports/DocumentSummaryReports.h"
#include "app/support/AppFixture.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/RenderedReport.h"
#include "support/ModalDriver.h"
#include "support/WaitUntil.h"

using DS = ui::DialogService;

namespace {


using reporttest::normalised;
using reporttest::recordOf;
using reporttest::setDate;
using reporttest::setText;

// Picks the bill state by combo index. The statement cases expect index 1 to add BILLSTATE=1 and
// index 0 to add BILLSTATE=0.
void setState(Tfrm_BaseQry &w, int index)
{
    auto *box = qobject_cast<QComboBox *>(w.condition(QStringLiteral("cbBillState")));
    // ASSERT_NE in a void function ends only this helper on failure, so the calling test carries
    // on with the state left unchanged.
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(index);
}

class SummaryReportsTest : public apptest::ReportFixture
{
protected:
    // Builds the window from the report record named by its class. The unique_ptr deletes the
    // window when the test's variable goes out of scope.
    std::unique_ptr<Tfrm_BaseQry> open(const char *className)
    {
        return std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
    }

    static bool find(Tfrm_BaseQry &w)
    {
        // Wraps the fixture's report find with a limit of 60000. The result is false when the find
        // does not succeed, which the tests check with ASSERT_TRUE before reading rows.
        return apptest::RunReportFind(w, 60000);
    }

    // The partner name -> amount of a summary by partner.
    static QMap<QString, QString> amounts(const Tfrm_BaseQry &w, const char *amountField)
    {
        // Keys are the raw 厂商名称 values and values are the amount column's display text, so amounts
        // compare as formatted strings such as "150.5". Two rows with the same name would keep
        // only the last.
        QMap<QString, QString> out;
        const int f = w.qryComm->fieldIndex(QString::fromUtf8(amountField));
        for (int r = 0; r < w.qryComm->recordCount(); ++r)
            out.insert(w.qryComm->value(r, w.qryComm->fieldIndex(u"厂商名称")).toString(), w.qryComm->displayText(r, f));
        return out;
    }

    // The business of the tests: three suppliers, two goods, purchase
    // receipts and a return.
    void addBusiness()
    {
        // The unit and warehouse 1 are what every goods row and bill below refers to.
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'K1', '一号仓')"));
        // The names hold a quote and a percent sign. "A500B" sits beside "A50%B" so a typed "50%"
        // can show whether the percent sign is matched literally or as a wildcard.
        const QList<QList<db::Value>> suppliers = {{11, QStringLiteral("S01"), QStringLiteral("O'Brien")},
                                                   {12, QStringLiteral("S02"), QStringLiteral("A50%B")},
                                                   {13, QStringLiteral("S03"), QStringLiteral("A500B")}};
        for (const QList<db::Value> &s : suppliers)
            execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                          "values (?, ?, ?, 1, 0, 0)"),
                           s);
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (1, 'G01', '扳手', '10mm', '黑', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (2, 'G02', '螺丝刀', '5mm', '红', 1)"));
        // Line amounts are quantity times price: bill 1 is 6*10 + 8*5 = 100. Bills 1 and 2
        // together give S01 150.5 on receipts. Bill 2 is left saved (state 0) and bill 3 is a
        // return (kind 2).
        bill(1, 1, 1, 11, {{1, "6", "10"}, {2, "8", "5"}});   // S01: 100, approved
        bill(2, 1, 0, 11, {{1, "5.05", "10"}});                // S01: 50.5, saved
        bill(3, 2, 1, 11, {{1, "3", "10"}});                  // S01: return of 30, approved
        bill(4, 1, 1, 12, {{2, "4", "5"}});                   // S02: 20
        bill(5, 1, 1, 13, {{2, "1.4", "5"}});                 // S03: 7
    }

    // Quantity and price are kept as text so Decimal parses them exactly, for example "5.05" times
    // "10" giving 50.5 with no binary rounding.
    struct Line
    {
        int goods;
        const char *qty;
        const char *price;
    };
    // Writes the head as saved, then its lines, and only then sets a nonzero state. A bill is
    // therefore approved only after all its lines exist. The code takes the form CJ plus the id
    // padded to four digits (id 5 gives CJ0005), and the date is day id of March 2024.
    void bill(int id, int kind, int state, int trader, std::initializer_list<Line> lines)
    {
        execAccountSet(QStringLiteral("insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "STOREID) values (?, ?, ?, ?, 0, ?, 1)"),
                       {id, QStringLiteral("CJ%1").arg(id, 4, 10, QLatin1Char('0')), QDate(2024, 3, id), kind, trader});
        // Item numbers start at 1 and follow the order of the initializer list.
        int item = 0;
        for (const Line &l : lines) {
            const db::Decimal q = db::Decimal::fromString(QString::fromLatin1(l.qty));
            const db::Decimal p = db::Decimal::fromString(QString::fromLatin1(l.price));
            execAccountSet(QStringLiteral("insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, AMOUNT) "
                                          "values (?, ?, ?, ?, ?, ?)"),
                           {id, ++item, l.goods, q, p, q * p});
        }
        // State 0 leaves the bill as inserted, so no update is run for saved bills.
        if (state)
            execAccountSet(QStringLiteral("update PUR_BUY set BILLSTATE=? where BILLID=?"), {state, id});
    }
};

} // namespace

// Each report's statement as written out below, with the values written in. The
// goods summaries name the lines' D.GOODSID in their goods clauses (a bare
// GOODSID is ambiguous beside the goods table).
TEST_F(SummaryReportsTest, StatementsReadAsWrittenOut)
{
    // The expected statements are split into a head and a tail so each case can splice its
    // condition clauses between them. Both sides go through normalised before they are compared.
    const QString byPartnerHead = QStringLiteral(
        "Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As \"进货金额\"  "
        "From pur_buy M  Left Outer Join pur_buydetail  D On M.BillID=D.BillID   Left join bas_company C on "
        "M.traderid=C.traderid  Where M.billkind=1 ");
    const QString byPartnerTail = QStringLiteral(" Group By M.TraderID,C.name,c.code");
    // Unlike the plan head below, the receipt goods head sums rounded Numeric(18,6) amounts in a
    // subquery grouped by D.GoodsID, then joins goods and unit outside it.
    const QString byGoodsHead = QStringLiteral(
        " Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as \"颜色\",E.name "
        "\"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
        "Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From Pur_buy M   Left Outer Join "
        "Pur_buyDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1");
    const QString byGoodsTail = QStringLiteral(
        " Group By D.GoodsID) G left join bas_wareinf c on G.GoodsID=c.goodsid Left join bas_unit e on c.unitid=e.unitid");
    const QString transferHead = QStringLiteral(
        "select e.goodsid,Max(e.code) \"料号\",max(e.name) \"品名\",Max(e.specs) \"规格\",Max(e.color) \"颜色\",Max(f.name) "
        "as \"单位\",c.name as \"出库仓库\",d.name as \"入库仓库\", sum(b.d_pakage ) as \"出入库支数\",sum(b.modqty ) as "
        "\"出入库零码\",sum(b.quantity) as \"出入库数量\", sum(b.amount) as \"出入库金额\" from depot_inout A join  "
        "depot_inoutdetail b on a.billid=b.billid  left join bas_depot c on c.storeid=a.storeid  left join bas_depot d "
        "on d.storeid=a.instoreid  left join bas_wareinf e on b.goodsid=e.goodsid   left join bas_unit f on "
        "e.unitid=f.unitid  where 1=1");
    const QString transferTail = QStringLiteral(" group by e.goodsid, c.name  ,d.name");
    // The plan summary reads pur_order and pur_orderdetail and sums GoodsAmt unrounded. It reuses
    // the receipt goods tail because both group the same way.
    const QString planHead = QStringLiteral(
        " Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as \"颜色\",E.name "
        "\"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  Sum(D.GoodsAmt) As "
        "GoodsAmt From pur_order M   Left Outer Join Pur_orderDetail D On M.BillID=D.BillID  Where 1=1  And "
        "m.BillID>=0   and billKind=1");

    using Fill = std::function<void(Tfrm_BaseQry &)>;
    const Fill none = [](Tfrm_BaseQry &) {};
    // Partner text, a last date and the approved state together give the partner clause,
    // BILLDATE<= and BILLSTATE=1, in that order.
    const Fill partnerLastDateApproved = [](Tfrm_BaseQry &w) {
        setText(w, "cbTrader", QStringLiteral("张"));
        setDate(w, "dtBill2", QDate(2024, 3, 31));
        setState(w, 1);
    };
    const Fill lastDateSaved = [](Tfrm_BaseQry &w) {
        setDate(w, "dtBill2", QDate(2024, 3, 31));
        setState(w, 0);
    };
    // A first date alone gives only a BILLDATE >= clause.
    const Fill firstDateOnly = [](Tfrm_BaseQry &w) { setDate(w, "dtBill1", QDate(2024, 3, 1)); };
    const Fill lastCode = [](Tfrm_BaseQry &w) { setText(w, "edtGoods2", QStringLiteral("G9")); };
    const Fill firstCode = [](Tfrm_BaseQry &w) { setText(w, "edtGoods1", QStringLiteral("G1")); };
    const Fill bothCodes = [](Tfrm_BaseQry &w) {
        setText(w, "edtGoods1", QStringLiteral("G1"));
        setText(w, "edtGoods2", QStringLiteral("G9"));
    };
    // The receipt summary by partner wraps this text as '%扳%', while the goods summaries wrap it
    // as '扳%'.
    const Fill goodsName = [](Tfrm_BaseQry &w) { setText(w, "cbWare", QStringLiteral("扳")); };
    const Fill bills = [](Tfrm_BaseQry &w) {
        setText(w, "billcode1", QStringLiteral("CJ01"));
        setText(w, "billcode2", QStringLiteral("CJ09"));
    };
    // cbinDeot is the receiving warehouse (a.instoreid) and cbDepot the sending one (a.storeid).
    // Both are matched by name through bas_depot.
    const Fill warehouses = [](Tfrm_BaseQry &w) {
        setText(w, "cbinDeot", QStringLiteral("二号仓"));
        setText(w, "cbDepot", QStringLiteral("一号仓"));
        setDate(w, "dtBill1", QDate(2024, 1, 1));
        setDate(w, "dtBill2", QDate(2024, 3, 31));
    };

    struct Case
    {
        const char *window;
        Fill fill;
        QString expected;
    };
    // The partner clause is matched by name through a subquery on BAS_COMPANY, with the typed text
    // wrapped in % on both sides.
    const QString partner = QStringLiteral(" and M.traderid in (select traderid from BAS_COMPANY where name like '%张%')");
    const Case cases[] = {
        {"Tfrm_repPurJHSum", none, byPartnerHead + byPartnerTail},
        {"Tfrm_repPurJHSum", partnerLastDateApproved,
         byPartnerHead + partner + QStringLiteral(" and BILLDATE<='2024-03-31' and BILLSTATE=1") + byPartnerTail},
        {"Tfrm_repPurJHSum", lastCode,
         byPartnerHead + QStringLiteral(" and GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<='G9')") +
             byPartnerTail},
        {"Tfrm_repPurJHSum", bothCodes,
         byPartnerHead +
             QStringLiteral(" and  GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='G1' and CODE<='G9')") +
             byPartnerTail},
        {"Tfrm_repPurJHSum", goodsName,
         byPartnerHead + QStringLiteral(" and GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like '%扳%')") +
             byPartnerTail},
        {"Tfrm_repPurJHSum", bills,
         byPartnerHead + QStringLiteral(" and  billCode>='CJ01' and billcode<='CJ09'") + byPartnerTail},
        {"Tfrm_repPurJHSumH", none, byGoodsHead + byGoodsTail},
        {"Tfrm_repPurJHSumH", partnerLastDateApproved,
         byGoodsHead + partner + QStringLiteral(" and BILLDATE<='2024-03-31' and BILLSTATE=1") + byGoodsTail},
        {"Tfrm_repPurJHSumH", firstCode,
         byGoodsHead + QStringLiteral(" and D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='G1')") +
             byGoodsTail},
        {"Tfrm_repPurJHSumH", goodsName,
         byGoodsHead + QStringLiteral(" and D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like '扳%')") +
             byGoodsTail},
        {"Tfrm_repDepotInoutSum", none, transferHead + transferTail},
        {"Tfrm_repDepotInoutSum", warehouses,
         transferHead + QStringLiteral(" and a.instoreid in (select storeid from bas_depot where name='二号仓')"
                                       " and a.storeid in (select storeid from bas_depot where name='一号仓')"
                                       " and BILLDATE >='2024-01-01' and BILLDATE<='2024-03-31'") +
             transferTail},
        {"Tfrm_repDepotInoutSum", bothCodes,
         transferHead +
             QStringLiteral(" and  b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='G1' and CODE<='G9')") +
             transferTail},
        {"Tfrm_repPurorderSumH", none, planHead + byGoodsTail},
        {"Tfrm_repPurorderSumH", lastDateSaved,
         planHead + QStringLiteral(" and BILLDATE<='2024-03-31' and BILLSTATE=0") + byGoodsTail},
        {"Tfrm_repPurorderSumH", firstDateOnly, planHead + QStringLiteral(" and BILLDATE >='2024-03-01'") + byGoodsTail},
    };
    // Each case gets a fresh window, so only its own fill shapes the statement. The window class
    // is printed when a case fails.
    for (const Case &c : cases) {
        auto w = open(c.window);
        c.fill(*w);
        // literal() is taken so that the compared text carries the values written in.
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()), normalised(c.expected)) << c.window;
    }
    // The plan summary has no partner and no warehouse box: its statement
    // never takes those clauses.
    auto plan = open("Tfrm_repPurorderSumH");
    // A null condition means the window has no such box, so its statement cannot carry a partner
    // or warehouse clause.
    EXPECT_EQ(plan->condition(QStringLiteral("cbTrader")), nullptr);
    EXPECT_EQ(plan->condition(QStringLiteral("cbDepot")), nullptr);
    // Nor do the sales order summaries show a warehouse box.
    EXPECT_EQ(open("Tfrm_repSalOrderSum")->condition(QStringLiteral("cbDepot")), nullptr);
}

TEST_F(SummaryReportsTest, TypedQuotesAndPercentsMatchThemselves)
{
    // With the seeded names, a quote or percent sign typed into the partner box must reach the
    // database as a literal character.
    addBusiness();
    auto w = open("Tfrm_repPurJHSum");
    setText(*w, "cbTrader", QStringLiteral("O'Brien"));
    ASSERT_TRUE(find(*w));
    // Only O'Brien matches, so the quote neither breaks the statement nor widens the match.
    EXPECT_EQ(amounts(*w, "进货金额").keys(), QStringList{QStringLiteral("O'Brien")});
    setText(*w, "cbTrader", QStringLiteral("50%"));
    ASSERT_TRUE(find(*w));
    // "50%" finds A50%B but not A500B, which shows the percent sign is matched as a literal
    // character.
    EXPECT_EQ(amounts(*w, "进货金额").keys(), QStringList{QStringLiteral("A50%B")});
    // Texts far longer than the names they meet find nothing, without an error.
    for (const char *box : {"cbTrader", "cbDepot", "cbWare", "edtGoods1"}) {
        // Each box keeps its long text as the next one is filled, so later finds run with several
        // 300-character texts at once. They must still succeed and return no rows.
        setText(*w, box, QString(300, u'长'));
        // On failure, any dialog message texts are printed to show what went wrong.
        EXPECT_TRUE(find(*w)) << box << dialogs.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(w->qryComm->recordCount(), 0) << box;
    }
}

TEST_F(SummaryReportsTest, ReceiptAndReturnSummariesSumTheirBills)
{
    addBusiness();
    auto receipts = open("Tfrm_repPurJHSum");
    ASSERT_TRUE(find(*receipts));
    using Map = QMap<QString, QString>;
    // O'Brien is 100 + 50.5 from approved bill 1 and saved bill 2. Return bill 3 is left out
    // because this summary keeps billkind=1 only.
    EXPECT_EQ(amounts(*receipts, "进货金额"),
              (Map{{QStringLiteral("O'Brien"), QStringLiteral("150.5")},
                   {QStringLiteral("A50%B"), QStringLiteral("20")},
                   {QStringLiteral("A500B"), QStringLiteral("7")}}));
    setText(*receipts, "cbTrader", QStringLiteral("O'"));
    // Approved only, with partner text "O'": bill 2 drops out and 100 remains.
    setState(*receipts, 1);
    ASSERT_TRUE(find(*receipts));
    EXPECT_EQ(amounts(*receipts, "进货金额"), (Map{{QStringLiteral("O'Brien"), QStringLiteral("100")}}));

    // The return summary finds only bill 3, 3 * 10 = 30. Its amount still sits under the field
    // named 进货金额, which amounts() reads.
    auto returns = open("Tfrm_repPurTHSum");
    ASSERT_TRUE(find(*returns));
    EXPECT_EQ(amounts(*returns, "进货金额"), (Map{{QStringLiteral("O'Brien"), QStringLiteral("30")}}));
    // The partner id stays out of the grid; the amount is titled "退货金额".
    QStringList titles;
    // Only shown columns are listed, so 厂商ID is absent from titles.
    for (const grid::GridColumn &c : returns->DBGridEh1->columns())
        titles << c.shownTitle();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("厂商名称"), QStringLiteral("厂商编号"), QStringLiteral("退货金额")}));
}

TEST_F(SummaryReportsTest, TheGoodsSummaryFormatsByTheLoginDecimalsAndCountsAndSums)
{
    addBusiness();
    auto w = open("Tfrm_repPurJHSumH");
    // The formats are read before any find, so they are set when the window is built.
    EXPECT_EQ(w->qryComm->displayFormat(QStringLiteral("QUANTITY")), DecimalFormat(3));
    EXPECT_EQ(w->qryComm->displayFormat(QStringLiteral("GOODSAMT")), DecimalFormat(2));
    ASSERT_TRUE(find(*w));
    // Two rows, one per goods; the return of goods 1 is not counted.
    ASSERT_EQ(w->qryComm->recordCount(), 2);
    // All rows are fetched before the footers are read, so the footers cover the whole result.
    w->DBGridEh1->fetchAllRows();
    const int code = w->DBGridEh1->findColumn(QStringLiteral("货号"));
    const int qty = w->DBGridEh1->findColumn(QStringLiteral("QUANTITY"));
    const int amount = w->DBGridEh1->findColumn(QStringLiteral("GOODSAMT"));
    // The count footer shows the number of rows as 共N条.
    EXPECT_EQ(w->DBGridEh1->footerText(code), QStringLiteral("共2条"));
    // Approved and saved receipts of goods 1: 6 + 5.05; of goods 2: 8 + 4 + 1.4.
    EXPECT_EQ(w->DBGridEh1->footerText(qty), QStringLiteral("24.45"));
    // The amount total is goods 1 (60 + 50.5 = 110.5) plus goods 2 (40 + 20 + 7 = 67), giving
    // 177.5.
    EXPECT_EQ(w->DBGridEh1->footerText(amount), QStringLiteral("177.5"));
    EXPECT_EQ(w->DBGridEh1->column(qty).shownTitle(), QStringLiteral("数量"));
    // Row order is not assumed: the row holding G01 is located by its code before its values are
    // checked.
    const int g01 = w->qryComm->value(0, w->qryComm->fieldIndex(u"货号")).toString() == QLatin1String("G01") ? 0 : 1;
    EXPECT_EQ(w->qryComm->displayText(g01, w->qryComm->fieldIndex(u"QUANTITY")), QStringLiteral("11.05"));
    EXPECT_EQ(w->qryComm->displayText(g01, w->qryComm->fieldIndex(u"GOODSAMT")), QStringLiteral("110.5"));

    // The default print of a fresh account set: the grid's columns with their
    // titles and footers, the hidden id left out; REPORT stays empty.
    EXPECT_EQ(w->dbRptName->currentText(), QStringLiteral("标准样式1"));
    // PreviewText renders the window's current template and returns its text.
    const QString page = apptest::PreviewText(*w);
    for (const char *s : {"货号", "品名", "单位", "数量", "金额", "G01", "螺丝刀", "共2条", "24.45", "177.5"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("货品ID")));
    // The default template is used without being written to REPORT, so no row exists there for
    // this report's type.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from REPORT where RPTTYPE=7002")).toInt(), 0);

    // No rows: the count still shows its number.
    setText(*w, "cbWare", QStringLiteral("无此货品"));
    ASSERT_TRUE(find(*w));
    w->DBGridEh1->fetchAllRows();
    EXPECT_EQ(w->DBGridEh1->footerText(code), QStringLiteral("共0条"));
    EXPECT_TRUE(apptest::PreviewText(*w).contains(QStringLiteral("共0条")));
}

// Each report's statement runs: with every box empty, and with every box
// filled (texts holding a quote and "%"), which finds nothing here.
TEST_F(SummaryReportsTest, EveryRegisteredReportRunsWithEmptyAndFilledConditions)
{
    // A keyed look-up is filled with its first item: the stock ledger
    // reports need a warehouse.
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'K1', '1号仓')"));
    // Every window in the report registry is built from its descriptor rather than by class name.
    const auto reports = Tfrm_BaseQry::registeredReports();
    ASSERT_GE(reports.size(), 24);
    for (const ReportDescriptor *r : reports) {
        const std::string name = QString::fromUtf16(r->className).toStdString();
        // Each report is built straight from its descriptor here, not by looking up a record by
        // class name.
        auto w = std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, *r));
        // A report with required conditions runs only once they are filled.
        if (std::none_of(r->conditions.begin(), r->conditions.end(),
                         [](const ReportDescriptor::Condition &c) { return c.required; }))
            EXPECT_TRUE(find(*w)) << name << dialogs.messageTexts().join(u'\n').toStdString();
        // Every condition may have a second box (name2). A missing one is skipped.
        for (const ReportDescriptor::Condition &c : r->conditions) {
            for (const char16_t *n : {c.name, c.name2}) {
                if (!n)
                    continue;
                QWidget *control = w->condition(QString::fromUtf16(n));
                // A date pair is set to cover 2024: the first box gets 1 January and the second 31
                // December.
                if (auto *date = qobject_cast<NullableDateEdit *>(control))
                    date->setValue(n == c.name ? QDate(2024, 1, 1) : QDate(2024, 12, 31));
                else if (auto *edit = qobject_cast<QLineEdit *>(control))
                    edit->setText(QStringLiteral("O'B%_1"));
                else if (auto *box = qobject_cast<QComboBox *>(control); box && box->isEditable())
                    box->setEditText(QStringLiteral("O'B%_1"));
                else if (box)
                    box->setCurrentIndex(1);
            }
        }
        // The second find runs with every box filled. An error message from any report is printed
        // with its class name.
        EXPECT_TRUE(find(*w)) << name << dialogs.messageTexts().join(u'\n').toStdString();
        // The business briefs list one row per kind of bill, found or not;
        // the collection reconciliation one row for its range.
        if (name != "Tfrm_repJYJB" && name != "Tfrm_repJYJB2" && name != "Tfrm_repDZ")
            EXPECT_EQ(w->qryComm->recordCount(), 0) << name;
    }
    // No dialog at all may appear across every report and both runs.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Two windows share report id 7001: one rights row governs both, their
// templates stay apart.
TEST_F(SummaryReportsTest, SharedReportIdSharesRightsNotTemplates)
{
    // Report id 7001 maps to one module row, whose rights are turned off for print, print setup,
    // export and setting for operator 1.
    const int module = queryAccountSet(QStringLiteral("select MODID from BAS_MODNAME where IDMARK=7001")).toInt();
    execAccountSet(QStringLiteral("update BAS_RIGHT set ACT_PRINT=0, ACT_PRINTSET=0, ACT_EXPORT=0, ACT_SET=0 "
                                  "where RIGHTID=1 and OPERID=1 and MODID=?"),
                   {module});
    // The template is stored under the window name frm_repPurJHSum. The check below expects it to
    // be offered only in Tfrm_repPurJHSum, although both windows share the report id.
    execAccountSet(QStringLiteral("insert into REPORT (RPTTYPE, WINDOWSNAME, RPTNAME, ISDEFAULT) values (7001, 'frm_repPurJHSum', '进货样式', 1)"));
    for (const char *window : {"Tfrm_repPurJHSum", "Tfrm_reSenOutSum"}) {
        auto w = open(window);
        // Find stays visible while preview and export are hidden in both windows, because both
        // read the same rights row.
        EXPECT_TRUE(w->act_find->isVisible()) << window;
        EXPECT_FALSE(w->act_priew->isVisible()) << window;
        EXPECT_FALSE(w->actexportExcel->isVisible()) << window;
        QStringList names;
        for (int i = 0; i < w->dbRptName->count(); ++i)
            names << w->dbRptName->itemText(i);
        EXPECT_EQ(names.contains(QStringLiteral("进货样式")), QLatin1String(window) == QLatin1String("Tfrm_repPurJHSum"))
            << window;
    }
}

TEST_F(SummaryReportsTest, TheMenuOpensReportsUnderTheirMenuCaptions)
{
    // The menu is only available after a real start and log-in.
    ASSERT_TRUE(startAndLogIn());
    EXPECT_TRUE(mainWindow->mainMenu()->action(QStringLiteral("采购进货汇总表--按厂商"))->isEnabled());
    const QString caption = QStringLiteral("销售订单汇总表--按产品");
    mainWindow->runMenuEntry(caption);
    // Running the entry opens exactly one MDI sub-window, which holds the query window.
    ASSERT_EQ(mainWindow->mdiArea()->subWindowList().size(), 1);
    auto *w = qobject_cast<Tfrm_BaseQry *>(mainWindow->mdiArea()->subWindowList().first()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), caption);
    // The entry log records an operation text ending in 按货品, not the menu caption's 按产品. One row
    // must exist.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"),
                              {QStringLiteral("进入销售订单汇总表--按货品")})
                  .toInt(),
              1);
    ASSERT_TRUE(find(*w));
    // The find itself is logged once under the window name, which is the menu caption.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where WINDOWNAME=? and OPERATION='查找'"),
                              {caption})
                  .toInt(),
              1);
    // Again: the open window comes forward.
    mainWindow->runMenuEntry(caption);
    // A second run of the same entry opens no new window.
    EXPECT_EQ(mainWindow->mdiArea()->subWindowList().size(), 1);

    // The ready account set is a trader with warehouses (CompanyKind 2):
    // the plan summary reads "采购订单汇总表".
    ASSERT_EQ(dataModule->ReadOption(QStringLiteral("CompanyKind")), QStringLiteral("2"));
    mainWindow->runMenuEntry(QStringLiteral("采购计划汇总表"));
    ASSERT_EQ(mainWindow->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(mainWindow->mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("采购订单汇总表"));
    mainWindow->mdiArea()->closeAllSubWindows();
    // Closed sub-windows are deleted by deferred delete. Posting those events removes them before
    // the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SummaryReportsTest, PreviewAndPrintUseTheWindowsTemplatesWithItsRows)
{
    addBusiness();
    auto w = open("Tfrm_repPurJHSum");
    ASSERT_TRUE(find(*w));
    // The fresh account set's default layout is the only template expected here, and at least one
    // is required.
    ASSERT_GE(w->dbRptName->count(), 1); // the default layout of a fresh account set
    const QString page = apptest::PreviewText(*w);
    for (const char *s : {"O'Brien", "A50%B", "A500B", "150.5"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
    // The grid totals nothing here, nor does its print.
    EXPECT_FALSE(page.contains(QStringLiteral("177.5"))) << page.toStdString();

    // The PDF check runs only where pdftotext can be found; otherwise this part is skipped.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = programFile(QStringLiteral("summary.pdf"));
        printer.setOutputFileName(pdf);
        // act_print writes through this printer, so the PDF lands at the file set above.
        w->printer = &printer;
        w->act_print->trigger();
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The PDF's text is read only after pdftotext has finished within 30000.
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char *s : {"O'Brien", "A50%B", "A500B", "150.5"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    }

    // A template name the window does not have.
    w->dbRptName->setEditable(true);
    // The template box is made editable so a name outside its list can be typed in.
    w->dbRptName->setEditText(QStringLiteral("无此样式"));
    // Preview with an unknown template must show exactly this message with an Ok button, and
    // verifyAllConsumed confirms it was shown.
    dialogs.expectMessage(DS::Ok, QStringLiteral("没有可用的报表文件"), QStringLiteral("提示"));
    w->act_priew->trigger();
    dialogs.verifyAllConsumed();
}

// A print totals exactly the columns the grid totals, each as the grid's
// footer shows it: the receipt and return summaries by goods their count,
// quantity and amount; the summary by supplier has no footer, so its print
// adds nothing up.
TEST_F(SummaryReportsTest, APrintTotalsWhatTheGridTotalsAsItShowsIt)
{
    addBusiness();
    for (const char *window : {"Tfrm_repPurJHSumH", "Tfrm_repPurTHSumH", "Tfrm_repPurJHSum"}) {
        auto w = open(window);
        ASSERT_TRUE(find(*w)) << window;
        grid::DataGrid &g = *w->DBGridEh1;
        // Rows are fetched before rendering so the grid footers and the print cover the same rows.
        g.fetchAllRows();
        const report::RenderedReport r = apptest::PreviewReportOf(w->act_priew);
        const QString text = apptest::ReportText(r);
        bool footers = false;
        for (int c = 0; c < g.columnCount(); ++c) {
            // Only visible columns with a footer type take part. Each must show a footer, and the
            // print's total under that column's title must match it character for character.
            if (!g.column(c).visible || g.column(c).footerType == grid::FooterType::None)
                continue;
            footers = true;
            EXPECT_FALSE(g.footerText(c).isEmpty()) << window;
            EXPECT_EQ(apptest::TotalUnder(r, g.column(c).shownTitle()), g.footerText(c))
                << window << " " << g.column(c).shownTitle().toStdString() << "\n" << text.toStdString();
        }
        // Columns without a footer must have nothing totalled under them. This is checked only
        // when the window has footers.
        for (int c = 0; footers && c < g.columnCount(); ++c)
            if (g.column(c).visible && g.column(c).footerType == grid::FooterType::None)
                EXPECT_EQ(apptest::TotalUnder(r, g.column(c).shownTitle()), QString())
                    << window << " " << g.column(c).shownTitle().toStdString();
        // A window with no footers must print no 合计 at all, which covers Tfrm_repPurJHSum.
        if (!footers)
            EXPECT_FALSE(text.contains(QStringLiteral("合计"))) << window << "\n" << text.toStdString();
    }
}

TEST_F(SummaryReportsTest, TheExcelExportHoldsTitlesRowsAndTheCount)
{
    addBusiness();
    auto w = open("Tfrm_repPurJHSumH");
    ASSERT_TRUE(find(*w));
    const QString xls = programFile(QStringLiteral("goods.xls"));
    // An empty save path stands for a cancelled dialog, so no file may appear.
    dialogs.expectSaveFile(QString()); // cancelled: nothing is written
    w->actexportExcel->trigger();
    EXPECT_FALSE(QFile::exists(xls));
    // The second export is given a real path and must write the file.
    dialogs.expectSaveFile(xls);
    w->actexportExcel->trigger();
    ASSERT_TRUE(QFile::exists(xls));
    // The sheet is read by an external Python script using xlrd, which prints every cell of the
    // first sheet as text in a JSON array of rows.
    const QString script = QStringLiteral(
        "import json,sys,xlrd\n"
        "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(json.dumps([[str(s.cell_value(r,c)) for c in range(s.ncols)] for r in range(s.nrows)]))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, xls});
    ASSERT_TRUE(python.waitForFinished(60000));
    // A failing script reports its stderr, for example when xlrd is missing.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The JSON is parsed and written out again so the cell texts can be searched as one string.
    const QString cells = QString::fromUtf8(QJsonDocument::fromJson(python.readAllStandardOutput()).toJson());
    for (const char *s : {"货号", "品名", "数量", "金额", "G01", "扳手", "G02", "螺丝刀", "共2条"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(s))) << s << "\n" << cells.toStdString();
    // The hidden id column must not be exported.
    EXPECT_FALSE(cells.contains(QStringLiteral("货品ID")));
}

TEST_F(SummaryReportsTest, AWarehouseNameHeldByTwoWarehousesCoversBoth)
{
    addBusiness();
    // Warehouse 2 shares the name 一号仓 with warehouse 1, and warehouse 3 has its own name.
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'K2', '一号仓')"));
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (3, 'K3', '三号仓')"));
    // An approved bill keeps its warehouse: taken back, moved, approved again.
    execAccountSet(QStringLiteral("update PUR_BUY set BILLSTATE=0 where BILLID in (4, 5)"));
    // STOREID = BILLID-2 moves bill 4 into warehouse 2 and bill 5 into warehouse 3.
    execAccountSet(QStringLiteral("update PUR_BUY set STOREID=BILLID-2 where BILLID in (4, 5)"));
    execAccountSet(QStringLiteral("update PUR_BUY set BILLSTATE=1 where BILLID in (4, 5)"));
    auto receipts = open("Tfrm_repPurJHSum");
    setText(*receipts, "cbDepot", QStringLiteral("一号仓"));
    ASSERT_TRUE(find(*receipts));
    using Map = QMap<QString, QString>;
    // 一号仓 covers warehouses 1 and 2: S01's 150.5 (store 1) and S02's 20 (store 2). S03's bill 5,
    // now in warehouse 3, drops out.
    EXPECT_EQ(amounts(*receipts, "进货金额"),
              (Map{{QStringLiteral("O'Brien"), QStringLiteral("150.5")}, {QStringLiteral("A50%B"), QStringLiteral("20")}}));

    // The transfer summary's own warehouse boxes, out and in: transfers out
    // of either 一号仓 into 三号仓 and back.
    const QList<QList<db::Value>> transfers = {{11, 1, 3, 4}, {12, 2, 3, 6}, {13, 3, 1, 1}, {14, 3, 2, 2}};
    for (const QList<db::Value> &t : transfers) {
        execAccountSet(QStringLiteral("insert into DEPOT_INOUT (BILLID, BILLCODE, BILLDATE, BILLSTATE, STOREID, "
                                      "INSTOREID) values (?, ?, '2024-03-05', 0, ?, ?)"),
                       {t[0], QStringLiteral("DB%1").arg(t[0].toInt()), t[1], t[2]});
        execAccountSet(QStringLiteral("insert into DEPOT_INOUTDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, AMOUNT) "
                                      "values (?, 1, 1, ?, 0)"),
                       {t[0], t[3]});
    }
    // Each row is rendered as "sending>receiving quantity" from the names and the displayed
    // quantity.
    const auto moved = [](const Tfrm_BaseQry &w) {
        QStringList out;
        const ReportResult &q = *w.qryComm;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, q.fieldIndex(u"出库仓库")).toString() + u'>' +
                       q.value(r, q.fieldIndex(u"入库仓库")).toString() + u' ' +
                       q.displayText(r, q.fieldIndex(u"出入库数量"));
        return out;
    };
    auto out = open("Tfrm_repDepotInoutSum");
    setText(*out, "cbDepot", QStringLiteral("一号仓"));
    ASSERT_TRUE(find(*out));
    // Transfers 11 and 12 leave warehouses 1 and 2. The statement groups by name, so they merge
    // into one row of 4 + 6 = 10.
    EXPECT_EQ(moved(*out), QStringList{QStringLiteral("一号仓>三号仓 10")});
    auto in = open("Tfrm_repDepotInoutSum");
    setText(*in, "cbinDeot", QStringLiteral("一号仓"));
    ASSERT_TRUE(find(*in));
    // Transfers 13 and 14 enter warehouses 1 and 2 and merge into one row of 1 + 2 = 3.
    EXPECT_EQ(moved(*in), QStringList{QStringLiteral("三号仓>一号仓 3")});
}
