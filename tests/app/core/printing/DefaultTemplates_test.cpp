#include <gtest/gtest.h>

#include "app/core/printing/DefaultTemplates.h"
#include "platform/db/Decimal.h"
#include "platform/report/DataSource.h"
#include "platform/report/Renderer.h"

namespace {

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
    const double printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    EXPECT_FALSE(t.page.landscape);
    ASSERT_EQ(t.pageHeader->items.size(), 3);
    EXPECT_EQ(t.pageHeader->items[1].text, QStringLiteral("名称"));
    EXPECT_NEAR(right(*t.detail), printable, 0.01);
    // Widths keep the screen's proportions.
    EXPECT_NEAR(t.detail->items[1].width, 2 * t.detail->items[0].width, 0.01);
    const report::Item &qty = t.detail->items[2];
    EXPECT_EQ(qty.field, QStringLiteral("QTY"));
    EXPECT_EQ(qty.align, report::HAlign::Right);
    EXPECT_EQ(qty.format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(t.detail->items[1].align, report::HAlign::Left);
    EXPECT_TRUE(t.detail->items[1].wordWrap && t.detail->items[1].canGrow);
    // A total under the summed column only, "合计" in the first.
    ASSERT_TRUE(t.summary);
    ASSERT_EQ(t.summary->items.size(), 2);
    EXPECT_EQ(t.summary->items[0].text, QStringLiteral("合计"));
    EXPECT_EQ(t.summary->items[1].expression, QStringLiteral("Sum([QTY])"));
}

TEST(DefaultGridTemplateTest, ColumnsWiderThanAPortraitPageTurnItAndNeverPassItsEdge)
{
    report::MemoryDataSource rows;
    QList<PrintColumn> columns;
    for (int i = 0; i < 30; ++i)
        columns << column(QStringLiteral("F%1").arg(i).toUtf8().constData(), "列", 100);
    const report::Template t = defaultGridTemplate(QStringLiteral("宽表"), columns, rows);
    EXPECT_TRUE(t.page.landscape);
    EXPECT_LT(t.font.size, 9);
    const double printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    EXPECT_LE(right(*t.pageHeader), printable + 0.01);
    EXPECT_LE(right(*t.detail), printable + 0.01);
    EXPECT_FALSE(t.summary);
}

TEST(DefaultBillTemplateTest, TheHeaderShowsOnceAndOnlyLineFieldsAreTotalled)
{
    auto dec = [](const char *v) { return db::Value(db::Decimal::fromString(QString::fromLatin1(v))); };
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("序号"), QStringLiteral("单号"),
                                   QStringLiteral("本次现收"), QStringLiteral("品名"), QStringLiteral("数量"),
                                   QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("单位含数")});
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
    EXPECT_TRUE(page.contains(QStringLiteral("100.00"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("300"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("10.00"))) << page.toStdString();
    // A count per unit shows on each line and is never added up.
    EXPECT_EQ(page.count(QStringLiteral("12.00")), 3) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("36"))) << page.toStdString();
}

// A line column of pictures gets a thumbnail's width, whatever its bytes
// would measure as text, and leaves the other columns their room.
TEST(DefaultBillTemplateTest, APictureColumnIsAsWideAsItsThumbnails)
{
    report::MemoryDataSource rows({QStringLiteral("单据ID"), QStringLiteral("序号"), QStringLiteral("单号"),
                                   QStringLiteral("品名"), QStringLiteral("模具图片"), QStringLiteral("备注")});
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
    EXPECT_LT(pictureWidth, 3 * name->width);
    EXPECT_GT(name->width, 15);
}
