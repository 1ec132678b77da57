#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/reports/StockLedgerReports.h"
#include "app/core/printing/TPreviewForm.h"
#include "app/support/AppFixture.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/TableComboBox.h"
#include "support/ModalDriver.h"
#include "support/XlrdCells.h"

using Kind = grid::GridProxyModel::RowKind;

namespace {


using reporttest::recordOf;
using reporttest::setDate;
using reporttest::setText;

// One ledger row as the posting leaves it, balance after the row included.
struct LedgerRow
{
    int id;
    int goods;
    int store;
    QDate date;
    int type;
    int io;
    const char *qty;
    const char *price;
    const char *eqty;
    const char *eprice;
    const char *eamount;
};

// G1 in warehouse 1 (1号仓): an opening of 10 at 5 in January; in February a
// delivery of 4, a stocktake gain of 1 and a receipt of 3 at 7, and a
// back-dated value row of 02-12 with a greater id and a cost of its own.
// G2 holds 4 at 2 since January and does not move; G3 gets a value-only row
// of 2 × 3; G4 has ledger rows but no stock row; G1 moves in warehouse 2 too.
const LedgerRow kLedger[] = {
    {1, 1, 1, {2024, 1, 5}, -3, 1, "10", "5", "10", "5", "50"},
    {2, 1, 1, {2024, 2, 10}, 14, -1, "4", "5", "6", "5", "30"},
    {3, 1, 1, {2024, 2, 20}, 30, 1, "1", "5", "7", "5", "35"},
    {4, 1, 1, {2024, 2, 25}, 4, 1, "3", "7", "10", "5.6", "56"},
    {5, 1, 1, {2024, 2, 12}, 4, 0, "0", "9", "6", "9", "54"},
    {6, 2, 1, {2024, 1, 3}, 4, 1, "4", "2", "4", "2", "8"},
    {7, 3, 1, {2024, 1, 3}, 4, 1, "1", "3", "1", "3", "3"},
    {8, 3, 1, {2024, 2, 8}, 4, 0, "2", "3", "1", "9", "9"},
    {9, 4, 1, {2024, 2, 8}, 4, 1, "1", "1", "1", "1", "1"},
    {10, 1, 2, {2024, 2, 9}, 4, 1, "8", "1", "8", "1", "8"},
};

class StockLedgerReportsTest : public apptest::ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        for (int s : {1, 2})
            execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                           {s, QStringLiteral("K%1").arg(s), QStringLiteral("%1号仓").arg(s)});
        // The database writes a type's path code from its parent: 扳手类 under 工具.
        execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, CODE, NAME) values (501, 'T1', '工具')"));
        execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (502, 501, 'T11', '扳手类')"));
        execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, CODE, NAME) values (503, 'T2', '五金')"));
        const char *goods[][5] = {{"1", "G01", "扳手", "A1", "502"},
                                  {"2", "G02", "螺丝刀", "B1", "503"},
                                  {"3", "G03", "扳钳", "A2", "501"},
                                  {"4", "G04", "锤子", "C1", "503"}};
        for (const auto &g : goods)
            execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, BARCODE, UNITID, "
                                          "GDTYPEID) values (?, ?, ?, '10mm', '黑', ?, 1, ?)"),
                           {QString::fromLatin1(g[0]).toInt(), QString::fromLatin1(g[1]), QString::fromUtf8(g[2]),
                            QString::fromLatin1(g[3]), QString::fromLatin1(g[4]).toInt()});
        for (const LedgerRow &r : kLedger)
            post(r);
        for (auto [goods, store] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 1}, std::pair{1, 2}})
            execAccountSet(QStringLiteral("execute block as begin rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', "
                                          "'1'); update or insert into BAS_ONDEPOT (GOODSID, STOREID, QUANTITY) values (%1, %2, "
                                          "1) matching (GOODSID, STOREID); end")
                               .arg(goods)
                               .arg(store));
    }

    // A ledger row written as the posting writes it: balances as given, the
    // stock rows apart.
    void post(const LedgerRow &r)
    {
        execAccountSet(QStringLiteral("execute block as begin rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', '1'); "
                                      "insert into BAS_FULLBILL (ID, BILLID, ITEMNO, BILLTYPE, BILLCODE, BILLDATE, GOODSID, "
                                      "STOREID, IOFLAG, QUANTITY, PRICE, AMOUNT, EQTY, EPRICE, EAMOUNT) values (%1, %2, 1, "
                                      "%3, 'B%1', '%4', %5, %6, %7, %8, %9, %8*%9, %10, %11, %12); end")
                           .arg(r.id)
                           .arg(r.type < 0 ? r.type : 100 + r.id)
                           .arg(r.type)
                           .arg(r.date.toString(Qt::ISODate))
                           .arg(r.goods)
                           .arg(r.store)
                           .arg(r.io)
                           .arg(QLatin1String(r.qty), QLatin1String(r.price), QLatin1String(r.eqty),
                                QLatin1String(r.eprice), QLatin1String(r.eamount)));
    }

    std::unique_ptr<Tfrm_baseQry2> open(const char *className)
    {
        auto *w = qobject_cast<Tfrm_baseQry2 *>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
        EXPECT_NE(w, nullptr) << className;
        return std::unique_ptr<Tfrm_baseQry2>(w);
    }

    // The window with the period and warehouse 1 chosen.
    std::unique_ptr<Tfrm_baseQry2> filled(const char *className, QDate from, QDate to, int store = 1)
    {
        auto w = open(className);
        setDate(*w, "dtBill1", from);
        setDate(*w, "dtBill2", to);
        auto *depot = qobject_cast<QComboBox *>(w->condition(QStringLiteral("dcbDepot")));
        depot->setCurrentIndex(depot->findText(QStringLiteral("%1号仓").arg(store)));
        return w;
    }

    std::unique_ptr<Tfrm_baseQry2> found(const char *className, QDate from, QDate to)
    {
        auto w = filled(className, from, to);
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << dialogs.messageTexts().join(u'\n').toStdString();
        w->cxComm->fetchAllRows();
        return w;
    }

    // The result's row of a goods code, each field's text by name.
    static QString cell(const ReportResult &r, const QString &code, const char *codeField, const char *field, int nth = 0)
    {
        const int c = r.fieldIndex(QString::fromUtf8(codeField));
        for (int row = 0; row < r.recordCount(); ++row)
            if (r.value(row, c).toString() == code && nth-- == 0)
                return r.value(row, r.fieldIndex(QString::fromUtf8(field))).toString();
        return QStringLiteral("(none)");
    }

    // The preview's "Excel" of the window's print, written to a file of that name.
    QString previewsExcel(Tfrm_baseQry2 &w, const QString &name)
    {
        const QString path = programFile(name);
        dialogs.expectSaveFile(path);
        testsupport::onModal<TPreviewForm>([](TPreviewForm *form) {
            form->button(QStringLiteral("Excel"))->click();
            form->reject();
        });
        w.act_priew->trigger();
        return path;
    }

    static QStringList column(const ReportResult &r, const char *field)
    {
        QStringList out;
        for (int row = 0; row < r.recordCount(); ++row)
            out << r.value(row, r.fieldIndex(QString::fromUtf8(field))).toString();
        return out;
    }
};

} // namespace

// February in warehouse 1: G1's figures from its rows (the back-dated row
// of 02-12 with a greater id prices neither the gain nor the closing), G2
// without movement, G3's value-only row in the amount alone; G4 has no stock
// row and warehouse 2's rows stay out.
TEST_F(StockLedgerReportsTest, SummaryFiguresFollowTheLedger)
{
    auto w = found("Tfrm_repDepotSum", {2024, 2, 1}, {2024, 2, 29});
    const ReportResult &r = *w->qryComm;
    EXPECT_EQ(column(r, "料号"), (QStringList{QStringLiteral("G01"), QStringLiteral("G02"), QStringLiteral("G03")}));
    struct Expect
    {
        const char *code;
        const char *field;
        const char *value;
    };
    const Expect cases[] = {
        {"G01", "期初数量", "10"},   {"G01", "期初单价", "5"},   {"G01", "期初金额", "50"},   {"G01", "进货数量", "3"},
        {"G01", "进货金额", "21"},   {"G01", "出货数量", "4"},   {"G01", "出货金额", "20"},   {"G01", "盈亏数量", "1"},
        {"G01", "盈亏单价", "5.6"},  {"G01", "期末数量", "10"},  {"G01", "期末单价", "5.6"}, {"G01", "期末金额", "56"},
        {"G02", "期初数量", "4"},    {"G02", "期初金额", "8"},   {"G02", "进货数量", "0"},    {"G02", "出货数量", "0"},
        {"G02", "期末数量", "4"},    {"G02", "期末金额", "8"},   {"G03", "进货数量", "0"},    {"G03", "进货金额", "6"},
        {"G03", "期末单价", "9"},
    };
    for (const Expect &c : cases) {
        const QString got = cell(r, QString::fromLatin1(c.code), "料号", c.field);
        EXPECT_EQ(db::Decimal::fromString(got), db::Decimal::fromString(QString::fromLatin1(c.value)))
            << c.code << " " << c.field << ": " << got.toStdString();
    }
    // What the print templates read beside the figures.
    EXPECT_EQ(cell(r, QStringLiteral("G01"), "料号", "dt1"), QStringLiteral("2024-02-01"));
    EXPECT_EQ(cell(r, QStringLiteral("G01"), "料号", "dt2"), QStringLiteral("2024-02-29"));
    EXPECT_EQ(cell(r, QStringLiteral("G01"), "料号", "depot"), QStringLiteral("1号仓"));
    grid::DataGrid &g = *w->cxComm;
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("料号"))), QStringLiteral("共3条"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("期末金额"))), QStringLiteral("73.0"));
    EXPECT_EQ(g.column(g.findColumn(QStringLiteral("盈亏单价"))).shownTitle(), QStringLiteral("盈亏金额"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("期初单价"))), QString());
}

// The goods conditions narrow the summary: a type takes its subtypes, the
// name, shelf and colour match as beginnings, the codes as a range.
TEST_F(StockLedgerReportsTest, GoodsConditionsNarrowTheSummary)
{
    using Fill = std::function<void(Tfrm_BaseQry &)>;
    const struct
    {
        const char *what;
        Fill fill;
        QStringList codes;
    } cases[] = {
        {"type 01 with its subtype",
         [](Tfrm_BaseQry &w) {
             auto *box = qobject_cast<QComboBox *>(w.condition(QStringLiteral("DBLookupComboboxEh2")));
             box->setCurrentIndex(box->findText(QStringLiteral("工具")));
         },
         {QStringLiteral("G01"), QStringLiteral("G03")}},
        {"type found by its code typed",
         [](Tfrm_BaseQry &w) {
             auto *box = qobject_cast<ui::TableComboBox *>(w.condition(QStringLiteral("DBLookupComboboxEh2")));
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->titles(), (QStringList{QStringLiteral("名称"), QStringLiteral("代码")}));
             for (const QChar c : QStringLiteral("t1")) {
                 QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                 QApplication::sendEvent(box, &typed);
             }
             EXPECT_EQ(box->currentText(), QStringLiteral("工具"));
         },
         {QStringLiteral("G01"), QStringLiteral("G03")}},
        {"name begins", [](Tfrm_BaseQry &w) { setText(w, "cbWare", QStringLiteral("扳")); },
         {QStringLiteral("G01"), QStringLiteral("G03")}},
        {"name inside matches nothing", [](Tfrm_BaseQry &w) { setText(w, "cbWare", QStringLiteral("手")); }, {}},
        {"shelf begins", [](Tfrm_BaseQry &w) { setText(w, "cbspec", QStringLiteral("A")); },
         {QStringLiteral("G01"), QStringLiteral("G03")}},
        {"colour", [](Tfrm_BaseQry &w) { setText(w, "cbColor", QStringLiteral("红")); }, {}},
        {"codes from", [](Tfrm_BaseQry &w) { setText(w, "edtGoods1", QStringLiteral("G02")); },
         {QStringLiteral("G02"), QStringLiteral("G03")}},
        {"codes range",
         [](Tfrm_BaseQry &w) {
             setText(w, "edtGoods1", QStringLiteral("G02"));
             setText(w, "edtGoods2", QStringLiteral("G02"));
         },
         {QStringLiteral("G02")}},
    };
    for (const auto &c : cases) {
        auto w = filled("Tfrm_repDepotSum", {2024, 2, 1}, {2024, 2, 29});
        c.fill(*w);
        ASSERT_TRUE(apptest::RunReportFind(*w, 60000)) << c.what;
        EXPECT_EQ(column(*w->qryComm, "料号"), c.codes) << c.what;
    }
}

// The detail lists G1's February rows by date, then id, each with the
// balance after it, grouped under the code with the goods and its opening
// figures merged down the group; January's opening row reads "初始入库".
TEST_F(StockLedgerReportsTest, DetailListsTheLedgerInItsOrder)
{
    auto w = found("Tfrm_repDepotDetail", {2024, 2, 1}, {2024, 2, 29});
    const ReportResult &r = *w->qryComm;
    QStringList g1;
    for (int row = 0; row < r.recordCount(); ++row)
        if (r.value(row, r.fieldIndex(u"CODE")).toString() == QLatin1String("G01"))
            g1 << r.value(row, r.fieldIndex(u"发生日期")).toDate().toString(Qt::ISODate) + u' '
                      + r.value(row, r.fieldIndex(u"单据类型")).toString() + u' '
                      + r.value(row, r.fieldIndex(u"结存数量")).toDecimal().normalized().toString();
    EXPECT_EQ(g1, (QStringList{QStringLiteral("2024-02-10 销售出货单 6"), QStringLiteral("2024-02-12 采购进货单 6"),
                               QStringLiteral("2024-02-20 盘点单 7"), QStringLiteral("2024-02-25 采购进货单 10")}));
    EXPECT_EQ(db::Decimal::fromString(cell(r, QStringLiteral("G01"), "CODE", "出库金额")), db::Decimal(20));
    EXPECT_EQ(cell(r, QStringLiteral("G01"), "CODE", "入库数量"), QString()); // the issue fills its own pair
    EXPECT_EQ(db::Decimal::fromString(cell(r, QStringLiteral("G01"), "CODE", "入库金额", 3)), db::Decimal(21));
    EXPECT_EQ(db::Decimal::fromString(cell(r, QStringLiteral("G01"), "CODE", "期初数量", 3)), db::Decimal(10));
    EXPECT_EQ(column(r, "CODE").filter(QStringLiteral("G02")), QStringList()); // no row in the period

    grid::DataGrid &g = *w->cxComm;
    // Group G01: its row, four ledger rows (merged goods and opening cells), its footer.
    ASSERT_EQ(g.proxy()->rowKind(0), Kind::Group);
    EXPECT_TRUE(g.proxy()->index(0, 0).data().toString().contains(QStringLiteral("G01")));
    for (const char *merged : {"NAME", "期初数量"})
        EXPECT_EQ(g.rowSpan(1, g.findColumn(QString::fromUtf8(merged))), 4) << merged;
    EXPECT_EQ(g.rowSpan(1, g.findColumn(QStringLiteral("发生日期"))), 1);
    EXPECT_EQ(g.rowSpan(3, g.findColumn(QStringLiteral("单据类型"))), 1);
    EXPECT_EQ(g.rowSpan(4, g.findColumn(QStringLiteral("单据类型"))), 1);
    ASSERT_EQ(g.proxy()->rowKind(5), Kind::GroupFooter);
    EXPECT_EQ(g.proxy()->index(5, g.findColumn(QStringLiteral("入库数量"))).data().toString(), QStringLiteral("4"));
    EXPECT_EQ(g.proxy()->index(5, g.findColumn(QStringLiteral("单据类型"))).data().toString(), QStringLiteral("合计:"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("出库数量"))), QStringLiteral("4"));

    auto january = found("Tfrm_repDepotDetail", {2024, 1, 1}, {2024, 1, 31});
    const ReportResult &j = *january->qryComm;
    EXPECT_EQ(cell(j, QStringLiteral("G01"), "CODE", "单号"), QStringLiteral("初始入库"));
    EXPECT_EQ(cell(j, QStringLiteral("G01"), "CODE", "单据类型"), QStringLiteral("初始入库"));
    EXPECT_EQ(db::Decimal::fromString(cell(j, QStringLiteral("G01"), "CODE", "入库数量")), db::Decimal(10));
    EXPECT_EQ(db::Decimal::fromString(cell(j, QStringLiteral("G01"), "CODE", "入库金额")), db::Decimal(50));
}

// The ledger detail's print over three goods: each goods under its group
// row, its ledger rows and its footer, as the grid shows them; under the
// rows the four sums the grid has and no total of the opening or of the
// balance (running figures that do not add up); the goods' name once per
// run; every figure and date whole in its cell.
TEST_F(StockLedgerReportsTest, DetailPrintsItsGroupsAndOnlyTheGridsSums)
{
    auto w = found("Tfrm_repDepotDetail", {2024, 2, 1}, {2024, 2, 29});
    grid::DataGrid &g = *w->cxComm;
    const report::RenderedReport r = apptest::PreviewReportOf(w->act_priew);
    const QString text = apptest::ReportText(r);
    for (const char *summed : {"入库数量", "入库金额", "出库数量", "出库金额"}) {
        const QString title = QString::fromUtf8(summed);
        const QString footer = g.footerText(g.findColumn(title));
        EXPECT_FALSE(footer.isEmpty()) << summed;
        EXPECT_EQ(apptest::TotalUnder(r, title), footer) << summed << "\n" << text.toStdString();
    }
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("单据类型")), QStringLiteral("合计:"));
    for (const char *running : {"期初数量", "期初单价", "期初金额", "结存数量", "结存单价", "结存金额"})
        EXPECT_EQ(apptest::TotalUnder(r, QString::fromUtf8(running)), QString()) << running;
    int groups = 0;
    for (int row = 0; row < g.proxy()->rowCount(); ++row) {
        if (g.proxy()->rowKind(row) != Kind::Group)
            continue;
        ++groups;
        EXPECT_TRUE(text.contains(g.proxy()->index(row, 0).data().toString())) << row;
    }
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(text.count(QStringLiteral("扳手")), 1) << text.toStdString();
    const QStringList faults = apptest::TextClashes(r);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The preview's "Excel" writes what the print shows, not the query: the
// printed columns under their titles (no key or work field), each goods
// under its group row, figures as printed and held as numbers (an amount of
// five places rounded as the print rounds it, a price of many zeros a
// number), dates as dates, the grid's sums under the rows.
TEST_F(StockLedgerReportsTest, PreviewsExcelHoldsThePrintNotTheQuery)
{
    post({11, 3, 1, {2024, 2, 15}, 4, 1, "3", "123.45678", "4", "94.842585", "379.37034"});
    auto w = found("Tfrm_repDepotDetail", {2024, 2, 1}, {2024, 2, 29});
    const QJsonArray sheet = testsupport::XlrdCells(previewsExcel(*w, QStringLiteral("明细.xls")));
    ASSERT_GT(sheet.size(), 2);

    const QStringList titles = testsupport::XlrdTexts(sheet[0].toArray());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("品名"), QStringLiteral("颜色"), QStringLiteral("规格"),
                                   QStringLiteral("单位"), QStringLiteral("期初数量"), QStringLiteral("期初单价"),
                                   QStringLiteral("期初金额"), QStringLiteral("发生日期"), QStringLiteral("单据类型"),
                                   QStringLiteral("入库数量"), QStringLiteral("入库单价"), QStringLiteral("入库金额"),
                                   QStringLiteral("出库数量"), QStringLiteral("出库单价"), QStringLiteral("出库金额"),
                                   QStringLiteral("结存数量"), QStringLiteral("结存单价"), QStringLiteral("结存金额")}));
    const auto at = [&titles](const char *title) { return int(titles.indexOf(QString::fromUtf8(title))); };
    const auto cell = [&sheet](int row, int column) { return sheet[row].toArray()[column].toArray(); };

    EXPECT_TRUE(cell(1, 0)[1].toString().contains(QStringLiteral("G01"))) << "the first goods' group row";
    bool found370 = false;
    int dates = 0;
    for (int r = 1; r < sheet.size(); ++r) {
        const bool ledgerRow = cell(r, at("发生日期"))[0].toInt() == 3;
        dates += ledgerRow ? 1 : 0;
        for (int c = 0; c < titles.size(); ++c) {
            const QJsonArray x = cell(r, c);
            EXPECT_FALSE(x[0].toInt() == 1 && x[1].toString().contains(QStringLiteral("370.37034"))) << r << "," << c;
            EXPECT_FALSE(x[0].toInt() == 2 && qAbs(x[1].toDouble() - 370.37034) < 1e-9) << r << "," << c;
        }
        if (ledgerRow && cell(r, at("入库金额")) == QJsonArray{2, 370.37}) {
            found370 = true;
            EXPECT_EQ(cell(r, at("入库单价")), (QJsonArray{2, 123.45678}));
            EXPECT_EQ(cell(r, at("发生日期"))[1], (QJsonArray{2024, 2, 15, 0, 0, 0}));
            EXPECT_EQ(cell(r, at("单据类型")), (QJsonArray{1, QStringLiteral("采购进货单")}));
        }
    }
    EXPECT_TRUE(found370);
    grid::DataGrid &g = *w->cxComm;
    int ledgerRows = 0;
    for (int row = 0; row < g.proxy()->rowCount(); ++row)
        ledgerRows += g.proxy()->rowKind(row) == Kind::Data ? 1 : 0;
    EXPECT_EQ(dates, ledgerRows);
    // The totals under the rows, as numbers.
    const QJsonArray last = sheet.last().toArray();
    EXPECT_EQ(last[at("入库金额")].toArray(),
              (QJsonArray{2, g.footerText(g.findColumn(QStringLiteral("入库金额"))).toDouble()}));
    EXPECT_EQ(last[at("单据类型")].toArray(), (QJsonArray{1, QStringLiteral("合计:")}));
}

// January holds receipts only: no row fills the issue columns, yet their
// totals, each goods' footer and the sums under the rows, are the number 0
// in the preview's Excel and in the window's own Excel export of its grid,
// as the receipts' totals are numbers.
TEST_F(StockLedgerReportsTest, TotalsOfColumnsNoRowFillsAreNumbersInEveryExcel)
{
    auto w = found("Tfrm_repDepotDetail", {2024, 1, 1}, {2024, 1, 31});
    const QString preview = previewsExcel(*w, QStringLiteral("预览.xls"));
    const QString own = programFile(QStringLiteral("导出.xls"));
    dialogs.expectSaveFile(own);
    w->actexportExcel->trigger();

    for (const QString &path : {preview, own}) {
        SCOPED_TRACE(path.toStdString());
        const QJsonArray sheet = testsupport::XlrdCells(path);
        ASSERT_GT(sheet.size(), 2);
        const QStringList titles = testsupport::XlrdTexts(sheet[0].toArray());
        // The rows under the groups' ledger rows: each goods' footer (the
        // row after its last ledger row) and the footer of the whole.
        QList<int> totalRows;
        const int date = int(titles.indexOf(QStringLiteral("发生日期")));
        ASSERT_GE(date, 0);
        for (int r = 2; r < sheet.size(); ++r)
            if (sheet[r - 1].toArray()[date].toArray()[0].toInt() == 3
                && sheet[r].toArray()[date].toArray()[0].toInt() != 3)
                totalRows << r;
        totalRows << int(sheet.size() - 1);
        EXPECT_EQ(totalRows.size(), 4) << "three goods' footers and the footer";
        for (const int r : std::as_const(totalRows)) {
            for (const char *issued : {"出库数量", "出库金额"}) {
                const int c = int(titles.indexOf(QString::fromUtf8(issued)));
                ASSERT_GE(c, 0) << issued;
                const QJsonArray total = sheet[r].toArray()[c].toArray();
                EXPECT_EQ(total, (QJsonArray{2, 0.0}))
                    << issued << " row " << r << ": " << QJsonDocument(total).toJson(QJsonDocument::Compact).toStdString();
            }
            const QJsonArray received = sheet[r].toArray()[titles.indexOf(QStringLiteral("入库数量"))].toArray();
            EXPECT_EQ(received[0].toInt(), 2) << "row " << r;
        }
    }
}

// Both windows refuse to run without the dates or the warehouse, each with
// its own words; neither logs a find; the pop-up offers the goods alone and
// "上一条" stays put.
TEST_F(StockLedgerReportsTest, RequiredConditionsAndWhatTheWindowsOffer)
{
    const struct
    {
        const char *window;
        bool dates;
        bool store;
        const char *message;
    } cases[] = {
        {"Tfrm_repDepotSum", false, true, "统计日期不能为空!"},
        {"Tfrm_repDepotSum", true, false, "统计仓库不能为空,请选择!"},
        {"Tfrm_repDepotDetail", false, true, "统计日期不能为空!"},
        {"Tfrm_repDepotDetail", true, false, "统计仓库不能不空,请选择!"},
    };
    for (const auto &c : cases) {
        auto w = c.store ? filled(c.window, {2024, 2, 1}, {2024, 2, 29}) : open(c.window);
        if (!c.dates)
            qobject_cast<NullableDateEdit *>(w->condition(QStringLiteral("dtBill1")))->clear();
        else {
            setDate(*w, "dtBill1", {2024, 2, 1});
            setDate(*w, "dtBill2", {2024, 2, 29});
        }
        dialogs.reset();
        dialogs.expectMessage(ui::DialogService::Ok, QString::fromUtf8(c.message));
        w->act_find->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_FALSE(w->isFinding());
    }
    const int logged = queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION='查找'")).toInt();
    for (const char *window : {"Tfrm_repDepotSum", "Tfrm_repDepotDetail"}) {
        auto w = found(window, {2024, 2, 1}, {2024, 2, 29});
        EXPECT_EQ(w->PopupMenu1->actions(), QList<QAction *>{w->act_ware}) << window;
        w->qryComm->setRecNo(1);
        w->act_prior->trigger();
        EXPECT_EQ(w->qryComm->recNo(), 1) << window;
    }
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION='查找'")).toInt(), logged);
}
