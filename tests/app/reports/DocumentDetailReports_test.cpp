/*
 * Tests the document detail report windows: the SQL each builds from its condition boxes, the
 * grouped rows and footers its grid shows, its Excel export, its drill-down into bill windows and
 * its opening from the menu. The fixture opens a report window by class name, writes master data
 * and bills straight into the account set, and runs the find. Master data goes in before any bill,
 * since the bills' traders, depots and goods refer to it. `found` runs the query and then fetches
 * every grid row, so the row counts and indices the tests read cover the whole result.
 */
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabBar>

#include <functional>
#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/reports/DocumentDetailReports.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "platform/grid/DataGrid.h"

using Kind = grid::GridProxyModel::RowKind;

namespace {


using reporttest::groupRows;
using reporttest::labelOf;
using reporttest::normalised;
using reporttest::recordOf;
using reporttest::setDate;
using reporttest::setText;

// Picks a combo-box condition's item by its shown text; findText gives -1 for an absent item,
// which leaves the current text unequal and fails the second assertion. The assertions end only
// this helper, not the calling test.
void choose(Tfrm_BaseQry &w, const char *name, const QString &item)
{
    // A condition that is absent or is not a combo box gives null here, and the helper stops with
    // a failure naming the box.
    auto *box = qobject_cast<QComboBox *>(w.condition(QString::fromLatin1(name)));
    ASSERT_NE(box, nullptr) << name;
    box->setCurrentIndex(box->findText(item));
    ASSERT_EQ(box->currentText(), item);
}

// Fixture for the detail reports: opens windows, seeds data, runs finds and reads grid column
// texts.
class DetailReportsTest : public apptest::ReportFixture
{
protected:
    // Builds the window from the report record of the class name; the cast is null when the window
    // is not a Tfrm_baseQry2, which is reported but still returned.
    std::unique_ptr<Tfrm_baseQry2> open(const char *className)
    {
        // The window is made without a parent, so the returned unique_ptr is its only owner and
        // deletes it when the test lets it go.
        auto *w = qobject_cast<Tfrm_baseQry2 *>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
        EXPECT_NE(w, nullptr) << className;
        return std::unique_ptr<Tfrm_baseQry2>(w);
    }

    // Unit 1 '个', depots 1 and 2, suppliers 31 S01 甲 and 32 S02 乙, and goods 1 G01 扳手 and 2 G02
    // 螺丝刀, both in unit 1.
    void addMasterData()
    {
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        // For s = 1 this writes depot 1 with code K1 and name 1号仓; for s = 2, K2 and 2号仓.
        for (int s : {1, 2})
            execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                           {s, QStringLiteral("K%1").arg(s), QStringLiteral("%1号仓").arg(s)});
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (31, 'S01', '甲', 1, 0, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (32, 'S02', '乙', 1, 0, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (1, 'G01', '扳手', '10mm', '黑', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID) "
                                      "values (2, 'G02', '螺丝刀', '5mm', '红', 1)"));
    }

    // One bill line: the goods key and its quantity and price as decimal text; only documentBill
    // writes the remark.
    struct Line
    {
        int goods;
        const char *qty;
        const char *price;
        // Null leaves the line's REMARK null in documentBill.
        const char *remark = nullptr;
    };
    // A purchase receipt (kind 1) or return (2), approved when asked.
    void bill(int id, int kind, int trader, bool approved, std::initializer_list<Line> lines)
    {
        // The master row is written unapproved, in depot 1, dated day id of March 2024, so the ids
        // used here stay within 1 to 31; the code pads the id to four digits, id 3 giving CJ0003.
        execAccountSet(QStringLiteral("insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "STOREID) values (?, ?, ?, ?, 0, ?, 1)"),
                       {id, QStringLiteral("CJ%1").arg(id, 4, 10, QLatin1Char('0')), QDate(2024, 3, id), kind, trader});
        // Item numbers count from 1 within each bill, in the order the lines are given.
        int item = 0;
        for (const Line &l : lines) {
            // Quantity and price are parsed as decimals so the amount written is their exact
            // product, e.g. "3" × "10" = 30.
            const db::Decimal q = db::Decimal::fromString(QString::fromLatin1(l.qty));
            const db::Decimal p = db::Decimal::fromString(QString::fromLatin1(l.price));
            execAccountSet(QStringLiteral("insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, AMOUNT) "
                                          "values (?, ?, ?, ?, ?, ?)"),
                           {id, ++item, l.goods, q, p, q * p});
        }
        // Approval is a separate update made once the lines are in, setting BILLSTATE to 1.
        if (approved)
            execAccountSet(QStringLiteral("update PUR_BUY set BILLSTATE=1 where BILLID=?"), {id});
    }

    // A bill of another kind of document (its master and line tables), the
    // sales ones with their quantities in the sales unit; approved after its
    // lines, as the bill windows do.
    void documentBill(const QString &master, const QString &detail, int id, int kind, int trader,
                      std::initializer_list<Line> lines)
    {
        // The table name fills the statement; the code is D plus the four-digit id, and the day is
        // id % 28 + 1, always a valid March day: id 1 falls on March 2, id 6 on March 7.
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "STOREID) values (?, ?, ?, ?, 0, ?, 1)")
                           .arg(master),
                       {id, QStringLiteral("D%1").arg(id, 4, 10, QLatin1Char('0')), QDate(2024, 3, id % 28 + 1), kind,
                        trader});
        // The comparison ignores case, so both "SAL_SELL" and "Sal_sell" select the sales columns.
        const bool sales = master.compare(QLatin1String("SAL_SELL"), Qt::CaseInsensitive) == 0;
        int item = 0;
        for (const Line &l : lines) {
            const db::Decimal q = db::Decimal::fromString(QString::fromLatin1(l.qty));
            const db::Decimal p = db::Decimal::fromString(QString::fromLatin1(l.price));
            // Sales lines store quantity, price and amount in SALQTY, SALPRICE and SALAMOUNT; the
            // other documents in QUANTITY, PRICE and AMOUNT.
            execAccountSet(QStringLiteral("insert into %1 (BILLID, ITEMNO, GOODSID, %2, %3, %4, REMARK) "
                                          "values (?, ?, ?, ?, ?, ?, ?)")
                               .arg(detail, sales ? QStringLiteral("SALQTY") : QStringLiteral("QUANTITY"),
                                    sales ? QStringLiteral("SALPRICE") : QStringLiteral("PRICE"),
                                    sales ? QStringLiteral("SALAMOUNT") : QStringLiteral("AMOUNT")),
                           {id, ++item, l.goods, q, p, q * p,
                            l.remark ? db::Value(QString::fromUtf8(l.remark)) : db::Value()});
        }
        // Every bill written here ends approved.
        execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(master), {id});
    }

    // Opens the window, runs its find with a 60-second limit (the failure message carries the
    // dialogs' texts), then fetches all rows into the grid.
    std::unique_ptr<Tfrm_baseQry2> found(const char *className)
    {
        auto w = open(className);
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << className << dialogs.messageTexts().join(u'\n').toStdString();
        // Without this the proxy may hold only the first fetched rows, and the row indices the
        // tests read would fall short.
        w->cxComm->fetchAllRows();
        return w;
    }

    // Reads one column's shown text for every proxy row, group and footer rows included, so
    // callers skip the leading group row with mid(1, …).
    static QStringList texts(grid::DataGrid &g, int column)
    {
        QStringList out;
        for (int r = 0; r < g.proxy()->rowCount(); ++r)
            out << g.proxy()->index(r, column).data().toString();
        return out;
    }
};

} // namespace

// The statements with the values written in: with no box, with the boxes
// filled, with the payment mode's key and without.
TEST_F(DetailReportsTest, StatementsReadAsWrittenOut)
{
    // A mode of its own beside the account set's fixed ones: its key is not its place in the list.
    execAccountSet(QStringLiteral("insert into BAS_PAYMODE (PAYMETHODID, CODE, NAME, CLOSED) values (7, '07', '支票', 0)"));
    // The receipt line statement: %1 is the group text expression, %2 the master table as each
    // variant spells it, and %3 the bill kind left open.
    const QString linesHead = QStringLiteral(
        "select e.code as \"往来单位代号\",e.name as \"往来单位名称\",%1  as \"Comm\",m.billcode as \"单号\",m.billdate "
        "\"单据日期\",  c.code as \"料号\",c.name \"品名\",C.specs \"规格\",c.color \"颜色\",  d.name as \"单位\","
        "b.quantity as \"数量\",b.price as \"单价\",b.amount \"金额\",b.billid ,e.traderid ,c.goodsid,b.itemno as "
        "\"单据项次\"   from %2 m   left join  Pur_buyDetail b on m.billid=b.billid  left join  bas_wareinf C on "
        "b.goodsid=c.goodsid  left join  bas_unit d on  c.unitid=d.unitid  left join bas_company e on "
        "m.traderid=e.traderid   where m.billID>0 and BillKind=%3 ");
    // Filling %1 and %2 leaves %3 as the lowest open marker, so a later .arg(1) or .arg(2) writes
    // BillKind=1 for receipts or BillKind=2 for returns.
    const QString byPartner = linesHead.arg(QStringLiteral("'往来单位代号:'||e.code||' 往来单位名称:'||e.name"),
                                            QStringLiteral("Pur_Buy"));
    const QString byGoods =
        linesHead.arg(QStringLiteral("'料号:'||c.code||' 品名:'||c.name"), QStringLiteral("Pur_buy"));
    // The transfer statement ends in "where 1=1" so each condition appends as " and …"; its goods
    // join is an inner one.
    const QString transferHead = QStringLiteral(
        " select a.billid ,e.goodsid,'料号:'||coalesce(e.code, '')||' 品名:'||coalesce(e.name,'')||' 规格:'||"
        "coalesce(e.specs,'')||' 颜色:'||coalesce(e.color,'') as comm,  e.code \"料号\",e.name \"品名\",e.specs "
        "\"规格\",e.color \"颜色\",f.name as \"单位\",c.name as \"出库仓库\", d.name as \"入库仓库\",a.billcode \"单号\" "
        ",a.billdate \"单据日期\" , b.d_pakage  as \"出入库支数\", b.modqty  as \"出入库零码\",b.quantity as "
        "\"出入库数量\",b.amount as \"出入库金额\"  from depot_inout A join  depot_inoutdetail b on a.billid=b.billid  "
        "left join bas_depot c on c.storeid=a.storeid  left join bas_depot d on d.storeid=a.instoreid  join "
        "bas_wareinf e on b.goodsid=e.goodsid  left join bas_unit f on e.unitid=f.unitid where 1=1 ");

    using Fill = std::function<void(Tfrm_BaseQry &)>;
    // Leaves every condition at its default, so the statement has no filter clauses.
    const Fill none = [](Tfrm_BaseQry &) {};
    // Fills every box: a partner name, a depot, a whole March period, parts of the goods name,
    // spec and colour, and a code range G01 to G09.
    const Fill all = [](Tfrm_BaseQry &w) {
        setText(w, "cbTrader", QStringLiteral("甲"));
        setText(w, "cbDepot", QStringLiteral("1号仓"));
        setDate(w, "dtBill1", QDate(2024, 3, 1));
        setDate(w, "dtBill2", QDate(2024, 3, 31));
        setText(w, "cbWare", QStringLiteral("扳"));
        setText(w, "cbspec", QStringLiteral("10"));
        setText(w, "cbColor", QStringLiteral("黑"));
        setText(w, "edtGoods1", QStringLiteral("G01"));
        setText(w, "edtGoods2", QStringLiteral("G09"));
        // Index 1 of the state box writes BILLSTATE=1, as the filled text shows.
        qobject_cast<QComboBox *>(w.condition(QStringLiteral("cbBillState")))->setCurrentIndex(1);
    };
    // Captures `all` by value, so this lambda runs all of it before choosing the payment mode.
    const Fill allWithPayment = [all](Tfrm_BaseQry &w) {
        all(w);
        choose(w, "payMode", QStringLiteral("支票"));
    };
    // Only the upper bounds, so each range writes just its "<=" half.
    const Fill lastDateAndCode = [](Tfrm_BaseQry &w) {
        setDate(w, "dtBill2", QDate(2024, 3, 31));
        setText(w, "edtGoods2", QStringLiteral("G09"));
    };
    // Only lower bounds besides both depots; state index 0 writes BILLSTATE=0.
    const Fill transfer = [](Tfrm_BaseQry &w) {
        setText(w, "cbInDepot", QStringLiteral("2号仓"));
        setText(w, "cbDepot", QStringLiteral("1号仓"));
        setDate(w, "dtBill1", QDate(2024, 3, 1));
        setText(w, "edtGoods1", QStringLiteral("G01"));
        qobject_cast<QComboBox *>(w.condition(QStringLiteral("cbBillState")))->setCurrentIndex(0);
    };
    // The clause order the windows write: partner, depot, period, name, spec, colour, code range,
    // state; text boxes become LIKE '%…%', the depot an equality.
    const QString filled = QStringLiteral(
        " and M.traderid in (select traderid from BAS_COMPANY where name like '%甲%')"
        " and M.storeid in (select storeid from bas_depot where name='1号仓')"
        " and BILLDATE >='2024-03-01' and BILLDATE<='2024-03-31'"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like '%扳%')"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like '%10%')"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like '%黑%')"
        " and  b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='G01' and CODE<='G09')"
        " and BILLSTATE=1");
    // The key of the mode inserted above, 7, not its position in the combo list.
    const QString payment = QStringLiteral(" and m.PAYMETHODID=7");
    // Each range with only its upper bound written.
    const QString upper = QStringLiteral(" and BILLDATE<='2024-03-31'"
                                         " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<='G09')");
    // The partner variants sort by partner code, the goods ones by goods code.
    const QString partnerTail = QStringLiteral(" order by e.code");
    const QString goodsTail = QStringLiteral(" order by c.code");
    // One window, how to fill its boxes and the statement it must build from them.
    struct Case
    {
        const char *window;
        Fill fill;
        QString expected;
    };
    // Receipts and returns in both variants, each empty and filled, plus the transfer report empty
    // and filled.
    const Case cases[] = {
        {"Tfrm_repPurJhDetail", none, byPartner.arg(1) + partnerTail},
        {"Tfrm_repPurJhDetail", all, byPartner.arg(1) + filled + partnerTail},
        {"Tfrm_repPurJhDetail", allWithPayment, byPartner.arg(1) + filled + payment + partnerTail},
        {"Tfrm_repPurJhDetail", lastDateAndCode, byPartner.arg(1) + upper + partnerTail},
        {"Tfrm_repPurJhDetailH", none, byGoods.arg(1) + goodsTail},
        {"Tfrm_repPurJhDetailH", allWithPayment, byGoods.arg(1) + filled + payment + goodsTail},
        {"Tfrm_repPurThDetail", all, byPartner.arg(2) + filled + partnerTail},
        {"Tfrm_repPurThDetailH", allWithPayment, byGoods.arg(2) + filled + payment + goodsTail},
        {"Tfrm_repDepotinOutDetailH", none, transferHead + QStringLiteral(" order by a.billDate asc ,a.billcode asc")},
        {"Tfrm_repDepotinOutDetailH", transfer,
         transferHead +
             QStringLiteral(" and a.instoreid in (select storeid from bas_depot where name='2号仓')"
                            " and a.storeid in (select storeid from bas_depot where name='1号仓')"
                            " and BILLDATE >='2024-03-01'"
                            " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='G01')"
                            " and BILLSTATE=0 order by a.billDate asc ,a.billcode asc")},
    };
    // Each window is built and filled afresh, so no case carries another's box values.
    for (const Case &c : cases) {
        auto w = open(c.window);
        c.fill(*w);
        // literal() gives the statement with the bound values written into its text; both sides go
        // through normalised before the comparison.
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()), normalised(c.expected)) << c.window;
    }
    // The payment mode binds its key as an integer.
    auto w = open("Tfrm_repPurJhDetail");
    choose(*w, "payMode", QStringLiteral("支票"));
    // The key is bound as the integer 7, not its text.
    EXPECT_EQ(w->BuildQuerySQL().values(), QList<db::Value>{db::Value(7)});
    // The transfer report offers no payment mode box.
    EXPECT_EQ(open("Tfrm_repDepotinOutDetailH")->condition(QStringLiteral("payMode")), nullptr);
}

// S01 甲 with one approved receipt of two lines: the group row counts and
// sums under "进货", the footers total; a bill without lines is one row with
// empty line columns.
TEST_F(DetailReportsTest, ReceiptsBySupplierGroupCountAndTotal)
{
    addMasterData();
    bill(1, 1, 31, true, {{1, "3", "10"}, {2, "9", "10"}});
    // Kind 2 is not in the kind 1 statement.
    bill(2, 2, 31, true, {{1, "1", "10"}}); // a return: not here
    // The line table is left joined, so this bill still yields one row with null line columns.
    bill(3, 1, 32, false, {});              // 乙: no lines
    auto w = open("Tfrm_repPurJhDetail");
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    // 甲: group row, its two lines, group footer; 乙: group row, the line-less bill's one row, group
    // footer.
    const QList<Kind> kinds = {Kind::Group, Kind::Data, Kind::Data, Kind::GroupFooter,
                               Kind::Group, Kind::Data, Kind::GroupFooter};
    ASSERT_EQ(g.proxy()->rowCount(), kinds.size());
    for (int r = 0; r < kinds.size(); ++r)
        EXPECT_EQ(g.proxy()->rowKind(r), kinds[r]) << r;
    // The count and sums come from 甲's two lines: 3 + 9 = 12 pieces and 30 + 90 = 120.
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(),
              QStringLiteral("往来单位代号:S01 往来单位名称:甲  共有2条交易记录  进货总数量:12  进货总金额:120"));
    const int code = g.findColumn(QStringLiteral("料号"));
    const int unit = g.findColumn(QStringLiteral("单位"));
    const int qty = g.findColumn(QStringLiteral("数量"));
    const int amount = g.findColumn(QStringLiteral("金额"));
    // Rows 1 and 2 are 甲's two lines in item order.
    EXPECT_EQ(texts(g, code).mid(1, 2), (QStringList{QStringLiteral("G01"), QStringLiteral("G02")}));
    // Rows 1 to 3 are the two lines and the group footer with their sum, 12.
    EXPECT_EQ(texts(g, qty).mid(1, 3), (QStringList{QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("12")}));
    // The grand footer labels the unit column 合计 and totals quantity and amount over all rows; 乙
    // adds nothing.
    EXPECT_EQ(g.footerText(unit), QStringLiteral("合计"));
    EXPECT_EQ(g.footerText(qty), QStringLiteral("12"));
    EXPECT_EQ(g.footerText(amount), QStringLiteral("120"));
    // 乙's bill without lines: its number, no goods, no quantity.
    EXPECT_TRUE(g.proxy()->index(4, 0).data().toString().startsWith(QStringLiteral("往来单位代号:S02 往来单位名称:乙")));
    // The bill's code still shows although the row has no line columns.
    EXPECT_EQ(g.proxy()->index(5, g.findColumn(QStringLiteral("单号"))).data().toString(), QStringLiteral("CJ0003"));
    EXPECT_EQ(g.proxy()->index(5, code).data().toString(), QString());
    EXPECT_EQ(g.proxy()->index(5, qty).data().toString(), QString());
    // The columns of the partner variant, left to right.
    QStringList titles;
    // Only visible columns: the partner columns, the group text and the key columns do not appear.
    for (const grid::GridColumn &c : g.columns())
        if (c.visible)
            titles << c.shownTitle();
    EXPECT_EQ(titles, QStringLiteral("单号 单据项次 单据日期 料号 品名 规格 颜色 单位 数量 单价 金额").split(u' '));
    // The date shows as year-month-day text.
    EXPECT_EQ(g.proxy()->index(1, g.findColumn(QStringLiteral("单据日期"))).data().toString(),
              QStringLiteral("2024-03-01")); // as every report shows a date

    // The goods variant groups the same lines by goods; the bill without
    // lines has no goods and stands in a group of its own, first.
    auto goods = open("Tfrm_repPurJhDetailH");
    ASSERT_TRUE(apptest::RunReportFind(*goods, 60000));
    grid::DataGrid &h = *goods->cxComm;
    h.fetchAllRows();
    QStringList groups;
    for (int r = 0; r < h.proxy()->rowCount(); ++r)
        if (h.proxy()->rowKind(r) == Kind::Group)
            groups << h.proxy()->index(r, 0).data().toString().section(QStringLiteral("  "), 0, 0);
    // Three groups: the one without goods, then G01 and G02.
    ASSERT_EQ(groups.size(), 3) << groups.join(u'|').toStdString();
    EXPECT_EQ(groups.mid(1), (QStringList{QStringLiteral("料号:G01 品名:扳手"), QStringLiteral("料号:G02 品名:螺丝刀")}));
    // Row 1, the first data row, is bill 3 under the group without goods.
    EXPECT_EQ(h.proxy()->index(1, h.findColumn(QStringLiteral("单号"))).data().toString(), QStringLiteral("CJ0003"));
}

// Transfers: one row per line whose goods exist (a transfer without lines
// gives none), grouped by goods; the
// quantity's summary with the narrow colon, the others with the wide one.
TEST_F(DetailReportsTest, TransfersListLinesOfExistingGoods)
{
    addMasterData();
    // Transfer 5 moves from depot 1 into depot 2; transfer 6 has no lines, so the inner goods join
    // gives it no row.
    execAccountSet(QStringLiteral("insert into DEPOT_INOUT (BILLID, BILLCODE, BILLDATE, BILLSTATE, STOREID, INSTOREID) "
                                  "values (5, 'DB5', '2024-03-05', 0, 1, 2)"));
    execAccountSet(QStringLiteral("insert into DEPOT_INOUT (BILLID, BILLCODE, BILLDATE, BILLSTATE, STOREID, INSTOREID) "
                                  "values (6, 'DB6', '2024-03-06', 0, 1, 2)")); // no lines: no row
    // Columns as inserted: bill, item, goods, quantity, pieces, odd quantity, amount; item 2 has
    // no goods and falls out of the join.
    const QList<QList<db::Value>> lines = {{5, 1, 1, 4, 2, 1, 40}, {5, 2, db::Value(), 7, 0, 0, 70}, {5, 3, 1, 6, 1, 0, 60}};
    for (const QList<db::Value> &l : lines)
        execAccountSet(QStringLiteral("insert into DEPOT_INOUTDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, D_PAKAGE, "
                                      "MODQTY, AMOUNT) values (?, ?, ?, ?, ?, ?, ?)"),
                       l);
    // Both remaining lines are goods 1, so the grid holds one group.
    auto w = open("Tfrm_repDepotinOutDetailH");
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    EXPECT_EQ(w->qryComm->recordCount(), 2); // the line without goods is left out
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    // Group row, two lines, group footer.
    ASSERT_EQ(g.proxy()->rowCount(), 4);
    // The group sums odd quantities 1 + 0 = 1, quantities 4 + 6 = 10 and amounts 40 + 60 = 100;
    // only the quantity's label takes the narrow colon.
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(),
              QStringLiteral("料号:G01 品名:扳手 规格:10mm 颜色:黑  出入库零码：1  出入库数量:10  出入库金额：100"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("出入库数量"))), QStringLiteral("出入库数量:10"));
    // The pieces total 2 + 1 = 3, under the wide colon.
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("出入库支数"))), QStringLiteral("出入库支数：3"));
    // Row 3, the group footer, shows the amount sum with its label.
    EXPECT_EQ(g.proxy()->index(3, g.findColumn(QStringLiteral("出入库金额"))).data().toString(),
              QStringLiteral("出入库金额：100"));
    EXPECT_EQ(g.findColumn(QStringLiteral("料号")), -1); // hidden goods columns stay out of the grid
    // Rows 1 and 2, the two lines, both leave depot 1.
    EXPECT_EQ(texts(g, g.findColumn(QStringLiteral("出库仓库"))).mid(1, 2),
              (QStringList{QStringLiteral("1号仓"), QStringLiteral("1号仓")}));
}

// The Excel file holds every group with its rows, expanded.
TEST_F(DetailReportsTest, TheExcelExportHoldsEveryGroupsRows)
{
    // Two approved receipts: 甲's with two lines and 乙's with one.
    addMasterData();
    bill(1, 1, 31, true, {{1, "3", "10"}, {2, "9", "10"}});
    bill(3, 1, 32, true, {{2, "2", "5"}});
    auto w = open("Tfrm_repPurJhDetail");
    // The title becomes the save dialog's suggested file name.
    w->setWindowTitle(QStringLiteral("采购进货明细表--按厂商"));
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    const QString base = programFile(QStringLiteral("receipts"));
    dialogs.expectSaveFile(base + QStringLiteral(".xls"));
    w->actexportExcel->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    // The one dialog shown suggested the title plus ".xls".
    EXPECT_TRUE(dialogs.shown().first().initialPath.endsWith(QStringLiteral("/采购进货明细表--按厂商.xls")));
    // A Python snippet that reads the first sheet with xlrd and prints it as a JSON array of rows
    // of cell texts; the test needs /usr/bin/python3 with xlrd.
    const QString script = QStringLiteral(
        "import json,sys,xlrd\n"
        "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(json.dumps([[str(s.cell_value(r,c)) for c in range(s.ncols)] for r in range(s.nrows)]))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, base + QStringLiteral(".xls")});
    // Waits up to 60 seconds; a nonzero exit reports Python's error output.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    QStringList lines;
    for (const QJsonValue &r : rows) {
        QStringList cells;
        for (const QJsonValue &c : r.toArray())
            cells << c.toString();
        lines << cells.join(u'|');
    }
    // One text line per sheet row, its cells joined by "|".
    const QString sheet = lines.join(u'\n');
    // Both groups' names, bills, goods, counts and the total label must be in the sheet.
    for (const char *s : {"往来单位代号:S01 往来单位名称:甲", "往来单位代号:S02 往来单位名称:乙", "CJ0001", "CJ0003",
                          "扳手", "螺丝刀", "共有2条交易记录", "共有1条交易记录", "合计"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(s))) << s << "\n" << sheet.toStdString();
    // Bill 1's code appears once per line, two times, so each of its rows is written once.
    EXPECT_EQ(sheet.count(QStringLiteral("CJ0001")), 2) << sheet.toStdString();
}

// The sales, processing and outsourcing members: each statement as written
// out, with no box and with every box filled (texts with a quote and "%",
// the quote doubled and the "%" escaped in the bound pattern), the boxes
// labelled as the member says; both statements run.
TEST_F(DetailReportsTest, LineReportsReadAsTheirStatementsAndRun)
{
    // The shared line statement: %1 group text, %2 a column after the name, %3 quantity, %4
    // amount, %5 a column after the item number, %6 and %7 master and line tables, %8 the unit
    // key, %9 the kind.
    const auto head = [](bool byGoods, const char *afterName, const char *afterItem, const char *master,
                         const char *lines, bool salesUnits, const char *unit, int kind) {
        return QStringLiteral(
                   "select e.code as \"往来单位代号\",e.name as \"往来单位名称\",%1  as \"Comm\",m.billcode as "
                   "\"单号\",m.billdate \"单据日期\",  c.code as \"料号\",c.name \"品名\"%2,C.specs \"规格\",c.color "
                   "\"颜色\",  d.name as \"单位\",%3 as \"数量\",b.price as \"单价\",%4 \"金额\",b.billid ,e.traderid "
                   ",c.goodsid,b.itemno as \"单据项次\" %5  from %6 m   left join  %7 b on m.billid=b.billid  left "
                   "join  bas_wareinf C on b.goodsid=c.goodsid  left join  bas_unit d on  %8=d.unitid  left join "
                   "bas_company e on m.traderid=e.traderid   where m.billID>0 and BillKind=%9 ")
            .arg(byGoods ? QStringLiteral("'料号:'||c.code||' 品名:'||c.name")
                         : QStringLiteral("'往来单位代号:'||e.code||' 往来单位名称:'||e.name"),
                 QString::fromUtf8(afterName), salesUnits ? QStringLiteral("b.salqty") : QStringLiteral("b.quantity"),
                 salesUnits ? QStringLiteral("b.salamount") : QStringLiteral("b.amount"), QString::fromUtf8(afterItem),
                 QString::fromUtf8(master), QString::fromUtf8(lines), QString::fromUtf8(unit), QString::number(kind));
    };
    // A text with a quote and a percent sign, typed into each text box.
    const QString typed = QStringLiteral("O'B%");
    // Name-like boxes expect LIKE '%O''B\%%': quote doubled, percent escaped and wrapped in
    // wildcards; the depot and the code ranges only double the quote.
    const auto filled = [](bool billCodes) -> QString {
        const QString contains = QStringLiteral("'%O''B\\%%'");
        QString out = QStringLiteral(" and M.traderid in (select traderid from BAS_COMPANY where name like %1)"
                                     " and M.storeid in (select storeid from bas_depot where name='O''B%')"
                                     " and BILLDATE >='2024-03-01' and BILLDATE<='2024-03-31'"
                                     " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like %1)"
                                     " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like %1)"
                                     " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like %1)"
                                     " and  b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='O''B%' and "
                                     "CODE<='O''B%')")
                          .arg(contains);
        // Only the sales reports have the bill code range, placed after the goods code range.
        if (billCodes)
            out += QStringLiteral(" and  billCode>='O''B%' and billcode<='O''B%'");
        // State index 1 writes BILLSTATE=1 last, before the tail.
        return out + QStringLiteral(" and BILLSTATE=1");
    };
    struct Case
    {
        const char *window;
        QString head;
        const char *tail;
        const char *partnerLabel;
        const char *dateLabel;
    };
    const char *sal = "Sal_sell";
    const char *salLines = "Sal_SellDetail";
    // Each window with its statement, its sort tail and the labels of its partner and date boxes;
    // the sales returns by goods read the goods' second unit through c.uint2.
    const Case cases[] = {
        {"Tfrm_repSalchDetail", head(false, ",c.WEIGHTCODE", ",b.remark", sal, salLines, true, "c.unitid", 1),
         " order by e.code,M.billdate desc", "客户:", "销售日期:"},
        {"Tfrm_repSalchDetailH", head(true, "", ",b.remark", sal, salLines, true, "c.unitid", 1),
         " order by c.code,M.billdate desc ", "客户:", "销售日期:"},
        {"Tfrm_repSalthDetail", head(false, "", "", sal, salLines, true, "c.unitid", 2), " order by e.code", "客户:",
         "销售日期:"},
        {"Tfrm_repSalThDetailH", head(true, "", "", sal, salLines, true, "c.uint2", 2), " order by c.code", "客户:",
         "销售日期:"},
        {"Tfrm_repRecInDetail", head(false, "", "", "Rec_In", "Rec_InDetail", false, "c.unitid", 1),
         " order by e.code", "客户:", "单据日期:"},
        {"Tfrm_repRecInDetailH", head(true, "", "", "Rec_In", "Rec_InDetail", false, "c.unitid", 1),
         " order by c.code", "客户", "单据日期:"},
        {"Tfrm_repRecOutDetail", head(false, "", "", "Rec_out", "Rec_OutDetail", false, "c.unitid", 1),
         " order by e.code", "客户:", "单据日期:"},
        {"Tfrm_repRecOutDetailH", head(true, "", "", "Rec_out", "Rec_outDetail", false, "c.unitid", 1),
         " order by c.code", "客户", "单据日期:"},
        {"Tfrm_repRecOutTDetail", head(false, "", "", "Rec_out", "Rec_OutDetail", false, "c.unitid", 2),
         " order by e.code", "客户:", "单据日期:"},
        {"Tfrm_repRecOutTDetailH", head(true, "", "", "Rec_out", "Rec_outDetail", false, "c.unitid", 2),
         " order by c.code", "客户", "单据日期:"},
        {"Tfrm_repSenOutDetail", head(false, "", "", "Sen_out", "Sen_outDetail", false, "c.unitid", 1),
         " order by e.code", "厂商:", "单据日期:"},
        {"Tfrm_repSenOutDetailH", head(true, "", "", "Sen_out", "Sen_outDetail", false, "c.unitid", 1),
         " order by c.code", "厂商:", "单据日期:"},
        {"Tfrm_repSenINDetail", head(false, "", "", "Sen_in", "Sen_inDetail", false, "c.unitid", 1),
         " order by e.code", "厂商:", "单据日期:"},
        {"Tfrm_repSenInDetailH", head(true, "", "", "Sen_in", "Sen_InDetail", false, "c.unitid", 1),
         " order by c.code", "厂商:", "单据日期:"},
        {"Tfrm_repSenINTDetail", head(false, "", "", "Sen_in", "Sen_inDetail", false, "c.unitid", 2),
         " order by e.code", "厂商:", "单据日期:"},
        {"Tfrm_repSenIntDetailH", head(true, "", "", "Sen_in", "Sen_InDetail", false, "c.unitid", 2),
         " order by c.code", "厂商:", "单据日期:"},
    };
    for (const Case &c : cases) {
        // The sales reports are named Tfrm_repSal…, and only they have the bill code boxes.
        const bool sales = QByteArray(c.window).startsWith("Tfrm_repSal");
        auto w = open(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(labelOf(*w, "cbTrader"), QString::fromUtf8(c.partnerLabel)) << c.window;
        EXPECT_EQ(labelOf(*w, "dtBill1"), QString::fromUtf8(c.dateLabel)) << c.window;
        EXPECT_EQ(w->condition(QStringLiteral("payMode")), nullptr) << c.window;
        // The bill code box exists exactly when the report is a sales one.
        EXPECT_EQ(w->condition(QStringLiteral("billcode1")) != nullptr, sales) << c.window;
        const QString tail = QString::fromUtf8(c.tail);
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()), normalised(c.head + tail)) << c.window;
        // The default statement runs against the account set.
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << c.window << dialogs.messageTexts().join(u'\n').toStdString();

        // Every text box gets the same quoted text, so one expected pattern serves them all.
        for (const char *box : {"cbTrader", "cbDepot", "cbWare", "cbspec", "cbColor", "edtGoods1", "edtGoods2"})
            setText(*w, box, typed);
        if (sales) {
            setText(*w, "billcode1", typed);
            setText(*w, "billcode2", typed);
        }
        setDate(*w, "dtBill1", QDate(2024, 3, 1));
        setDate(*w, "dtBill2", QDate(2024, 3, 31));
        qobject_cast<QComboBox *>(w->condition(QStringLiteral("cbBillState")))->setCurrentIndex(1);
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()), normalised(c.head + filled(sales) + tail)) << c.window;
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << c.window << dialogs.messageTexts().join(u'\n').toStdString();
        // No bill is in the account set, so the filled statement returns nothing.
        EXPECT_EQ(w->qryComm->recordCount(), 0) << c.window;
    }
    // The processing deliveries by goods offer the goods names.
    addMasterData();
    auto deliveries = open("Tfrm_repRecOutDetailH");
    auto *names = qobject_cast<QComboBox *>(deliveries->condition(QStringLiteral("cbWare")));
    ASSERT_NE(names, nullptr);
    EXPECT_GE(names->findText(QStringLiteral("螺丝刀")), 0);
}

// Customer C01 乙: an approved delivery of 2 × 5 and 4 × 5, an approved
// return of 1. The deliveries group the customer's lines with their count and
// sums under "出货"; the returns by goods list the return under its goods, its
// unit the goods' second one; "查看单据信息" opens the return's window.
TEST_F(DetailReportsTest, SalesDeliveriesAndReturnsListTheirLines)
{
    // A second unit 箱 becomes goods 1's second unit, with a second name for it.
    addMasterData();
    execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (2, '箱')"));
    execAccountSet(QStringLiteral("update BAS_WAREINF set UINT2=2, WEIGHTCODE='大扳手' where GOODSID=1"));
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                  "values (41, 'C01', '乙', 0, 1, 0)"));
    // Bill 1, on March 2, delivers 2 × 5 with a remark and 4 × 5; bill 2, on March 3, returns 1 ×
    // 5.
    documentBill(QStringLiteral("SAL_SELL"), QStringLiteral("SAL_SELLDETAIL"), 1, 1, 41,
                 {{1, "2", "5", "急"}, {2, "4", "5"}});
    documentBill(QStringLiteral("SAL_SELL"), QStringLiteral("SAL_SELLDETAIL"), 2, 2, 41, {{1, "1", "5"}});

    auto deliveries = found("Tfrm_repSalchDetail");
    grid::DataGrid &g = *deliveries->cxComm;
    // One customer group: two lines, 2 + 4 = 6 pieces, 10 + 20 = 30.
    EXPECT_EQ(groupRows(g), QStringList{QStringLiteral(
                                "往来单位代号:C01 往来单位名称:乙  共有2条交易记录  出货总数量:6  出货总金额:30")});
    QStringList titles;
    for (const grid::GridColumn &c : g.columns())
        if (c.visible)
            titles << c.shownTitle();
    // The delivery by customer adds the second name after the name and the remark last.
    EXPECT_EQ(titles,
              QStringLiteral("单号 单据项次 单据日期 料号 品名 第二品名 规格 颜色 单位 数量 单价 金额 备注").split(u' '));
    // Rows 1 and 2: goods 1 has the second name, goods 2 none.
    EXPECT_EQ(texts(g, g.findColumn(QStringLiteral("WEIGHTCODE"))).mid(1, 2),
              (QStringList{QStringLiteral("大扳手"), QString()}));
    // Only the first line carries a remark.
    EXPECT_EQ(texts(g, g.findColumn(QStringLiteral("Remark"))).mid(1, 2), (QStringList{QStringLiteral("急"), QString()}));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("金额"))), QStringLiteral("30"));
    // By goods: the remark last, each goods its own group.
    auto byGoods = found("Tfrm_repSalchDetailH");
    // G01 and G02 each form a group.
    EXPECT_EQ(groupRows(*byGoods->cxComm).size(), 2);
    EXPECT_EQ(byGoods->cxComm->columns().last().shownTitle(), QStringLiteral("备注"));

    auto returns = found("Tfrm_repSalThDetailH");
    grid::DataGrid &r = *returns->cxComm;
    // The return's group: one line, 1 piece, 1 × 5 = 5.
    EXPECT_EQ(groupRows(r),
              QStringList{QStringLiteral("料号:G01 品名:扳手  共有1条交易记录  退货总数量:1  退货总金额:5")});
    EXPECT_EQ(r.proxy()->index(1, r.findColumn(QStringLiteral("单号"))).data().toString(), QStringLiteral("D0002"));
    EXPECT_EQ(r.proxy()->index(1, r.findColumn(QStringLiteral("往来单位名称"))).data().toString(),
              QStringLiteral("乙"));
    // The returns by goods show goods 1's second unit.
    EXPECT_EQ(r.proxy()->index(1, r.findColumn(QStringLiteral("单位"))).data().toString(), QStringLiteral("箱"));
    // The returns by customer read the first unit.
    auto returnsByCustomer = found("Tfrm_repSalthDetail");
    grid::DataGrid &rc = *returnsByCustomer->cxComm;
    EXPECT_EQ(rc.proxy()->index(1, rc.findColumn(QStringLiteral("单位"))).data().toString(), QStringLiteral("个"));

    apptest::WindowStandIns standIns;
    int opened = -1;
    standIns.replace(QStringLiteral("Tfrm_SaleTH"), [&](QWidget *owner, int id) -> QWidget * {
        opened = id;
        return new QWidget(owner);
    });
    // Row 1 is the return's line; row 0 is its group row.
    r.setCurrentIndex(r.proxy()->index(1, r.findColumn(QStringLiteral("单号"))));
    returns->act_BillCode->trigger();
    EXPECT_EQ(opened, 2);
    // The window opens in a tab named for the return document.
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("销售退货"));
    // Closes the opened windows and delivers their deferred deletions within the test.
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One approved bill of each processing and outsourcing document: each
// report lists only its own, its group row naming the document ("外发出货…
// 按厂商" counts 出货, "来料加工退货…按产品" 退货).
TEST_F(DetailReportsTest, ProcessingAndOutsourcingReportsListTheirOwnBills)
{
    addMasterData();
    // Customer 41 is both vendor and client, so every document can name it.
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                  "values (41, 'C01', '乙', 1, 1, 0)"));
    const QString bills[][2] = {{QStringLiteral("REC_IN"), QStringLiteral("REC_INDETAIL")},
                                {QStringLiteral("REC_OUT"), QStringLiteral("REC_OUTDETAIL")},
                                {QStringLiteral("SEN_OUT"), QStringLiteral("SEN_OUTDETAIL")},
                                {QStringLiteral("SEN_IN"), QStringLiteral("SEN_INDETAIL")}};
    // Bill n has n pieces at 2: REC_IN 1, REC_OUT 2 and return 3, SEN_OUT 4,
    // SEN_IN 5 and return 6.
    int id = 0;
    // Kinds 1 and 2 of each document, skipping returns for REC_IN and SEN_OUT, numbering bills 1
    // to 6 in that order.
    for (const auto &[master, detail] : bills)
        for (int kind : {1, 2}) {
            if (kind == 2 && (master == QLatin1String("REC_IN") || master == QLatin1String("SEN_OUT")))
                continue;
            ++id;
            // Bill n has quantity n at price 2, so its amount is 2n.
            const QByteArray qty = QByteArray::number(id);
            documentBill(master, detail, id, kind, 41, {{1, qty.constData(), "2"}});
        }
    struct Case
    {
        const char *window;
        int bill;
        const char *word;
    };
    // Each window with the bill it must list and the word its group text uses.
    const Case cases[] = {
        {"Tfrm_repRecInDetail", 1, "收货"},   {"Tfrm_repRecInDetailH", 1, "收货"},
        {"Tfrm_repRecOutDetail", 2, "送货"},  {"Tfrm_repRecOutDetailH", 2, "送货"},
        {"Tfrm_repRecOutTDetail", 3, "退货"}, {"Tfrm_repRecOutTDetailH", 3, "退货"},
        {"Tfrm_repSenOutDetail", 4, "出货"},  {"Tfrm_repSenOutDetailH", 4, "出货"},
        {"Tfrm_repSenINDetail", 5, "收货"},   {"Tfrm_repSenInDetailH", 5, "收货"},
        {"Tfrm_repSenINTDetail", 6, "退货"},  {"Tfrm_repSenIntDetailH", 6, "退货"},
    };
    for (const Case &c : cases) {
        auto w = found(c.window);
        grid::DataGrid &g = *w->cxComm;
        const bool byGoods = QByteArray(c.window).endsWith('H');
        const QString group = byGoods ? QStringLiteral("料号:G01 品名:扳手")
                                      : QStringLiteral("往来单位代号:C01 往来单位名称:乙");
        // Bill 3, for instance, gives "退货总数量:3  退货总金额:6".
        EXPECT_EQ(groupRows(g), QStringList{QStringLiteral("%1  共有1条交易记录  %2总数量:%3  %2总金额:%4")
                                                .arg(group, QString::fromUtf8(c.word))
                                                .arg(c.bill)
                                                .arg(2 * c.bill)})
            << c.window;
        // Row 1, the first data row, carries the bill's code, e.g. D0003.
        EXPECT_EQ(texts(g, g.findColumn(QStringLiteral("单号"))).value(1),
                  QStringLiteral("D%1").arg(c.bill, 4, 10, QLatin1Char('0')))
            << c.window;
    }

    // Before its bill window is built the drill-down opens nothing.
    apptest::WindowStandIns standIns;
    standIns.remove(QStringLiteral("Tfrm_RecOutT"));
    auto returns = found("Tfrm_repRecOutTDetailH");
    // Row 1 is the return's data row.
    returns->cxComm->setCurrentIndex(returns->cxComm->proxy()->index(1, 0));
    returns->act_BillCode->trigger();
    // Neither a window nor a dialog appears.
    EXPECT_TRUE(mainWindow->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// From the menu: the window carries the menu's caption; its entry row names
// the designed one.
TEST_F(DetailReportsTest, TheMenuOpensUnderItsCaptionAndLogsTheDesignedOne)
{
    // The menu needs the started, logged-in main window.
    ASSERT_TRUE(startAndLogIn());
    const QString caption = QStringLiteral("外发出货明细表--按产品");
    // Opens the report by its menu caption, which becomes its window title.
    mainWindow->runMenuEntry(caption);
    ASSERT_EQ(mainWindow->mdiArea()->subWindowList().size(), 1);
    auto *w = qobject_cast<Tfrm_baseQry2 *>(mainWindow->mdiArea()->subWindowList().first()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), caption);
    // The entry log names the designed window, "…按货品", not the caption, exactly once.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"),
                              {QStringLiteral("进入外发出货明细表--按货品")})
                  .toInt(),
              1);
    // The window opened from the menu still runs its find.
    EXPECT_TRUE(apptest::RunReportFind(*w, 60000));
    // Closes the report window and deletes it before the test ends.
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
