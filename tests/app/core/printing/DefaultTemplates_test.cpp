/*
 * Tests the default print layouts built for a grid and for a bill. Each test puts PrintColumn
 * lists or bill header field names and rows into a MemoryDataSource, then calls
 * defaultGridTemplate or defaultBillTemplate. The result is either inspected band by band or
 * rendered with a Renderer bound to the data source, with checks on page text and positions. The
 * checks cover widths scaled to the printable width, orientation and font for wide layouts,
 * centring, group rows and footers, which fields are summed, and picture columns.
 */
#include <gtest/gtest.h>

#include "app/core/printing/DefaultTemplates.h"
#include "app/support/PreviewText.h"
#include "platform/db/Decimal.h"
#include "platform/report/DataSource.h"
#include "platform/report/Renderer.h"

namespace {

// Fills only the fields a test needs; visible and the other options keep PrintColumn's defaults.
PrintColumn column(const char *field, const char *title, int width, bool sum = false, const char *format = "")
{
    PrintColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.footerSum = sum;
    c.displayFormat = QString::fromUtf8(format);
    return c;
}

// Right edge of the item reaching furthest in a band, 0 for a band with no items; compared against
// the printable width.
double right(const report::Band &band)
{
    double r = 0;
    for (const report::Item &it : band.items)
        r = std::max(r, it.x + it.width);
    return r;
}

} // namespace

TEST(DefaultGridTemplateTest, VisibleColumnsFillThePageWithTheirTitlesFormatsAndTotals)
{
    report::MemoryDataSource rows({QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("QTY"),
                                   QStringLiteral("SECRET")});
    rows.addRow({QStringLiteral("A1"), QStringLiteral("扳手"), db::Decimal::fromString(QStringLiteral("2.5")),
                 QStringLiteral("x")});
    PrintColumn hidden = column("SECRET", "密", 80);
    hidden.visible = false;
    const QList<PrintColumn> columns = {column("CODE", "代号", 60), column("NAME", "名称", 120),
                                        column("QTY", "数量", 60, true, "#,##0.00"), hidden};
    const report::Template t = defaultGridTemplate(QStringLiteral("货品"), columns, rows);
    // Page width less both margins, the width the visible columns must fill exactly.
    const double printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    EXPECT_FALSE(t.page.landscape);
    // The hidden SECRET column gets no header item, leaving three.
    ASSERT_EQ(t.pageHeader->items.size(), 3);
    EXPECT_EQ(t.pageHeader->items[1].text, QStringLiteral("名称"));
    EXPECT_NEAR(right(*t.detail), printable, 0.01);
    // Widths keep the screen's proportions.
    EXPECT_NEAR(t.detail->items[1].width, 2 * t.detail->items[0].width, 0.01);
    const report::Item &qty = t.detail->items[2];
    EXPECT_EQ(qty.field, QStringLiteral("QTY"));
    // Numbers align right and text left, and text may wrap and grow.
    EXPECT_EQ(qty.align, report::HAlign::Right);
    EXPECT_EQ(qty.format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(t.detail->items[1].align, report::HAlign::Left);
    EXPECT_TRUE(t.detail->items[1].wordWrap && t.detail->items[1].canGrow);
    // A total under the summed column only, "合计" in the first.
    ASSERT_TRUE(t.summary);
    ASSERT_EQ(t.summary->items.size(), 2);
    EXPECT_EQ(t.summary->items[0].text, QStringLiteral("合计"));
    // Only QTY has footerSum, so the summary holds the label and a single Sum expression.
    EXPECT_EQ(t.summary->items[1].expression, QStringLiteral("Sum([QTY])"));
}

TEST(DefaultGridTemplateTest, ColumnsWiderThanAPortraitPageTurnItAndNeverPassItsEdge)
{
    report::MemoryDataSource rows;
    QList<PrintColumn> columns;
    // Thirty columns of 100 each make 3000 screen units, far wider than a portrait page.
    for (int i = 0; i < 30; ++i)
        columns << column(QStringLiteral("F%1").arg(i).toUtf8().constData(), "列", 100);
    const report::Template t = defaultGridTemplate(QStringLiteral("宽表"), columns, rows);
    EXPECT_TRUE(t.page.landscape);
    EXPECT_LT(t.font.size, 9);
    const double printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    EXPECT_LE(right(*t.pageHeader), printable + 0.01);
    EXPECT_LE(right(*t.detail), printable + 0.01);
    // No column is summed, so the template has no summary band.
    EXPECT_FALSE(t.summary);
}

// The layout is made for the paper and orientation chosen: however narrow
// the paper, nothing prints beyond its printable width (the font shrinks,
// texts wrap), and the company, the title and the page numbers stand
// centred on the page, between unequal margins too.
TEST(DefaultGridTemplateTest, TheLayoutFollowsThePaperAndOrientationChosen)
{
    QStringList fields;
    QList<PrintColumn> columns;
    for (int i = 0; i < 12; ++i) {
        fields << QStringLiteral("F%1").arg(i);
        // Columns 2, 5, 8 and 11 are summed decimals with a format; the others hold codes and long
        // descriptions that must wrap.
        columns << column(fields.last().toUtf8().constData(), "说明", 100, i % 3 == 2, i % 3 == 2 ? "#,##0.00" : "");
    }
    report::MemoryDataSource rows(fields);
    for (int r = 0; r < 3; ++r) {
        QList<db::Value> row;
        for (int i = 0; i < 12; ++i)
            row << (i % 3 == 0   ? db::Value(QStringLiteral("HD-%1-000%2").arg(i).arg(r))
                    : i % 3 == 1 ? db::Value(QStringLiteral("六角螺丝 镀锌 长款 第%1行").arg(r))
                                 : db::Value(db::Decimal::fromString(QStringLiteral("12345.6%1").arg(r))));
        rows.addRow(row);
    }
    const struct
    {
        const char *name;
        report::PageSetup page;
    } papers[] = {
        {"A4 portrait", {}},
        {"A4 landscape", {.landscape = true}},
        {"a narrow roll", {.width = 80, .height = 200, .marginLeft = 4, .marginRight = 4}},
        {"A5 landscape, unequal margins", {.width = 148, .height = 210, .landscape = true, .marginLeft = 25, .marginRight = 8}},
    };
    for (const auto &p : papers) {
        SCOPED_TRACE(p.name);
        // The page setup passes through unchanged; only the layout adapts to it.
        report::Template t = defaultGridTemplate(QStringLiteral("客户资料"), columns, rows, {}, p.page);
        EXPECT_EQ(t.page, p.page);
        t.dataSet = QStringLiteral("数据字段");
        report::Renderer renderer(t);
        renderer.addDataSource(QStringLiteral("数据字段"), &rows);
        // The company-name variable feeds the centred company line checked below.
        renderer.setVariable(QStringLiteral("公司名称"), QStringLiteral("宏达五金"));
        const report::RenderedReport r = renderer.render();
        ASSERT_GT(r.pageCount(), 0);
        EXPECT_EQ(r.pageSize(), QSizeF(p.page.pageWidth(), p.page.pageHeight()));
        const double edge = p.page.pageWidth() - p.page.marginRight;
        int centred = 0;
        for (int i = 0; i < r.pageCount(); ++i)
            for (const report::PageOp &op : r.page(i)) {
                EXPECT_GE(op.rect.left(), p.page.marginLeft - 0.01) << op.text.toStdString();
                EXPECT_LE(op.rect.right(), edge + 0.01) << op.text.toStdString();
                // The centred texts are the title, the company name and each page-number line
                // starting with 第.
                if (op.text == QStringLiteral("客户资料") || op.text == QStringLiteral("宏达五金")
                    || op.text.startsWith(QStringLiteral("第"))) {
                    EXPECT_NEAR(op.rect.center().x(), p.page.pageWidth() / 2, 0.01) << op.text.toStdString();
                    ++centred;
                }
            }
        // Title and company appear once each plus one page number per page, e.g. 2 + 3 = 5 for a
        // three-page report.
        EXPECT_EQ(centred, 2 + r.pageCount());
    }
}

TEST(DefaultBillTemplateTest, TheHeaderShowsOnceAndOnlyLineFieldsAreTotalled)
{
    auto dec = [](const char *v) { return db::Value(db::Decimal::fromString(QString::fromLatin1(v))); };
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("序号"), QStringLiteral("单号"),
                                   QStringLiteral("本次现收"), QStringLiteral("品名"), QStringLiteral("数量"),
                                   QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("单位含数")});
    // Three lines of one bill with id 7; 单号 and 本次现收 are header fields repeated on every row.
    rows.addRow({7, 1, QStringLiteral("XC0001"), dec("100"), QStringLiteral("螺丝"), dec("2"), dec("1.5"), dec("3"), dec("12")});
    rows.addRow({7, 2, QStringLiteral("XC0001"), dec("100"), QStringLiteral("垫圈"), dec("3"), dec("2"), dec("6"), dec("12")});
    rows.addRow({7, 3, QStringLiteral("XC0001"), dec("100"), QStringLiteral("弹垫"), dec("5"), dec("0.2"), dec("1"), dec("12")});
    report::Template t = defaultBillTemplate(QStringLiteral("销售出货单"),
                                             {QStringLiteral("单号"), QStringLiteral("本次现收")}, rows);
    t.dataSet = QStringLiteral("数据字段");
    // Every line column, none of the header's.
    QStringList fields;
    for (const report::Item &it : t.detail->items)
        fields << it.field;
    EXPECT_EQ(fields, (QStringList{QStringLiteral("序号"), QStringLiteral("品名"), QStringLiteral("数量"),
                                   QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("单位含数")}));
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const QString page = renderer.render().pageText(0);
    // The bill number appears once, so the header prints once rather than once per line.
    EXPECT_EQ(page.count(QStringLiteral("XC0001")), 1) << page.toStdString();
    // Header fields first, then the column titles, then the lines.
    auto top = [&](const QString &text) {
        for (const report::PageOp &op : renderer.render().page(0))
            if (op.text == text)
                return op.rect.top();
        return -1.0;
    };
    EXPECT_LT(top(QStringLiteral("单号：")), top(QStringLiteral("品名")));
    EXPECT_LT(top(QStringLiteral("品名")), top(QStringLiteral("螺丝")));
    // The header's 100 prints as 100.00, and 300, the three copies added up, must not appear;
    // 10.00 is a line total, since 数量 2+3+5 and 金额 3+6+1 both give 10.
    EXPECT_TRUE(page.contains(QStringLiteral("100.00"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("300"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("10.00"))) << page.toStdString();
    // A count per unit shows on each line and is never added up.
    EXPECT_EQ(page.count(QStringLiteral("12.00")), 3) << page.toStdString();
    // 36 would be the 12 per unit added up over the three lines.
    EXPECT_FALSE(page.contains(QStringLiteral("36"))) << page.toStdString();
}

// A line column of pictures gets a thumbnail's width, whatever its bytes
// would measure as text, and leaves the other columns their room.
TEST(DefaultBillTemplateTest, APictureColumnIsAsWideAsItsThumbnails)
{
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("序号"), QStringLiteral("单号"),
                                   QStringLiteral("品名"), QStringLiteral("模具图片"), QStringLiteral("备注")});
    // 200000 bytes that, measured as text, would be far wider than any page.
    const QByteArray picture(200000, 'x');
    rows.addRow({7, 1, QStringLiteral("MD0001"), QStringLiteral("外壳模具"), picture, QStringLiteral("急")});
    rows.addRow({7, 2, QStringLiteral("MD0001"), QStringLiteral("底座模具"), picture, QString()});
    const report::Template t = defaultBillTemplate(QStringLiteral("客户起模订货单"), {QStringLiteral("单号")}, rows);
    const report::Item *name = nullptr;
    double pictureWidth = 0;
    for (const report::Item &it : t.detail->items) {
        if (it.field == QStringLiteral("品名"))
            name = &it;
        if (it.kind == report::Item::Kind::Picture)
            pictureWidth = it.width;
    }
    ASSERT_TRUE(name);
    // Columns share the page by their natural widths: a thumbnail's is near
    // a short name's, where bytes measured as text would take the page.
    EXPECT_GT(pictureWidth, 10);
    // The picture width lies above 10 and below three times the name's, and the name keeps more
    // than 15.
    EXPECT_LT(pictureWidth, 3 * name->width);
    EXPECT_GT(name->width, 15);
}

namespace {

db::Value decimal(const char *v) { return db::Decimal::fromString(QString::fromLatin1(v)); }

// Renders with rows bound under 数据字段 and splits every page's text into lines, so tests can check
// line order across pages.
QStringList renderedLines(const report::Template &t, const report::DataSource &rows)
{
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const report::RenderedReport r = renderer.render();
    QStringList lines;
    for (int p = 0; p < r.pageCount(); ++p)
        lines += r.pageText(p).split(u'\n');
    return lines;
}

// The lines of two suppliers in the grid's order, grouped as the detail
// reports group them.
report::MemoryDataSource groupedLines()
{
    // 甲厂 has two lines under CJ2, 乙厂 one under CJ1.
    report::MemoryDataSource rows({QStringLiteral("Comm"), QStringLiteral("单号"), QStringLiteral("单位"),
                                   QStringLiteral("数量"), QStringLiteral("金额")});
    rows.addRow({QStringLiteral("甲厂"), QStringLiteral("CJ2"), QStringLiteral("个"), decimal("6"), decimal("60")});
    rows.addRow({QStringLiteral("甲厂"), QStringLiteral("CJ2"), QStringLiteral("个"), decimal("8.5"), decimal("40.25")});
    rows.addRow({QStringLiteral("乙厂"), QStringLiteral("CJ1"), QStringLiteral("个"), decimal("4"), decimal("20")});
    return rows;
}

} // namespace

// Each group under its row (its text and the group-row summaries) and over
// its footer, the grid's footers last; a merging column prints a run once.
TEST(DefaultGridTemplateTest, GroupsPrintTheirRowsAndFootersAsTheGridShowsThem)
{
    using grid::FooterType;
    using Place = grid::GroupSummary::Place;
    const report::MemoryDataSource rows = groupedLines();
    PrintColumn bill = column("单号", "单号", 80);
    // hideRepeats prints the CJ2 run once, so the second 甲厂 line starts with its unit.
    bill.hideRepeats = true;
    PrintColumn unit = column("单位", "单位", 60);
    unit.footerCount = true;
    unit.footerText = QStringLiteral("合计");
    PrintColumn qty = column("数量", "数量", 60, true, "0.##");
    PrintColumn amount = column("金额", "金额", 60, true, "0.##");
    // Groups by Comm: group-row summaries join the group value on one line, and footer summaries
    // sit under their columns; for 甲厂 the count is 2, the amount 60+40.25=100.25 and the quantity
    // 6+8.5=14.5.
    PrintGrouping grouping{QStringLiteral("Comm"),
                           {{Place::GroupRow, QStringLiteral("Comm"), FooterType::Count, QStringLiteral("共有##条交易记录")},
                            {Place::GroupRow, QStringLiteral("金额"), FooterType::Sum, QStringLiteral("进货总金额:0.##")},
                            {Place::GroupFooter, QStringLiteral("单位"), FooterType::Count, QStringLiteral("合计")},
                            {Place::GroupFooter, QStringLiteral("数量"), FooterType::Sum, QStringLiteral("0.##")},
                            {Place::GroupFooter, QStringLiteral("金额"), FooterType::Sum, QStringLiteral("0.##")}}};
    const QStringList lines =
        renderedLines(defaultGridTemplate(QStringLiteral("进货明细"), {bill, unit, qty, amount}, rows, grouping), rows);
    // The body starts after the first line reading 金额, the last column title.
    const QStringList body = lines.mid(lines.indexOf(QStringLiteral("金额")) + 1);
    const QStringList expected = {QStringLiteral("甲厂  共有2条交易记录  进货总金额:100.25"),
                                  QStringLiteral("CJ2"), QStringLiteral("个"), QStringLiteral("6"), QStringLiteral("60"),
                                  QStringLiteral("个"), QStringLiteral("8.5"), QStringLiteral("40.25"),
                                  QStringLiteral("合计"), QStringLiteral("14.5"), QStringLiteral("100.25"),
                                  QStringLiteral("乙厂  共有1条交易记录  进货总金额:20"),
                                  QStringLiteral("CJ1"), QStringLiteral("个"), QStringLiteral("4"), QStringLiteral("20"),
                                  QStringLiteral("合计"), QStringLiteral("4"), QStringLiteral("20"),
                                  QStringLiteral("合计"), QStringLiteral("18.5"), QStringLiteral("120.25")};
    EXPECT_EQ(body.mid(0, expected.size()), expected) << lines.join(u'|').toStdString();
}

// Columns far narrower on screen than their figures and dates, and more of
// them than a page holds: every figure and date prints whole in its cell,
// the page turning and the font shrinking for them, the names wrapping.
TEST(DefaultGridTemplateTest, FiguresAndDatesPrintWholeInNarrowColumns)
{
    QStringList names;
    QList<PrintColumn> columns;
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i);
        names << QStringLiteral("品名") + n << QStringLiteral("日期") + n << QStringLiteral("单价") + n;
        // Screen widths of 30 and 20 are far too narrow for a date or for 1,230.000000, and there
        // are 24 columns in all.
        columns << column(("品名" + n.toStdString()).c_str(), "品名", 30)
                << column(("日期" + n.toStdString()).c_str(), "发生日期", 20)
                << column(("单价" + n.toStdString()).c_str(), "入库单价", 20, false, "#,##0.000000");
    }
    report::MemoryDataSource rows(names);
    for (int r = 0; r < 3; ++r) {
        QList<db::Value> row;
        for (int i = 0; i < 8; ++i)
            row << QStringLiteral("十字槽盘头自攻螺丝") << db::Value(QDate(2026, 11, 10)) << decimal("1230");
        rows.addRow(row);
    }
    report::Template t = defaultGridTemplate(QStringLiteral("明细"), columns, rows);
    t.dataSet = QStringLiteral("数据字段");
    EXPECT_TRUE(t.page.landscape);
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const report::RenderedReport r = renderer.render();
    const QString text = r.pageText(0);
    // Eight date columns over three rows give 24 whole dates, and likewise 24 whole prices.
    EXPECT_EQ(text.count(QStringLiteral("2026-11-10")), 24) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("1,230.000000")), 24) << text.toStdString();
    // Any entry TextClashes returns fails the test and is printed.
    const QStringList faults = apptest::TextClashes(r);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A bill's type is in its title, not a line column; a weight, a count per
// unit and the figures of the bills a line settles are shown, not added up;
// a flag prints as a tick; a hidden field prints nowhere.
TEST(DefaultBillTemplateTest, OnlyTheLinesOwnFiguresAreTotalled)
{
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("序号"), QStringLiteral("单据类型"),
                                   QStringLiteral("单号"), QStringLiteral("仓库"), QStringLiteral("品名"),
                                   QStringLiteral("重量"), QStringLiteral("数量"), QStringLiteral("金额"),
                                   QStringLiteral("源单金额"), QStringLiteral("已结算金额"), QStringLiteral("完成")});
    rows.addRow({7, 1, QStringLiteral("采购进货单"), QStringLiteral("JH1"), QStringLiteral("主仓"), QStringLiteral("螺丝"),
                 decimal("2"), decimal("4"), decimal("8"), decimal("50"), decimal("30"), 1});
    rows.addRow({7, 2, QStringLiteral("采购进货单"), QStringLiteral("JH1"), QStringLiteral("主仓"), QStringLiteral("垫圈"),
                 decimal("3"), decimal("11"), decimal("11"), decimal("45"), decimal("0"), 0});
    report::Template t = defaultBillTemplate(QStringLiteral("采购进货单"), {QStringLiteral("单号"), QStringLiteral("仓库")},
                                             rows, {}, {QStringLiteral("仓库")});
    t.dataSet = QStringLiteral("数据字段");
    QStringList fields;
    for (const report::Item &it : t.detail->items)
        fields << it.field;
    EXPECT_EQ(fields, (QStringList{QStringLiteral("序号"), QStringLiteral("品名"), QStringLiteral("重量"),
                                   QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("源单金额"),
                                   QStringLiteral("已结算金额"), QStringLiteral("完成")}));
    // A single group, by bill, whose footer holds the label and the sums of 数量 and 金额 only; 重量,
    // 源单金额 and 已结算金额 show per line but are not totalled.
    ASSERT_EQ(t.groups.size(), 1);
    QStringList totals;
    for (const report::Item &it : t.groups[0].footer->items)
        totals << (it.kind == report::Item::Kind::Text ? it.text : it.expression);
    EXPECT_EQ(totals, (QStringList{QStringLiteral("合计"), QStringLiteral("Sum([数量])"), QStringLiteral("Sum([金额])")}));
    const QStringList lines = renderedLines(t, rows);
    // 完成 is 1 on one line and 0 on the other, so exactly one tick prints.
    EXPECT_EQ(lines.count(QStringLiteral("√")), 1) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("主仓"))) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("仓库："))) << lines.join(u'|').toStdString();
    // The bill type equals the title and prints once; it is not a line column.
    EXPECT_EQ(lines.count(QStringLiteral("采购进货单")), 1) << lines.join(u'|').toStdString(); // the title
}

// Several bills: each bill's own figures once above its lines, its total
// under them, and the bills' total after the last.
TEST(DefaultBillTemplateTest, SeveralBillsTotalEachOnceAndTogetherAtTheEnd)
{
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("序号"), QStringLiteral("单号"),
                                   QStringLiteral("品名"), QStringLiteral("金额"), QStringLiteral("合计金额")});
    // Bill 1 has lines of 100 and 15 and a header total of 115; bill 2 has one line of 30.
    rows.addRow({1, 1, QStringLiteral("JS001"), QStringLiteral("螺丝"), decimal("100"), decimal("115")});
    rows.addRow({1, 2, QStringLiteral("JS001"), QStringLiteral("垫圈"), decimal("15"), decimal("115")});
    rows.addRow({2, 1, QStringLiteral("JS002"), QStringLiteral("弹垫"), decimal("30"), decimal("30")});
    const report::Template t =
        defaultBillTemplate(QStringLiteral("来料加工收货单"), {QStringLiteral("单号"), QStringLiteral("合计金额")}, rows);
    const QStringList lines = renderedLines(t, rows);
    const QString all = lines.join(u'|');
    // 115.00 comes from bill 1's header and its group total, 30.00 from bill 2's header, line and
    // total; 230.00 would be the header total added over both of bill 1's rows.
    EXPECT_EQ(lines.count(QStringLiteral("115.00")), 2) << all.toStdString(); // the header's and the bill's total
    EXPECT_EQ(lines.count(QStringLiteral("30.00")), 3) << all.toStdString();  // the line's too
    EXPECT_FALSE(lines.contains(QStringLiteral("230.00"))) << all.toStdString();
    const qsizetype grand = lines.indexOf(QStringLiteral("总计"));
    ASSERT_GE(grand, 0) << all.toStdString();
    EXPECT_GT(grand, lines.lastIndexOf(QStringLiteral("JS002")));
    // The grand total, after the last bill, adds the line amounts 100+15+30=145.
    EXPECT_EQ(lines.value(grand + 1), QStringLiteral("145.00")) << all.toStdString();
}
