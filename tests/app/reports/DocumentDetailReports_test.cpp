#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>

#include <functional>
#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/reports/DocumentDetailReports.h"
#include "app/support/AppFixture.h"
#include "platform/grid/DataGrid.h"

using Kind = grid::GridProxyModel::RowKind;

namespace {

const ReportDescriptor &recordOf(const char *className)
{
    for (const ReportDescriptor &r : documentDetailReports())
        if (QString::fromUtf16(r.className) == QLatin1String(className))
            return r;
    ADD_FAILURE() << className << " is not registered";
    return documentDetailReports().front();
}

using reporttest::normalised;
using reporttest::setDate;
using reporttest::setText;

void choose(Tfrm_BaseQry &w, const char *name, const QString &item)
{
    auto *box = qobject_cast<QComboBox *>(w.condition(QString::fromLatin1(name)));
    ASSERT_NE(box, nullptr) << name;
    box->setCurrentIndex(box->findText(item));
    ASSERT_EQ(box->currentText(), item);
}

class DetailReportsTest : public apptest::ReportFixture
{
protected:
    std::unique_ptr<Tfrm_baseQry2> open(const char *className)
    {
        auto *w = qobject_cast<Tfrm_baseQry2 *>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
        EXPECT_NE(w, nullptr) << className;
        return std::unique_ptr<Tfrm_baseQry2>(w);
    }

    void addMasterData()
    {
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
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

    struct Line
    {
        int goods;
        const char *qty;
        const char *price;
    };
    // A purchase receipt (kind 1) or return (2), approved when asked.
    void bill(int id, int kind, int trader, bool approved, std::initializer_list<Line> lines)
    {
        execAccountSet(QStringLiteral("insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "STOREID) values (?, ?, ?, ?, 0, ?, 1)"),
                       {id, QStringLiteral("CJ%1").arg(id, 4, 10, QLatin1Char('0')), QDate(2024, 3, id), kind, trader});
        int item = 0;
        for (const Line &l : lines) {
            const db::Decimal q = db::Decimal::fromString(QString::fromLatin1(l.qty));
            const db::Decimal p = db::Decimal::fromString(QString::fromLatin1(l.price));
            execAccountSet(QStringLiteral("insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, AMOUNT) "
                                          "values (?, ?, ?, ?, ?, ?)"),
                           {id, ++item, l.goods, q, p, q * p});
        }
        if (approved)
            execAccountSet(QStringLiteral("update PUR_BUY set BILLSTATE=1 where BILLID=?"), {id});
    }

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
    const QString linesHead = QStringLiteral(
        "select e.code as \"往来单位代号\",e.name as \"往来单位名称\",%1  as \"Comm\",m.billcode as \"单号\",m.billdate "
        "\"单据日期\",  c.code as \"料号\",c.name \"品名\",C.specs \"规格\",c.color \"颜色\",  d.name as \"单位\","
        "b.quantity as \"数量\",b.price as \"单价\",b.amount \"金额\",b.billid ,e.traderid ,c.goodsid,b.itemno as "
        "\"单据项次\"   from %2 m   left join  Pur_buyDetail b on m.billid=b.billid  left join  bas_wareinf C on "
        "b.goodsid=c.goodsid  left join  bas_unit d on  c.unitid=d.unitid  left join bas_company e on "
        "m.traderid=e.traderid   where m.billID>0 and BillKind=%3 ");
    const QString byPartner = linesHead.arg(QStringLiteral("'往来单位代号:'||e.code||' 往来单位名称:'||e.name"),
                                            QStringLiteral("Pur_Buy"));
    const QString byGoods =
        linesHead.arg(QStringLiteral("'料号:'||c.code||' 品名:'||c.name"), QStringLiteral("Pur_buy"));
    const QString transferHead = QStringLiteral(
        " select a.billid ,e.goodsid,'料号:'||coalesce(e.code, '')||' 品名:'||coalesce(e.name,'')||' 规格:'||"
        "coalesce(e.specs,'')||' 颜色:'||coalesce(e.color,'') as comm,  e.code \"料号\",e.name \"品名\",e.specs "
        "\"规格\",e.color \"颜色\",f.name as \"单位\",c.name as \"出库仓库\", d.name as \"入库仓库\",a.billcode \"单号\" "
        ",a.billdate \"单据日期\" , b.d_pakage  as \"出入库支数\", b.modqty  as \"出入库零码\",b.quantity as "
        "\"出入库数量\",b.amount as \"出入库金额\"  from depot_inout A join  depot_inoutdetail b on a.billid=b.billid  "
        "left join bas_depot c on c.storeid=a.storeid  left join bas_depot d on d.storeid=a.instoreid  join "
        "bas_wareinf e on b.goodsid=e.goodsid  left join bas_unit f on e.unitid=f.unitid where 1=1 ");

    using Fill = std::function<void(Tfrm_BaseQry &)>;
    const Fill none = [](Tfrm_BaseQry &) {};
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
        qobject_cast<QComboBox *>(w.condition(QStringLiteral("cbBillState")))->setCurrentIndex(1);
    };
    const Fill allWithPayment = [all](Tfrm_BaseQry &w) {
        all(w);
        choose(w, "payMode", QStringLiteral("支票"));
    };
    const Fill lastDateAndCode = [](Tfrm_BaseQry &w) {
        setDate(w, "dtBill2", QDate(2024, 3, 31));
        setText(w, "edtGoods2", QStringLiteral("G09"));
    };
    const Fill transfer = [](Tfrm_BaseQry &w) {
        setText(w, "cbInDepot", QStringLiteral("2号仓"));
        setText(w, "cbDepot", QStringLiteral("1号仓"));
        setDate(w, "dtBill1", QDate(2024, 3, 1));
        setText(w, "edtGoods1", QStringLiteral("G01"));
        qobject_cast<QComboBox *>(w.condition(QStringLiteral("cbBillState")))->setCurrentIndex(0);
    };
    const QString filled = QStringLiteral(
        " and M.traderid in (select traderid from BAS_COMPANY where name like '%甲%')"
        " and M.storeid in (select storeid from bas_depot where name='1号仓')"
        " and BILLDATE >='2024-03-01' and BILLDATE<='2024-03-31'"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like '%扳%')"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like '%10%')"
        " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like '%黑%')"
        " and  b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>='G01' and CODE<='G09')"
        " and BILLSTATE=1");
    const QString payment = QStringLiteral(" and m.PAYMETHODID=7");
    const QString upper = QStringLiteral(" and BILLDATE<='2024-03-31'"
                                         " and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<='G09')");
    const QString partnerTail = QStringLiteral(" order by e.code");
    const QString goodsTail = QStringLiteral(" order by c.code");
    struct Case
    {
        const char *window;
        Fill fill;
        QString expected;
    };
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
    for (const Case &c : cases) {
        auto w = open(c.window);
        c.fill(*w);
        EXPECT_EQ(normalised(w->BuildQuerySQL().literal()), normalised(c.expected)) << c.window;
    }
    // The payment mode binds its key as an integer.
    auto w = open("Tfrm_repPurJhDetail");
    choose(*w, "payMode", QStringLiteral("支票"));
    EXPECT_EQ(w->BuildQuerySQL().values(), QList<db::Value>{db::Value(7)});
    EXPECT_EQ(open("Tfrm_repDepotinOutDetailH")->condition(QStringLiteral("payMode")), nullptr);
}

// S01 甲 with one approved receipt of two lines: the group row counts and
// sums under "进货", the footers total; a bill without lines is one row with
// empty line columns.
TEST_F(DetailReportsTest, ReceiptsBySupplierGroupCountAndTotal)
{
    addMasterData();
    bill(1, 1, 31, true, {{1, "3", "10"}, {2, "9", "10"}});
    bill(2, 2, 31, true, {{1, "1", "10"}}); // a return: not here
    bill(3, 1, 32, false, {});              // 乙: no lines
    auto w = open("Tfrm_repPurJhDetail");
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    const QList<Kind> kinds = {Kind::Group, Kind::Data, Kind::Data, Kind::GroupFooter,
                               Kind::Group, Kind::Data, Kind::GroupFooter};
    ASSERT_EQ(g.proxy()->rowCount(), kinds.size());
    for (int r = 0; r < kinds.size(); ++r)
        EXPECT_EQ(g.proxy()->rowKind(r), kinds[r]) << r;
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(),
              QStringLiteral("往来单位代号:S01 往来单位名称:甲  共有2条交易记录  进货总数量:12  进货总金额:120"));
    const int code = g.findColumn(QStringLiteral("料号"));
    const int unit = g.findColumn(QStringLiteral("单位"));
    const int qty = g.findColumn(QStringLiteral("数量"));
    const int amount = g.findColumn(QStringLiteral("金额"));
    EXPECT_EQ(texts(g, code).mid(1, 2), (QStringList{QStringLiteral("G01"), QStringLiteral("G02")}));
    EXPECT_EQ(texts(g, qty).mid(1, 3), (QStringList{QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("12")}));
    EXPECT_EQ(g.footerText(unit), QStringLiteral("合计"));
    EXPECT_EQ(g.footerText(qty), QStringLiteral("12"));
    EXPECT_EQ(g.footerText(amount), QStringLiteral("120"));
    // 乙's bill without lines: its number, no goods, no quantity.
    EXPECT_TRUE(g.proxy()->index(4, 0).data().toString().startsWith(QStringLiteral("往来单位代号:S02 往来单位名称:乙")));
    EXPECT_EQ(g.proxy()->index(5, g.findColumn(QStringLiteral("单号"))).data().toString(), QStringLiteral("CJ0003"));
    EXPECT_EQ(g.proxy()->index(5, code).data().toString(), QString());
    EXPECT_EQ(g.proxy()->index(5, qty).data().toString(), QString());
    // The columns of the partner variant, left to right.
    QStringList titles;
    for (const grid::GridColumn &c : g.columns())
        if (c.visible)
            titles << c.shownTitle();
    EXPECT_EQ(titles, QStringLiteral("单号 单据项次 单据日期 料号 品名 规格 颜色 单位 数量 单价 金额").split(u' '));
    EXPECT_EQ(g.proxy()->index(1, g.findColumn(QStringLiteral("单据日期"))).data().toString(),
              QStringLiteral("01.03.2024"));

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
    ASSERT_EQ(groups.size(), 3) << groups.join(u'|').toStdString();
    EXPECT_EQ(groups.mid(1), (QStringList{QStringLiteral("料号:G01 品名:扳手"), QStringLiteral("料号:G02 品名:螺丝刀")}));
    EXPECT_EQ(h.proxy()->index(1, h.findColumn(QStringLiteral("单号"))).data().toString(), QStringLiteral("CJ0003"));
}

// Transfers: one row per line whose goods exist (a transfer without lines
// gives none), grouped by goods; the
// quantity's summary with the narrow colon, the others with the wide one.
TEST_F(DetailReportsTest, TransfersListLinesOfExistingGoods)
{
    addMasterData();
    execAccountSet(QStringLiteral("insert into DEPOT_INOUT (BILLID, BILLCODE, BILLDATE, BILLSTATE, STOREID, INSTOREID) "
                                  "values (5, 'DB5', '2024-03-05', 0, 1, 2)"));
    execAccountSet(QStringLiteral("insert into DEPOT_INOUT (BILLID, BILLCODE, BILLDATE, BILLSTATE, STOREID, INSTOREID) "
                                  "values (6, 'DB6', '2024-03-06', 0, 1, 2)")); // no lines: no row
    const QList<QList<db::Value>> lines = {{5, 1, 1, 4, 2, 1, 40}, {5, 2, db::Value(), 7, 0, 0, 70}, {5, 3, 1, 6, 1, 0, 60}};
    for (const QList<db::Value> &l : lines)
        execAccountSet(QStringLiteral("insert into DEPOT_INOUTDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, D_PAKAGE, "
                                      "MODQTY, AMOUNT) values (?, ?, ?, ?, ?, ?, ?)"),
                       l);
    auto w = open("Tfrm_repDepotinOutDetailH");
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    EXPECT_EQ(w->qryComm->recordCount(), 2); // the line without goods is left out
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    ASSERT_EQ(g.proxy()->rowCount(), 4);
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(),
              QStringLiteral("料号:G01 品名:扳手 规格:10mm 颜色:黑  出入库零码：1  出入库数量:10  出入库金额：100"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("出入库数量"))), QStringLiteral("出入库数量:10"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("出入库支数"))), QStringLiteral("出入库支数：3"));
    EXPECT_EQ(g.proxy()->index(3, g.findColumn(QStringLiteral("出入库金额"))).data().toString(),
              QStringLiteral("出入库金额：100"));
    EXPECT_EQ(g.findColumn(QStringLiteral("料号")), -1); // hidden goods columns stay out of the grid
    EXPECT_EQ(texts(g, g.findColumn(QStringLiteral("出库仓库"))).mid(1, 2),
              (QStringList{QStringLiteral("1号仓"), QStringLiteral("1号仓")}));
}

// The Excel file holds every group with its rows, expanded.
TEST_F(DetailReportsTest, TheExcelExportHoldsEveryGroupsRows)
{
    addMasterData();
    bill(1, 1, 31, true, {{1, "3", "10"}, {2, "9", "10"}});
    bill(3, 1, 32, true, {{2, "2", "5"}});
    auto w = open("Tfrm_repPurJhDetail");
    w->setWindowTitle(QStringLiteral("采购进货明细表--按厂商"));
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    const QString base = programFile(QStringLiteral("receipts"));
    dialogs.expectSaveFile(base + QStringLiteral(".xls"));
    w->actexportExcel->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().initialPath.endsWith(QStringLiteral("/采购进货明细表--按厂商.xls")));
    const QString script = QStringLiteral(
        "import json,sys,xlrd\n"
        "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(json.dumps([[str(s.cell_value(r,c)) for c in range(s.ncols)] for r in range(s.nrows)]))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, base + QStringLiteral(".xls")});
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
    const QString sheet = lines.join(u'\n');
    for (const char *s : {"往来单位代号:S01 往来单位名称:甲", "往来单位代号:S02 往来单位名称:乙", "CJ0001", "CJ0003",
                          "扳手", "螺丝刀", "共有2条交易记录", "共有1条交易记录", "合计"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(s))) << s << "\n" << sheet.toStdString();
    EXPECT_EQ(sheet.count(QStringLiteral("CJ0001")), 2) << sheet.toStdString();
}
