/*
 * Tests the report Renderer, which lays a Template's bands over the rows of a MemoryDataSource
 * into a RenderedReport of pages, or into a GridSnapshot table. Each test builds a template,
 * constructs a Renderer, registers its rows with addDataSource and variables with setVariable, and
 * then calls render() or table(). The checks cover page text and the positions of page operations,
 * page breaks, groups and totals, hidden repeats, pictures, save and load, and PDF and XLS output.
 * billTemplate and billRows give the common bill layout and data.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/grid/GridExporter.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/report/DataSource.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/Renderer.h"
#include "support/ImageBytes.h"
#include "support/XlrdCells.h"
#include "support/PdfToText.h"

using db::Decimal;
using report::Item;
using report::Template;

namespace {

// Puts the content into the field, expression or text member chosen by kind. The band height is
// fixed at 6 mm, so the layout tests can count on that row height.
Item textItem(Item::Kind kind, const QString &content, double x, double width)
{
    Item it;
    it.kind = kind;
    (kind == Item::Kind::Field ? it.field : kind == Item::Kind::Expression ? it.expression : it.text) = content;
    it.x = x;
    it.width = width;
    it.height = 6;
    return it;
}

// Lines of bills grouped by bill, a total per bill and page numbers.
Template billTemplate()
{
    Template t;
    t.dataSet = QStringLiteral("数据字段");
    t.title = report::Band{12, {textItem(Item::Kind::Expression, QStringLiteral("公司名称"), 0, 190)}};
    t.pageHeader = report::Band{8, {textItem(Item::Kind::Text, QStringLiteral("货品名称"), 0, 60)}};
    report::Group g;
    // Rows are grouped by bill ID, so each change of 单据ID closes one group and opens the next.
    g.expression = QStringLiteral("[单据ID]");
    // Count() in a header counts the whole group's rows before they are printed ("共3行" for three
    // lines).
    g.header = report::Band{8, {textItem(Item::Kind::Expression, QStringLiteral("'单号:' + 单号 + ' 共' + Count() + '行'"), 0, 100)}};
    g.footer = report::Band{8, {textItem(Item::Kind::Expression, QStringLiteral("'合计:' + Sum(金额)"), 0, 100)}};
    t.groups.append(g);
    t.detail = report::Band{6, {textItem(Item::Kind::Expression, QStringLiteral("Line + '.' + 货品名称"), 0, 60),
                                textItem(Item::Kind::Field, QStringLiteral("数据字段.金额"), 60, 30)}};
    // The 0.00 format makes 1.5 print as "1.50".
    t.detail->items[1].format = QStringLiteral("0.00");
    t.summary = report::Band{8, {textItem(Item::Kind::Expression, QStringLiteral("'总计:' + Sum(金额)"), 0, 100)}};
    t.pageFooter = report::Band{8, {textItem(Item::Kind::Expression, QStringLiteral("'第' + Page + '页/共' + TotalPages + '页'"), 0, 100)}};
    return t;
}

report::MemoryDataSource billRows(int bills, int linesEach)
{
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("单号"), QStringLiteral("货品名称"),
                                   QStringLiteral("金额")});
    for (int b = 1; b <= bills; ++b)
        for (int l = 1; l <= linesEach; ++l)
            rows.addRow({b, QStringLiteral("XS%1").arg(b), QStringLiteral("货品%1-%2").arg(b).arg(l),
                         Decimal::fromUnits(l * 150, 2)});
    return rows;
}

// Pages are joined with newlines, so a search with a trailing newline matches a whole item.
QString allText(const report::RenderedReport &r)
{
    QStringList pages;
    for (int i = 0; i < r.pageCount(); ++i)
        pages.append(r.pageText(i));
    return pages.join(u'\n');
}

} // namespace

// Two bills of three lines fit on one page. Each detail row gives its numbered name and then its
// amount, and Line restarts at 1 in every group. Unformatted totals drop trailing zeros ("合计:9").
TEST(RendererTest, LaysOutGroupsTotalsVariablesAndPageNumbers)
{
    const auto rows = billRows(2, 3);
    report::Renderer renderer(billTemplate());
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    renderer.setVariable(QStringLiteral("公司名称"), QStringLiteral("宏达五金"));
    const report::RenderedReport r = renderer.render();
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_TRUE(r.warnings().isEmpty()) << r.warnings().join(u';').toStdString();
    const QStringList expected = {
        QStringLiteral("宏达五金"), QStringLiteral("货品名称"),
        QStringLiteral("单号:XS1 共3行"), QStringLiteral("1.货品1-1"), QStringLiteral("1.50"),
        QStringLiteral("2.货品1-2"), QStringLiteral("3.00"), QStringLiteral("3.货品1-3"), QStringLiteral("4.50"),
        QStringLiteral("合计:9"), QStringLiteral("单号:XS2 共3行"), QStringLiteral("1.货品2-1"), QStringLiteral("1.50"),
        QStringLiteral("2.货品2-2"), QStringLiteral("3.00"), QStringLiteral("3.货品2-3"), QStringLiteral("4.50"),
        QStringLiteral("合计:9"), QStringLiteral("总计:18"), QStringLiteral("第1页/共1页")};
    EXPECT_EQ(r.pageText(0).split(u'\n'), expected);
}

// 200 lines must break over several pages. Each line must print exactly once, and the trailing
// newline keeps 货品1-1 from also matching 货品1-10.
TEST(RendererTest, BreaksPagesWithHeadersOnEveryPageAndEachRowOnce)
{
    const auto rows = billRows(1, 200);
    report::Renderer renderer(billTemplate());
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    renderer.setVariable(QStringLiteral("公司名称"), QStringLiteral("宏达五金"));
    const report::RenderedReport r = renderer.render();
    ASSERT_GT(r.pageCount(), 3);
    const QString text = allText(r);
    for (int l = 1; l <= 200; ++l)
        EXPECT_EQ(text.count(QStringLiteral("货品1-%1\n").arg(l)), 1) << l;
    for (int p = 0; p < r.pageCount(); ++p) {
        const QStringList lines = r.pageText(p).split(u'\n');
        // On the first page the title comes first, so the page header is the second line there and
        // the first line on every other page.
        EXPECT_EQ(lines.at(p == 0 ? 1 : 0), QStringLiteral("货品名称")) << p;
        EXPECT_EQ(lines.last(), QStringLiteral("第%1页/共%2页").arg(p + 1).arg(r.pageCount()));
        // Nothing of the body is laid below the page footer's top.
        for (const report::PageOp &op : r.page(p))
            if (!op.text.startsWith(u'第'))
                EXPECT_LE(op.rect.bottom(), 297 - 10 - 8 + 1e-6) << op.text.toStdString();
    }
    // The single bill's total is 1.50 × (1 + … + 200) = 1.50 × 20100 = 30150.
    EXPECT_TRUE(text.contains(QStringLiteral("合计:30150")));
}

TEST(RendererTest, NewPagePerGroupAndGrowingBands)
{
    Template t = billTemplate();
    // newPage puts each of the three bills on its own page.
    t.groups[0].newPage = true;
    Item wrapped = textItem(Item::Kind::Field, QStringLiteral("货品名称"), 100, 12);
    wrapped.wordWrap = wrapped.canGrow = true;
    t.detail->items.append(wrapped);
    auto rows = billRows(3, 2);
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const report::RenderedReport r = renderer.render();
    ASSERT_EQ(r.pageCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(r.pageText(p).contains(QStringLiteral("单号:XS%1").arg(p + 1)));
    // A 12 mm wide cell cannot hold the name on one line: the band grows.
    double detailTop = -1, nextTop = -1;
    for (const report::PageOp &op : r.page(0)) {
        if (op.text == QStringLiteral("1.货品1-1"))
            detailTop = op.rect.top();
        if (op.text == QStringLiteral("2.货品1-2"))
            nextTop = op.rect.top();
    }
    // With 6 mm bands, a gap of more than 6.5 mm between the first two rows shows that the wrapped
    // name made the row grow.
    EXPECT_GT(nextTop - detailTop, 6.5);
}

// A value that repeats down the rows stands once at the top of its run; a
// new group or a new page shows it again, and an item without the flag
// repeats it on every row.
TEST(RendererTest, HiddenRepeatsStandOncePerRunGroupAndPage)
{
    Template t = billTemplate();
    Item bill = textItem(Item::Kind::Field, QStringLiteral("单号"), 90, 30);
    bill.hideRepeats = true;
    t.detail->items.append(bill);
    t.detail->items.append(textItem(Item::Kind::Expression, QStringLiteral("'#' + 单号"), 120, 30));
    const auto rows = billRows(2, 3);
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const report::RenderedReport r = renderer.render();
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList lines = r.pageText(0).split(u'\n');
    // The flagged item shows each bill number once; the expression item without the flag repeats
    // it on all three rows.
    EXPECT_EQ(lines.count(QStringLiteral("XS1")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("XS2")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("#XS1")), 3);
    // The shown value stands on the run's first row, above the second line.
    EXPECT_LT(lines.indexOf(QStringLiteral("XS1")), lines.indexOf(QStringLiteral("2.货品1-2")));

    const auto many = billRows(1, 200);
    report::Renderer long_(t);
    long_.addDataSource(QStringLiteral("数据字段"), &many);
    const report::RenderedReport pages = long_.render();
    // 200 rows run over several pages, and each page must show XS1 again, once.
    ASSERT_GT(pages.pageCount(), 2);
    for (int p = 0; p < pages.pageCount(); ++p)
        EXPECT_EQ(pages.pageText(p).split(u'\n').count(QStringLiteral("XS1")), 1) << p;
}

// The report as a table: one column per value of the detail band, left to
// right, under the title that stands over it (else its field's name);
// values as printed, numbers and dates told by their values; a group header
// as a group row, group footers and the summary under the columns they
// stand over; the title and the page bands left out. A bill's layout with
// the column titles in the group header under its labelled fields takes
// its titles from there and leaves them out of the group row.
TEST(RendererTest, TableHoldsThePrintedColumnsGroupsAndTotals)
{
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("单号"), QStringLiteral("客户"),
                                   QStringLiteral("货品名称"), QStringLiteral("金额"), QStringLiteral("日期")});
    // Amounts are 1.255 and 370.370340. The third row has no amount or date, which tests empty
    // cells and a total of 0.
    rows.addRow({1, QStringLiteral("XS1"), QStringLiteral("宏达"), QStringLiteral("螺丝"), Decimal::fromUnits(1255, 3),
                 QDate(2024, 3, 1)});
    rows.addRow({1, QStringLiteral("XS1"), QStringLiteral("宏达"), QStringLiteral("垫圈"), Decimal::fromUnits(370370340, 6),
                 QDate(2024, 3, 2)});
    rows.addRow({2, QStringLiteral("XS2"), QStringLiteral("立信"), QStringLiteral("弹簧"), db::Value(), db::Value()});

    Template t = billTemplate();
    // This page-header title stands over the amount column. The name column takes 货品名称 from the
    // header item at x 0, and the date column has no title above it, so it falls back to its
    // field's name.
    t.pageHeader->items.append(textItem(Item::Kind::Text, QStringLiteral("金额"), 60, 30));
    t.detail->items[1].align = report::HAlign::Right;
    Item date = textItem(Item::Kind::Field, QStringLiteral("日期"), 90, 30);
    date.format = QStringLiteral("yyyy-mm-dd");
    t.detail->items.append(date);
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    renderer.setVariable(QStringLiteral("公司名称"), QStringLiteral("宏达五金"));
    const grid::GridSnapshot table = renderer.table();

    // The three detail items make the three columns. The title band is left out, so 宏达五金 appears
    // nowhere in the table.
    ASSERT_EQ(table.columnCount(), 3);
    QStringList titles;
    for (const grid::GridSnapshot::Column &c : table.columns)
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("货品名称"), QStringLiteral("金额"), QStringLiteral("日期")}));
    EXPECT_FALSE(table.columns[0].numeric);
    EXPECT_TRUE(table.columns[1].numeric);
    EXPECT_TRUE(table.columns[1].alignRight);
    EXPECT_TRUE(table.columns[2].date);
    EXPECT_FALSE(table.columns[2].numeric);
    using Kind = grid::GridSnapshot::RowKind;
    const struct
    {
        Kind kind;
        // Cells follow the printed format: 1.255 as 0.00 gives 1.26. The group sum is not
        // formatted: 1.255 + 370.37034 = 371.62534.
        QStringList cells;
    } expected[] = {
        {Kind::Group, {QStringLiteral("单号:XS1 共2行"), {}, {}}},
        {Kind::Data, {QStringLiteral("1.螺丝"), QStringLiteral("1.26"), QStringLiteral("2024-03-01")}},
        {Kind::Data, {QStringLiteral("2.垫圈"), QStringLiteral("370.37"), QStringLiteral("2024-03-02")}},
        {Kind::GroupFooter, {QStringLiteral("合计:371.62534"), {}, {}}},
        {Kind::Group, {QStringLiteral("单号:XS2 共1行"), {}, {}}},
        {Kind::Data, {QStringLiteral("1.弹簧"), {}, {}}},
        {Kind::GroupFooter, {QStringLiteral("合计:0"), {}, {}}},
    };
    ASSERT_EQ(table.rowCount(), int(std::size(expected)));
    for (int r = 0; r < table.rowCount(); ++r) {
        EXPECT_EQ(table.rowKind(r), expected[r].kind) << r;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(table.cell(r, c).toString(), expected[r].cells[c]) << r << "," << c;
    }
    // The summary band becomes the table's footer, aligned to the columns.
    EXPECT_EQ(table.footer, (QStringList{QStringLiteral("总计:371.62534"), {}, {}}));

    // The bill's layout: labelled fields and the column titles in the group header.
    Template bill = t;
    // Without a page header, the titles must come from the captions at y 8 in the group header.
    bill.pageHeader.reset();
    Item label = textItem(Item::Kind::Text, QStringLiteral("客户："), 0, 20);
    Item customer = textItem(Item::Kind::Field, QStringLiteral("客户"), 20, 40);
    Item emptyLabel = textItem(Item::Kind::Text, QStringLiteral("地址："), 60, 20);
    Item empty = textItem(Item::Kind::Field, QStringLiteral("地址"), 80, 20);
    Item numberLabel = textItem(Item::Kind::Text, QStringLiteral("单号:"), 100, 20);
    Item number = textItem(Item::Kind::Field, QStringLiteral("单号"), 120, 40);
    bill.groups[0].header = report::Band{14, {label, customer, emptyLabel, empty, numberLabel, number}};
    for (const auto &[title, x, width] : {std::tuple{"品名", 0, 60}, std::tuple{"金额", 60, 30}}) {
        Item caption = textItem(Item::Kind::Text, QString::fromUtf8(title), x, width);
        caption.y = 8;
        bill.groups[0].header->items.append(caption);
    }
    report::Renderer billRenderer(bill);
    billRenderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const grid::GridSnapshot bills = billRenderer.table();
    // The captions name the first two columns. 日期 has no caption, so it keeps its field's name.
    ASSERT_EQ(bills.columnCount(), 3);
    EXPECT_EQ(bills.columns[0].title, QStringLiteral("品名"));
    EXPECT_EQ(bills.columns[1].title, QStringLiteral("金额"));
    EXPECT_EQ(bills.columns[2].title, QStringLiteral("日期"));
    ASSERT_EQ(bills.rowKind(0), Kind::Group);
    // The group row joins each label to its value directly and the pairs with a space. The field
    // missing from the rows prints empty, and the captions are left out.
    EXPECT_EQ(bills.cell(0, 0).toString(), QStringLiteral("客户：宏达 地址： 单号:XS1"));
}

// The totals of a column no row fills (a group's sum formatted as text, the
// sum under all rows) are the number 0 in the workbook the table makes, as
// the filled column's are numbers; the labels stay texts.
TEST(RendererTest, TotalsOfAColumnNoRowFillsAreNumbersInTheWorkbook)
{
    // 出库 is null on the only row, so its column is never filled.
    report::MemoryDataSource rows({QStringLiteral("货品名称"), QStringLiteral("入库"), QStringLiteral("出库")});
    rows.addRow({QStringLiteral("螺丝"), Decimal::fromUnits(1000, 0), db::Value()});
    Template t;
    t.dataSet = QStringLiteral("数据字段");
    t.detail = report::Band{6, {textItem(Item::Kind::Field, QStringLiteral("货品名称"), 0, 40),
                                textItem(Item::Kind::Field, QStringLiteral("入库"), 40, 30),
                                textItem(Item::Kind::Field, QStringLiteral("出库"), 70, 30)}};
    report::Group goods;
    goods.expression = QStringLiteral("[货品名称]");
    goods.footer = report::Band{6, {textItem(Item::Kind::Text, QStringLiteral("小计:"), 0, 40),
                                    textItem(Item::Kind::Expression, QStringLiteral("FormatFloat('0.##', Sum(入库))"), 40, 30),
                                    textItem(Item::Kind::Expression, QStringLiteral("FormatFloat('0.##', Sum(出库))"), 70, 30)}};
    t.groups = {goods};
    t.summary = report::Band{8, {textItem(Item::Kind::Text, QStringLiteral("合计:"), 0, 40),
                                 textItem(Item::Kind::Expression, QStringLiteral("Sum(入库)"), 40, 30),
                                 textItem(Item::Kind::Expression, QStringLiteral("Sum(出库)"), 70, 30)}};
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const grid::GridSnapshot table = renderer.table();
    // The table has no group header rows because the group has only a footer.
    ASSERT_EQ(table.rowCount(), 2); // the row and its group's footer
    // A sum over only nulls shows as 0.
    EXPECT_EQ(table.footer, (QStringList{QStringLiteral("合计:"), QStringLiteral("1000"), QStringLiteral("0")}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("totals.xls"));
    grid::GridExporter exporter;
    ASSERT_TRUE(exporter.writeFile(table, path, grid::GridExporter::Format::Xls));
    const QJsonArray sheet = testsupport::XlrdCells(path);
    // The sheet rows are the titles, the data row, the group footer and the summary footer.
    ASSERT_EQ(sheet.size(), 4);
    // In xlrd, cell type 1 is text and 2 is a number: the labels stay text, and both totals, the
    // filled 1000 and the empty 0, are numbers.
    for (const int row : {2, 3}) {
        const QJsonArray cells = sheet[row].toArray();
        EXPECT_EQ(cells[0].toArray()[0].toInt(), 1) << row;
        EXPECT_EQ(cells[1].toArray(), (QJsonArray{2, 1000.0})) << row;
        EXPECT_EQ(cells[2].toArray(), (QJsonArray{2, 0.0})) << row;
    }
}

TEST(RendererTest, NoRowsStillMakeOnePageAndNoBandsMakeNone)
{
    report::MemoryDataSource empty({QStringLiteral("单据ID"), QStringLiteral("金额")});
    report::Renderer renderer(billTemplate());
    renderer.addDataSource(QStringLiteral("数据字段"), &empty);
    const report::RenderedReport r = renderer.render();
    ASSERT_EQ(r.pageCount(), 1);
    // With no rows the report still makes one page, and its summary shows a total of 0.
    EXPECT_TRUE(r.pageText(0).contains(QStringLiteral("总计:0")));
    // A template with no bands makes no pages.
    EXPECT_EQ(report::Renderer(Template{}).render().pageCount(), 0);
}

TEST(RendererTest, UnknownFieldsPrintEmptyWithAWarning)
{
    Template t;
    t.detail = report::Band{6, {textItem(Item::Kind::Field, QStringLiteral("不存在"), 0, 30)}};
    const auto rows = billRows(1, 2);
    report::Renderer renderer(t);
    // The template names no data set, so the source's name does not matter here.
    renderer.addDataSource(QStringLiteral("x"), &rows);
    const report::RenderedReport r = renderer.render();
    EXPECT_EQ(r.pageText(0), QString());
    ASSERT_EQ(r.warnings().size(), 1);
    // The one warning names the missing field.
    EXPECT_TRUE(r.warnings().first().contains(QStringLiteral("不存在")));
}

// A picture bound to a field shows each row's picture fitted to its box with
// its aspect kept, kept small; the row grows to the fitted height alone, and
// a row without a picture (or with bytes that are none) keeps its height.
TEST(RendererTest, FieldPicturesFitTheirBoxAndGrowOnlyTheirRow)
{
    // Makes JPEG bytes of the given pixel size to put in a picture cell.
    auto jpeg = [](int width, int height) {
        return db::Value(testsupport::imageBytes({width, height}, Qt::darkGreen, "JPEG"));
    };
    Template t;
    Item picture;
    picture.kind = Item::Kind::Picture;
    picture.field = QStringLiteral("图片");
    picture.x = 40;
    picture.width = 20;
    picture.height = 15;
    t.detail = report::Band{6, {textItem(Item::Kind::Field, QStringLiteral("名称"), 0, 40), picture}};
    report::MemoryDataSource rows({QStringLiteral("名称"), QStringLiteral("图片")});
    // 2000×500 fits the 20×15 mm box by width: 20 × 5 mm, which is less than the 6 mm row, so the
    // row keeps its height.
    rows.addRow({QStringLiteral("宽"), jpeg(2000, 500)});   // 20 x 5 mm
    // 400×1600 fits by height: 15 mm tall and 15/4 = 3.75 mm wide, so its row grows to 15 mm.
    rows.addRow({QStringLiteral("高"), jpeg(400, 1600)});   // 3.75 x 15 mm
    rows.addRow({QStringLiteral("无"), db::Value()});
    // Bytes that decode to no image give no picture and leave the row at 6 mm.
    rows.addRow({QStringLiteral("坏"), db::Value(QByteArray("not a picture"))});
    rows.addRow({QStringLiteral("末"), db::Value()});
    report::Renderer renderer(t);
    renderer.addDataSource(QStringLiteral("x"), &rows);
    const report::RenderedReport r = renderer.render();
    ASSERT_EQ(r.pageCount(), 1);
    QHash<QString, double> top;
    QList<QRectF> pictures;
    for (const report::PageOp &op : r.page(0)) {
        if (op.kind == report::PageOp::Kind::Picture)
            pictures << op.rect;
        else
            top.insert(op.text, op.rect.top());
    }
    EXPECT_NEAR(top[QStringLiteral("高")] - top[QStringLiteral("宽")], 6, 1e-6);
    EXPECT_NEAR(top[QStringLiteral("无")] - top[QStringLiteral("高")], 15, 1e-6);
    EXPECT_NEAR(top[QStringLiteral("坏")] - top[QStringLiteral("无")], 6, 1e-6);
    EXPECT_NEAR(top[QStringLiteral("末")] - top[QStringLiteral("坏")], 6, 1e-6);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_NEAR(pictures[0].height(), 5, 1e-6);
    EXPECT_NEAR(pictures[1].height(), 15, 1e-6);
    ASSERT_EQ(r.pictures().size(), 2);
    for (const QImage &kept : r.pictures())
        EXPECT_LE(kept.width(), 20 * 200 / 25.4 + 1);
    // The tall image keeps its 1600/400 = 4 aspect after scaling.
    EXPECT_NEAR(double(r.pictures()[1].height()) / r.pictures()[1].width(), 4, 0.1);
}

TEST(RendererTest, PreparedReportSavesAndLoadsAndRefusesGarbage)
{
    const auto rows = billRows(2, 3);
    report::Renderer renderer(billTemplate());
    renderer.addDataSource(QStringLiteral("数据字段"), &rows);
    const report::RenderedReport r = renderer.render();
    // Saving and loading must give back the same pages and text.
    const auto back = report::RenderedReport::load(r.save());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pageCount(), r.pageCount());
    EXPECT_EQ(back->pageText(0), r.pageText(0));
    QByteArray bad = r.save();
    // A file cut in half must be refused, with an error message.
    bad.truncate(bad.size() / 2);
    QString error;
    EXPECT_FALSE(report::RenderedReport::load(bad, &error));
    EXPECT_FALSE(error.isEmpty());
    // Bytes with no valid structure at all must also be refused.
    EXPECT_FALSE(report::RenderedReport::load(QByteArray(64, '\xff')));
}

TEST(RendererTest, PdfHoldsTheTexts)
{
    // The text is read back with pdftotext, so the test is skipped where it is not installed.
    if (testsupport::pdftotextPath().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto rows = billRows(1, 3);
    // The template's own font, and a Chinese font as the main font of every item.
    for (const QString &family : {QString(), testsupport::kCjkFamily}) {
        SCOPED_TRACE(family.toStdString());
        Template t = billTemplate();
        if (!family.isEmpty())
            t.font.family = family;
        report::Renderer renderer(t);
        renderer.addDataSource(QStringLiteral("数据字段"), &rows);
        renderer.setVariable(QStringLiteral("公司名称"), testsupport::kCjkFontText);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        QString error;
        ASSERT_TRUE(report::writePdf(renderer.render(), pdf, &error)) << error.toStdString();
        const QString text = testsupport::pdfText(pdf);
        // Each text must come back whole from the PDF, including the CJK sample, the numbered
        // lines, the total and the page number, with either font.
        for (const QString &s : {testsupport::kCjkFontText, u"1.货品1-1"_qs, u"3.货品1-3"_qs, u"4.50"_qs, u"合计:9"_qs,
                                 u"第1页/共1页"_qs})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
}
