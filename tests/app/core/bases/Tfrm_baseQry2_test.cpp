/*
 * Exercises the grouped report window built from constant report descriptors: rows are grouped by
 * a hidden text column, each group row carries summary texts, group footers and a view footer hold
 * totals, and a pop-up drills down to bill and trader windows looked up in WindowClassRegistry.
 * The fixture grants the test report's rights and seeds two suppliers, two goods and three
 * purchase lines spread over two bills. Every test first runs the find through RunReportFind and
 * only then reads the grid, its proxy rows and the bound query. The later tests swap in bill
 * window factories, record what they are asked to open, and remove those factories again at the
 * end.
 */
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTabBar>

#include <memory>

#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"
#include "support/XlrdCells.h"

using R = ReportDescriptor;
using Kind = grid::GridProxyModel::RowKind;

namespace {

// The trader condition: the operator's text is bound to the single ? with the Contains binding and
// is matched against company names, with backslash declared as the LIKE escape character.
constexpr R::Condition kGroupedConditions[] = {
    {.label = u"厂商:",
     .name = u"cbTrader",
     .clause = {u" and M.traderid in (select traderid from BAS_COMPANY where name like ? escape '\\')", nullptr, nullptr,
                R::Bind::Contains}}};

// One entry per output column of the head select, in the same order. Comm and the three ids are
// declared hidden, and quantity and amount get number kinds.
constexpr R::Field kGroupedFields[] = {{u"Comm", nullptr, R::Number::None, false},
                                {u"单号"},
                                {u"料号"},
                                {u"单位"},
                                {u"数量", nullptr, R::Number::Quantity},
                                {u"金额", nullptr, R::Number::Amount},
                                {u"BILLID", nullptr, R::Number::None, false},
                                {u"TRADERID", nullptr, R::Number::None, false},
                                {u"GOODSID", nullptr, R::Number::None, false}};

// The grid's columns. The unit column shows the text 合计 as its Count footer, and quantity and
// amount sum into the view footer.
constexpr R::Column kGroupedColumns[] = {{u"单号"},
                                  {u"料号"},
                                  {u"单位", grid::FooterType::Count, u"合计"},
                                  {u"数量", grid::FooterType::Sum},
                                  {u"金额", grid::FooterType::Sum}};

// Group-row summaries are appended to the group's text: ## takes the count and 0.## formats a sum,
// so 6 + 8.5 is shown as 14.5. The GroupFooter entries fill the footer row under their columns.
constexpr R::Summary kSummaries[] = {
    {R::Place::GroupRow, u"Comm", grid::FooterType::Count, u"共有##条交易记录"},
    {R::Place::GroupRow, u"数量", grid::FooterType::Sum, u"进货总数量:0.##"},
    {R::Place::GroupRow, u"金额", grid::FooterType::Sum, u"进货总金额:0.##"},
    {R::Place::GroupFooter, u"单位", grid::FooterType::Count, u"合计"},
    {R::Place::GroupFooter, u"数量", grid::FooterType::Sum, u"0.##"},
    {R::Place::GroupFooter, u"金额", grid::FooterType::Sum, u"0.##"}};

// The purchase lines grouped by supplier.
constexpr R kLines{
    .className = u"Tfrm_repTestLines",
    .caption = u"进货明细测试表",
    .reportId = u"9901",
    .base = R::Base::Grouped,
    .transaction = R::Transaction::Write,
    .conditions = kGroupedConditions,
    .head = u"select '往来单位代号:'||e.code||' 往来单位名称:'||e.name as \"Comm\", m.billcode as \"单号\", "
            u"c.code as \"料号\", d.name as \"单位\", b.quantity as \"数量\", b.amount as \"金额\", b.billid, "
            u"e.traderid, c.goodsid from PUR_BUY m left join PUR_BUYDETAIL b on m.billid=b.billid "
            u"left join BAS_WAREINF c on b.goodsid=c.goodsid left join BAS_UNIT d on c.unitid=d.unitid "
            u"left join BAS_COMPANY e on m.traderid=e.traderid where m.billid>0 and m.billkind=1",
    .tail = u" order by m.billcode, b.itemno",
    .fields = kGroupedFields,
    .columns = kGroupedColumns,
    .grouping = {u"Comm", u"往来单位编号", kSummaries},
    .bill = {u"Tfrm_TestPurBill", u"采购进货单"}};

// A trader window that shows only NAME and is keyed on TRADERID. It is used only when no trader
// window class is already registered.
constexpr Tfrm_baseabcAddtion::Field kTraderFields[] = {{u"名称", u"NAME", Tfrm_baseabcAddtion::FieldKind::Text}};
constexpr Tfrm_baseabcAddtion::Descriptor kTrader{nullptr, u"TRADERID", kTraderFields, u"select * from BAS_COMPANY"};

class GroupedReportTest : public apptest::ReportFixture
{
protected:
    // Trader 21 has code S02 and trader 22 has code S01. The group text starts with the code, so
    // the group order reverses the order of insertion.
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Grants rights on the test report; its five positions are passed as a single string.
        grantTestReport(QStringLiteral("1,1,1,1,1"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'K1', '一号仓')"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (21, 'S02', '乙厂', 1, 0, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, ISCLIENT, CLOSED) "
                                      "values (22, 'S01', '甲厂', 1, 0, 0)"));
        // Goods 1 and 2 get the codes G01 and G02 and share unit 1.
        for (int g : {1, 2})
            execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID) values (?, ?, ?, 1)"),
                           {g, QStringLiteral("G0%1").arg(g), QStringLiteral("货%1").arg(g)});
        // 乙厂 first in the query, 甲厂 first by the group text.
        line(1, 21, 1, 1, "4", "20");
        // Bill 2 has two lines, so 甲厂's group totals are 6 + 8.5 = 14.5 and 60 + 40.25 = 100.25,
        // and the view footer totals are 18.5 and 120.25.
        line(2, 22, 1, 1, "6", "60");
        line(2, 22, 2, 2, "8.5", "40.25");
    }

    // Writes the bill header only for item 1, so a bill with several lines gets one header.
    // Quantities and amounts are passed as decimals parsed from text, so 8.5 and 40.25 stay exact.
    void line(int bill, int trader, int item, int goods, const char *qty, const char *amount)
    {
        if (item == 1)
            execAccountSet(QStringLiteral("insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                          "STOREID) values (?, ?, '2024-03-01', 1, 0, ?, 1)"),
                           {bill, QStringLiteral("CJ%1").arg(bill), trader});
        execAccountSet(QStringLiteral("insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, AMOUNT) "
                                      "values (?, ?, ?, ?, ?)"),
                       {bill, item, goods, db::Decimal::fromString(QString::fromLatin1(qty)),
                        db::Decimal::fromString(QString::fromLatin1(amount))});
    }

    // Creates the window from kLines and casts it to the grouped class. On a failed cast it
    // records a failure and returns an empty pointer.
    std::unique_ptr<Tfrm_baseQry2> open()
    {
        auto *w = qobject_cast<Tfrm_baseQry2 *>(Tfrm_BaseQry::create(nullptr, kLines));
        EXPECT_NE(w, nullptr);
        return std::unique_ptr<Tfrm_baseQry2>(w);
    }

    // Reads one column of every proxy row, so group rows and footer rows are included alongside
    // data rows.
    static QStringList rowTexts(grid::DataGrid &g, int column)
    {
        QStringList out;
        for (int r = 0; r < g.proxy()->rowCount(); ++r)
            out << g.proxy()->index(r, column).data().toString();
        return out;
    }

    // Makes the grid's row current as the operator's click does.
    static void selectRow(Tfrm_baseQry2 &w, int row)
    {
        // Places the current index on the bill code column of the row, the way a click on that row
        // would.
        w.cxComm->setCurrentIndex(w.cxComm->proxy()->index(row, w.cxComm->findColumn(QStringLiteral("单号"))));
    }
};

} // namespace

// Groups ordered by their text, each headed by its text and counts and sums,
// each closed by its footer; the view footer under all; "上一条" stays.
TEST_F(GroupedReportTest, GroupsCarryTheirSummariesAndTheViewFooterTotals)
{
    auto w = open();
    EXPECT_EQ(w->cxComm->objectName(), QStringLiteral("cxComm"));
    // kLines declares no export grid, so the Word export is not in the export menu.
    EXPECT_EQ(w->ExportGrid, nullptr);
    EXPECT_FALSE(w->expoxt->actions().contains(w->actExportWord));
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    grid::DataGrid &g = *w->cxComm;
    // Fetches every row first, so the proxy's row count and row kinds cover the whole result.
    g.fetchAllRows();
    const int bill = g.findColumn(QStringLiteral("单号"));
    const int unit = g.findColumn(QStringLiteral("单位"));
    const int qty = g.findColumn(QStringLiteral("数量"));
    const int amount = g.findColumn(QStringLiteral("金额"));
    ASSERT_TRUE(bill >= 0 && unit >= 0 && qty >= 0 && amount >= 0);
    // 甲厂's group (S01) comes first with its two CJ2 lines and its footer, then 乙厂's group with a
    // single line and its footer.
    const QList<Kind> kinds = {Kind::Group, Kind::Data, Kind::Data, Kind::GroupFooter,
                               Kind::Group, Kind::Data, Kind::GroupFooter};
    ASSERT_EQ(g.proxy()->rowCount(), kinds.size());
    for (int r = 0; r < kinds.size(); ++r)
        EXPECT_EQ(g.proxy()->rowKind(r), kinds[r]) << r;
    // The group text is followed by each group-row summary, two spaces apart.
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(),
              QStringLiteral("往来单位代号:S01 往来单位名称:甲厂  共有2条交易记录  进货总数量:14.5  进货总金额:100.25"));
    EXPECT_EQ(g.proxy()->index(4, 0).data().toString(),
              QStringLiteral("往来单位代号:S02 往来单位名称:乙厂  共有1条交易记录  进货总数量:4  进货总金额:20"));
    EXPECT_EQ(rowTexts(g, bill).mid(1, 2), (QStringList{QStringLiteral("CJ2"), QStringLiteral("CJ2")}));
    EXPECT_EQ(g.proxy()->index(3, unit).data().toString(), QStringLiteral("合计"));
    EXPECT_EQ(g.proxy()->index(3, qty).data().toString(), QStringLiteral("14.5"));
    EXPECT_EQ(g.proxy()->index(3, amount).data().toString(), QStringLiteral("100.25"));
    EXPECT_EQ(g.footerText(unit), QStringLiteral("合计"));
    // The view footer sums every data row: 4 + 6 + 8.5 = 18.5 and 20 + 60 + 40.25 = 120.25.
    EXPECT_EQ(g.footerText(qty), QStringLiteral("18.5"));
    EXPECT_EQ(g.footerText(amount), QStringLiteral("120.25"));
    // The group field's column stays hidden under its title.
    const int group = g.findColumn(QStringLiteral("Comm"));
    ASSERT_GE(group, 0);
    EXPECT_FALSE(g.column(group).visible);
    EXPECT_EQ(g.column(group).title, QStringLiteral("往来单位编号"));
}

// The default print shows the grid as it shows: each group's row with its
// summaries, its lines, its footer, the view footer last, each text as the
// grid has it and each total under its column.
TEST_F(GroupedReportTest, ThePrintShowsTheGroupsAndFootersAsTheGridDoes)
{
    auto w = open();
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    const int bill = g.findColumn(QStringLiteral("单号"));
    const QList<int> footed = {g.findColumn(QStringLiteral("单位")), g.findColumn(QStringLiteral("数量")),
                               g.findColumn(QStringLiteral("金额"))};
    // Builds the expected print from the grid itself: column 0 of each group row, the bill code of
    // each data row, the three footed cells of each footer row, and then the view footer.
    QStringList expected;
    for (int r = 0; r < g.proxy()->rowCount(); ++r) {
        switch (g.proxy()->rowKind(r)) {
        case Kind::Group: expected << g.proxy()->index(r, 0).data().toString(); break;
        case Kind::Data: expected << g.proxy()->index(r, bill).data().toString(); break;
        case Kind::GroupFooter:
            for (int c : footed)
                expected << g.proxy()->index(r, c).data().toString();
            break;
        }
    }
    for (int c : footed)
        expected << g.footerText(c);
    const report::RenderedReport r = apptest::PreviewReportOf(w->act_priew);
    const QStringList lines = apptest::ReportText(r).split(u'\n');
    qsizetype at = 0;
    // Each text is searched for from the line after the previous match, so the order is enforced
    // while other lines may sit in between.
    for (const QString &text : std::as_const(expected)) {
        const qsizetype found = lines.indexOf(text, at);
        ASSERT_GE(found, 0) << text.toStdString() << " after line " << at << "\n"
                            << lines.join(u'|').toStdString();
        at = found + 1;
    }
    for (const QString &title : {QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("金额")})
        EXPECT_EQ(apptest::TotalUnder(r, title), g.footerText(g.findColumn(title))) << title.toStdString();
    // The bill code column has no footer, so nothing is printed under it.
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("单号")), QString());
}

// "上一条" and "下一条" step through the grid's rows, group rows and footers
// counting as steps, never past either end; on a data row the result follows.
TEST_F(GroupedReportTest, NavigationStepsThroughGridRowsAndStopsAtTheEnds)
{
    auto w = open();
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    ASSERT_EQ(g.proxy()->rowCount(), 7); // group, 2 lines, footer, group, line, footer
    // Reads the amount as the bound query shows it at its current record, so it follows whichever
    // data row the query last moved to.
    auto amount = [&] { return w->qryComm->displayText(w->qryComm->recNo(), w->qryComm->fieldIndex(u"金额")); };

    // Row 2 is CJ2's second line, whose amount is 40.25.
    selectRow(*w, 2);
    EXPECT_EQ(amount(), QStringLiteral("40.25"));
    QList<int> rows;
    for (int i = 0; i < 5; ++i) {
        w->act_next->trigger();
        rows << g.currentIndex().row();
    }
    // Starting from row 2 the steps reach rows 3 to 6, and the last step stays on row 6, the final
    // footer.
    EXPECT_EQ(rows, (QList<int>{3, 4, 5, 6, 6}));
    EXPECT_EQ(amount(), QStringLiteral("20")); // 乙厂's line, the last data row passed
    EXPECT_EQ(w->qryComm->value(u"traderid").toInt(), 21);
    // The visible columns fill the grid's width.
    w->resize(900, 500);
    w->show();
    QCoreApplication::processEvents();
    int width = 0;
    for (int c = 0; c < g.columnCount(); ++c)
        width += g.isColumnHidden(c) ? 0 : g.columnWidth(c);
    EXPECT_EQ(width, g.viewport()->width());
    rows.clear();
    for (int i = 0; i < 8; ++i) {
        w->act_prior->trigger();
        rows << g.currentIndex().row();
    }
    // Going back from row 6 reaches row 0 and stays there. The last data row passed is row 1,
    // CJ2's first line, with amount 60.
    EXPECT_EQ(rows, (QList<int>{5, 4, 3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(amount(), QStringLiteral("60"));
}

// The pop-up opens the current row's bill in its window and its trader,
// read-only; a report without a bill window offers no bill.
TEST_F(GroupedReportTest, DrillDownsOpenTheCurrentRowsBillAndTrader)
{
    int openedId = -1;
    // Replaces the bill window with a plain widget that records the id it was asked to open.
    WindowClassRegistry::instance().add(QStringLiteral("Tfrm_TestPurBill"), [&](QWidget *owner, int id) -> QWidget * {
        openedId = id;
        return new QWidget(owner);
    });
    const QString trader = QStringLiteral("Tfrm_companyaddtion");
    // The trader window is registered only if none is registered yet, and it is removed at the end
    // only in that case.
    const bool ownTrader = !WindowClassRegistry::instance().contains(trader);
    if (ownTrader)
        WindowClassRegistry::instance().add(trader, [](QWidget *owner, int) -> QWidget * {
            return new Tfrm_baseabcAddtion(owner, kTrader);
        });

    auto w = open();
    EXPECT_EQ(w->PopupMenu1->actions(), (QList<QAction *>{w->act_viewCompany, w->act_BillCode, w->act_ware}));
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    // Row 5 belongs to bill 1 of trader 21, so the bill window is asked for id 1 and its tab takes
    // the descriptor's bill caption.
    selectRow(*w, 5); // 乙厂's line
    w->act_BillCode->trigger();
    EXPECT_EQ(openedId, 1);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("采购进货单"));

    int shownTrader = 0;
    QString caption;
    bool buttonsHidden = false;
    // The handler records what the modal trader window shows and then rejects it, so the trigger
    // below returns.
    testsupport::onModal<Tfrm_baseabcAddtion>([&](Tfrm_baseabcAddtion *d) {
        caption = d->windowTitle();
        shownTrader = d->dsMaster()->value(u"TRADERID").toInt();
        buttonsHidden = d->Panel2()->isHidden();
        d->reject();
    });
    w->act_viewCompany->trigger();
    EXPECT_EQ(caption, QStringLiteral("往来单位资料查看"));
    EXPECT_EQ(shownTrader, 21);
    EXPECT_TRUE(buttonsHidden);

    WindowClassRegistry::instance().remove(QStringLiteral("Tfrm_TestPurBill"));
    if (ownTrader)
        WindowClassRegistry::instance().remove(trader);
}

// Excel, web page and text: the dialog proposes the caption with the
// format's usual extension; the file takes ".xls", ".html" or ".txt" and holds
// the groups with their rows. Cancelled, nothing is written.
TEST_F(GroupedReportTest, ExportsWriteTheGroupsUnderTheFormatsExtension)
{
    auto w = open();
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    // The first save dialog is answered with no path; only the path the dialog proposed is
    // checked.
    dialogs.expectSaveFile(QString());
    w->actexportExcel->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1); // the grid's own export alone: no export grid
    EXPECT_TRUE(dialogs.shown().first().initialPath.endsWith(QStringLiteral("/进货明细测试表.xls")))
        << dialogs.shown().first().initialPath.toStdString();
    w->actExportWord->trigger(); // saves nothing: no export grid
    EXPECT_EQ(dialogs.shown().size(), 1);

    const QString base = programFile(QStringLiteral("lines"));
    // The answer ends in .htm, yet the file is written with the .html extension and no .htm file
    // is created.
    dialogs.expectSaveFile(base + QStringLiteral(".htm"));
    w->actexporthtm->trigger();
    QFile html(base + QStringLiteral(".html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    for (const char *s : {"往来单位代号:S01 往来单位名称:甲厂", "共有2条交易记录", "CJ2", "120.25"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".htm")));

    dialogs.expectSaveFile(base + QStringLiteral(".xls"));
    w->actexportExcel->trigger();
    // XlrdCells returns each sheet row as an array of [type, value] cells using xlrd's type codes,
    // where 1 is text and 2 is a number.
    const QJsonArray sheet = testsupport::XlrdCells(base + QStringLiteral(".xls"));
    const QString cells = QString::fromUtf8(QJsonDocument(sheet).toJson());
    for (const char *s : {"单号", "往来单位名称:乙厂", "共有1条交易记录", "CJ1", "合计"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(s))) << s << "\n" << cells.toStdString();
    // The grid's rows under the titles, group rows too; the quantities and
    // amounts of the lines, group footers and view footer are numbers equal
    // to the grid's, which a spreadsheet sums.
    grid::DataGrid &g = *w->cxComm;
    const int rows = g.proxy()->rowCount();
    // The sheet holds one title row, then one row per grid row, then the view footer row.
    ASSERT_EQ(sheet.size(), rows + 2) << cells.toStdString();
    const QStringList titles = {QStringLiteral("单号"), QStringLiteral("料号"), QStringLiteral("单位"),
                                QStringLiteral("数量"), QStringLiteral("金额")};
    for (const QString &title : {QStringLiteral("数量"), QStringLiteral("金额")}) {
        // c is the column's position among the exported titles; the hidden Comm column is not one
        // of them.
        const int c = int(titles.indexOf(title));
        const int column = g.findColumn(title);
        for (int r = 0; r <= rows; ++r) {
            const bool footer = r == rows;
            // Group rows are skipped here because their text sits in the first cell rather than
            // under the number columns.
            if (!footer && g.proxy()->rowKind(r) == Kind::Group)
                continue;
            // Grid row r sits at sheet row r + 1, below the titles, and r == rows stands for the
            // view footer row.
            const QJsonArray cell = sheet[r + 1].toArray()[c].toArray();
            const QString shown = footer ? g.footerText(column) : g.proxy()->index(r, column).data().toString();
            EXPECT_EQ(cell[0].toInt(), 2) << title.toStdString() << " row " << r << "\n" << cells.toStdString();
            EXPECT_EQ(cell[1].toDouble(), shown.toDouble()) << title.toStdString() << " row " << r;
        }
    }
    EXPECT_EQ(sheet[1].toArray()[0].toArray()[0].toInt(), 1); // the first group's text

    // The answer has no extension, and the text export adds .txt.
    dialogs.expectSaveFile(base);
    w->actexportTxt->trigger();
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".txt")));
    dialogs.verifyAllConsumed();
}

namespace {

// Shared by both descriptors below. The kind and id fields are hidden and serve as the drill-down
// key and the id that is passed to the window.
constexpr R::Field kKindFields[] = {{u"Comm", nullptr, R::Number::None, false},
                                    {u"单号"},
                                    {u"BILLKIND", nullptr, R::Number::None, false},
                                    {u"BILLID", nullptr, R::Number::None, false}};
// Maps a BILLKIND value, written as text, to the window class to open and its tab caption.
constexpr R::BillByKey kKinds[] = {{u"1", u"Tfrm_TestKindOne", u"一类单"}, {u"2", u"Tfrm_TestKindTwo", u"二类单"}};

// The bill window chosen by the row's kind; the result's own moves.
constexpr R kByKind{.className = u"Tfrm_repTestKinds",
                    .caption = u"按类测试表",
                    .reportId = u"9901",
                    .base = R::Base::Grouped,
                    .head = u"select cast('全部' as varchar(10)) as \"Comm\", m.billcode as \"单号\", m.billkind, "
                            u"m.billid from PUR_BUY m where m.billid>0",
                    .tail = u" order by m.billid",
                    .fields = kKindFields,
                    .grouping = {u"Comm", u"组"},
                    .bill = {.keyField = u"BILLKIND", .byKey = kKinds},
                    .navigation = R::Navigation::Result};

// A flat report whose pop-up offers its bill alone, under its own caption.
constexpr R kFlatOrders{.className = u"Tfrm_repTestOrders",
                        .caption = u"订单测试表",
                        .reportId = u"9901",
                        .head = u"select m.billcode as \"单号\", m.billid from PUR_BUY m where m.billid>0",
                        .tail = u" order by m.billid",
                        .fields = kKindFields,
                        .bill = {.className = u"Tfrm_TestOrder", .caption = u"采购订单", .itemCaption = u"查看订单"},
                        .popup = R::Popup::ViewBill};

} // namespace

// "查看单据信息" by the row's key: kind 1 opens the first window with the
// row's id under its caption, kind 2 the second, a kind not in the table
// nothing. A flat report's pop-up opens its window too.
TEST_F(GroupedReportTest, DrillDownByKeyOpensTheWindowTheKeyNames)
{
    // Records each window class and id asked for, in order.
    QList<std::pair<QString, int>> opened;
    const QStringList classes = {QStringLiteral("Tfrm_TestKindOne"), QStringLiteral("Tfrm_TestKindTwo"),
                                 QStringLiteral("Tfrm_TestOrder")};
    for (const QString &c : classes)
        WindowClassRegistry::instance().add(c, [&opened, c](QWidget *owner, int id) -> QWidget * {
            opened.append({c, id});
            return new QWidget(owner);
        });
    // Adds bill 3 of kind 2 and bill 4 of kind 3 to the fixture's bills 1 and 2, which are of kind
    // 1.
    execAccountSet(QStringLiteral("insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID) "
                                  "values (3, 'CT3', '2024-03-02', 2, 0, 21)"));
    execAccountSet(QStringLiteral("insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID) "
                                  "values (4, 'CX4', '2024-03-02', 3, 0, 21)"));

    auto w = std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, kByKind));
    auto *grouped = qobject_cast<Tfrm_baseQry2 *>(w.get());
    ASSERT_NE(grouped, nullptr);
    // Triggered before any find; the check of opened below shows that nothing was opened.
    w->act_BillCode->trigger(); // before any find: nothing
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    grid::DataGrid &g = *grouped->cxComm;
    g.fetchAllRows();
    // Comm is the same constant for every row, so there is a single group: its row, the four bills
    // in billid order, and the footer.
    ASSERT_EQ(g.proxy()->rowCount(), 6); // group, four bills, footer
    auto drillOn = [&](int row) {
        g.setCurrentIndex(g.proxy()->index(row, g.findColumn(QStringLiteral("单号"))));
        w->act_BillCode->trigger();
    };
    // Row 1 is bill 1 of kind 1, row 3 is bill 3 of kind 2, and row 4 is bill 4 of kind 3, which
    // has no entry in kKinds.
    drillOn(1);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("一类单"));
    drillOn(3);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("二类单"));
    drillOn(4); // kind 3: no window
    EXPECT_EQ(opened, (QList<std::pair<QString, int>>{{classes[0], 1}, {classes[1], 3}}));
    // The result's own moves: "上一条" stays.
    g.setCurrentIndex(g.proxy()->index(2, 1));
    w->act_prior->trigger();
    EXPECT_EQ(g.currentIndex().row(), 2);

    // The flat report's pop-up holds only the bill action, labelled with itemCaption.
    auto flat = std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, kFlatOrders));
    ASSERT_EQ(flat->PopupMenu1->actions(), QList<QAction *>{flat->act_BillCode});
    EXPECT_EQ(flat->act_BillCode->text(), QStringLiteral("查看订单"));
    ASSERT_TRUE(apptest::RunReportFind(*flat, 30000));
    // Record 1 is the second row in billid order, which is bill 2, so the order window is asked
    // for id 2.
    flat->qryComm->setRecNo(1);
    flat->act_BillCode->trigger();
    EXPECT_EQ(opened.last(), std::pair(classes[2], 2));

    for (const QString &c : classes)
        WindowClassRegistry::instance().remove(c);
}
