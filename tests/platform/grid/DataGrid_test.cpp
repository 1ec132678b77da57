#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QJsonArray>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <optional>

#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridSnapshot.h"
#include "support/XlrdCells.h"

using grid::DataGrid;
using grid::FooterType;
using grid::GridColumn;
using grid::GroupSummary;

namespace {

db::Decimal dec(const char *t) { return db::Decimal::fromString(QString::fromLatin1(t)); }

// Rows handed out in blocks, as a data set's model does. A model that ends
// late finds its end only on the read after its last row, without a row.
class LazyModel : public QAbstractTableModel
{
public:
    explicit LazyModel(int rows, int block = 100, bool endsLate = false)
        : m_total(rows), m_block(block), m_endsLate(endsLate)
    {
    }
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_fetched; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (i.column() == 0)
            return QStringLiteral("R%1").arg(i.row());
        const db::Decimal v = db::Decimal::fromUnits(i.row() + 1, 2); // 0.01, 0.02, ...
        return role == Qt::EditRole ? QVariant::fromValue(v) : QVariant(v.toString());
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return s == 0 ? QStringLiteral("CODE") : QStringLiteral("AMOUNT");
        return {};
    }
    bool canFetchMore(const QModelIndex &p) const override
    {
        return !p.isValid() && (m_fetched < m_total || (m_endsLate && !m_endFound));
    }
    void fetchMore(const QModelIndex &) override
    {
        const int n = qMin(m_block, m_total - m_fetched);
        if (n == 0) {
            m_endFound = true;
            return;
        }
        beginInsertRows({}, m_fetched, m_fetched + n - 1);
        m_fetched += n;
        endInsertRows();
    }

private:
    int m_total, m_block, m_fetched = 0;
    bool m_endsLate, m_endFound = false;
};

// Goods lines: group text, code, quantity, amount.
QStandardItemModel *lines(QObject *parent)
{
    auto *m = new QStandardItemModel(0, 4, parent);
    m->setHorizontalHeaderLabels({QStringLiteral("COMM"), QStringLiteral("CODE"), QStringLiteral("QTY"), QStringLiteral("AMOUNT")});
    const struct
    {
        const char *group, *code, *qty, *amount;
    } rows[] = {{"B", "b1", "2", "10.50"}, {"A", "a1", "1", "3.25"}, {"B", "b2", "3", "4.00"}, {"A", "a2", "5", "1.75"}, {"C", "c1", "1", "9"}};
    for (const auto &r : rows) {
        QList<QStandardItem *> items;
        items << new QStandardItem(QString::fromUtf8(r.group)) << new QStandardItem(QString::fromUtf8(r.code));
        // QStandardItem keeps one value for display and edit: numbers as doubles.
        for (const char *n : {r.qty, r.amount}) {
            auto *item = new QStandardItem;
            item->setData(QString::fromLatin1(n).toDouble(), Qt::EditRole);
            items << item;
        }
        m->appendRow(items);
    }
    return m;
}

GridColumn col(const char *field, FooterType footer = FooterType::None, const char *format = "")
{
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.footerType = footer;
    c.footerValue = QString::fromUtf8(format);
    return c;
}

void waitForFooters(DataGrid &g)
{
    QElapsedTimer t;
    t.start();
    while (!g.isFooterComplete() && t.elapsed() < 10000)
        QApplication::processEvents();
    QApplication::processEvents();
}

QStringList columnTexts(DataGrid &g, int column)
{
    QStringList out;
    for (int r = 0; r < g.proxy()->rowCount(); ++r)
        out << g.proxy()->index(r, column).data().toString();
    return out;
}

} // namespace

TEST(DataGridTest, ColumnsFollowFieldsInGridOrder)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    g.setSourceModel(m);
    EXPECT_EQ(g.columnCount(), 4); // one per field when none declared
    g.setColumns({col("amount"), col("CODE"), col("MISSING")});
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(), QStringLiteral("10.5"));
    EXPECT_EQ(g.proxy()->index(0, 1).data().toString(), QStringLiteral("b1"));
    EXPECT_FALSE(g.proxy()->index(0, 2).data().isValid());
    EXPECT_EQ(g.proxy()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(g.findColumn(QStringLiteral("code")), 1);
    g.moveColumn(2, 99); // clamped to the last place
    g.moveColumn(0, 2);
    EXPECT_EQ(g.column(2).fieldName, QStringLiteral("amount"));
    delete m;
}

TEST(DataGridTest, FooterSumsEveryRowOfALazyModel)
{
    LazyModel m(1000);
    DataGrid g;
    g.setColumns({col("CODE", FooterType::Count, "共##条"), col("AMOUNT", FooterType::Sum, "0.00")});
    g.setFooterVisible(true);
    g.setSourceModel(&m);
    waitForFooters(g);
    EXPECT_EQ(m.rowCount(), 1000);
    // 0.01 + ... + 10.00
    EXPECT_EQ(g.footerValue(1), dec("5005.00"));
    EXPECT_EQ(g.footerText(1), QStringLiteral("5005.00"));
    EXPECT_EQ(g.footerText(0), QStringLiteral("共1000条"));

    GridColumn avg = col("AMOUNT", FooterType::Average);
    GridColumn fixed = col("CODE", FooterType::StaticText, "合计");
    g.setColumns({fixed, avg});
    waitForFooters(g);
    EXPECT_EQ(g.footerValue(1), dec("5.005"));
    EXPECT_EQ(g.footerText(0), QStringLiteral("合计"));

    // Sums of floating-point values carry many places: the average keeps as
    // many as fit beside the whole digits.
    EXPECT_EQ(grid::GridProxyModel::average(db::Decimal::fromDouble(62.22222222222222), 2).toString(8),
              QStringLiteral("31.11111111"));
    EXPECT_EQ(grid::GridProxyModel::average(db::Decimal::fromDouble(-1234567.125), 3).toString(2),
              QStringLiteral("-411522.38"));
    // A floating-point value counts with eight places, so that a million of
    // them still sum.
    db::Decimal rate;
    ASSERT_TRUE(grid::GridProxyModel::toDecimal(QVariant(100.0 / 3.25), &rate));
    EXPECT_EQ(rate.toString(), QStringLiteral("30.76923077"));
    db::Decimal sum;
    for (int i = 0; i < 1000000; ++i)
        sum += rate;
    EXPECT_EQ(sum.toString(), QStringLiteral("30769230.77000000"));
}

// A count is never blank: with no row left it shows 0 where its digits go.
TEST(DataGridTest, ACountShowsZeroWhenNoRowIsLeft)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    g.setColumns({col("CODE", FooterType::Count, "共##.##条"), col("AMOUNT")});
    g.setFooterVisible(true);
    g.setSourceModel(m);
    waitForFooters(g);
    EXPECT_EQ(g.footerText(0), QStringLiteral("共5条"));
    g.proxy()->setFilterTexts({QStringLiteral("nothing"), QString()});
    waitForFooters(g);
    EXPECT_EQ(g.footerText(0), QStringLiteral("共0条"));

    const struct
    {
        const char *format;
        int count;
        const char *shown;
    } cases[] = {{"共##.##条", 0, "共0条"}, {"共##.##条", 12, "共12条"}, {"#,##0", 0, "0"},
                 {"'#'##", 0, "#0"},        {"合计", 0, "合计"},          {"##;;无", 0, "无"}};
    for (const auto &c : cases)
        EXPECT_EQ(grid::GridProxyModel::formatNumber(dec(QByteArray::number(c.count).constData()),
                                                     grid::GridProxyModel::countFormat(QString::fromUtf8(c.format))),
                  QString::fromUtf8(c.shown))
            << c.format << " " << c.count;
    delete m;
}

// Without a footer the grid reads only what is shown, until a count is
// wanted: then it reads every row and tells when the count is whole, also
// when the end comes without a row. Group rows are not counted.
TEST(DataGridTest, ACountReadsEveryRowAndLeavesGroupRowsOut)
{
    LazyModel m(1000, 100, /*endsLate=*/true);
    DataGrid g;
    g.setColumns({col("CODE"), col("AMOUNT")});
    g.setSourceModel(&m);
    QApplication::processEvents();
    EXPECT_FALSE(g.isAllRowsRead());
    EXPECT_LT(m.rowCount(), 1000);

    QList<std::pair<int, bool>> told;
    QObject::connect(&g, &DataGrid::rowCountChanged, [&] { told.append({g.dataRowCount(), g.isAllRowsRead()}); });
    g.setCountsAllRows(true);
    QElapsedTimer t;
    t.start();
    while (!g.isAllRowsRead() && t.elapsed() < 10000)
        QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(g.dataRowCount(), 1000);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), std::make_pair(1000, true));

    QStandardItemModel *grouped = lines(qApp);
    g.setColumns({col("COMM"), col("CODE"), col("AMOUNT")});
    g.setSourceModel(grouped);
    g.setGrouping(QStringLiteral("COMM"),
                  {{GroupSummary::Place::GroupFooter, QStringLiteral("CODE"), FooterType::Count, QStringLiteral("##")}});
    EXPECT_GT(g.proxy()->rowCount(), 5);
    EXPECT_EQ(g.dataRowCount(), 5);
    g.proxy()->setFilterTexts({QStringLiteral("B"), QString(), QString()});
    EXPECT_EQ(g.dataRowCount(), 2);
    delete grouped;
}

TEST(DataGridTest, TitleClickSortsAndReverses)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    g.setColumns({col("CODE"), col("AMOUNT")});
    g.setSourceModel(m);
    Q_EMIT g.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(columnTexts(g, 0), QStringList({"a2", "a1", "b2", "c1", "b1"}));
    Q_EMIT g.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(columnTexts(g, 0), QStringList({"b1", "c1", "b2", "a1", "a2"}));
    g.sortByField({}, Qt::AscendingOrder);
    EXPECT_EQ(columnTexts(g, 0), QStringList({"b1", "a1", "b2", "a2", "c1"}));
    delete m;
}

// The titles' sort marker tells the rows' order the way the operator reads
// it: it points up over ascending rows and down over descending ones (the
// platform's style draws them the other way round).
TEST(DataGridTest, TheSortMarkerPointsUpOverAscendingRowsAndDownOverDescendingOnes)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    g.setColumns({col("CODE"), col("AMOUNT")});
    g.setSourceModel(m);
    g.resize(300, 200);
    g.show();
    // The marker's widest line of dark pixels: near its top for an arrow
    // pointing down, near its bottom for one pointing up.
    const auto pointsUp = [&]() -> std::optional<bool> {
        const QImage title = g.horizontalHeader()->grab().toImage();
        int widest = 0, widestAt = -1, first = -1, last = -1;
        const int right = g.horizontalHeader()->sectionSize(0);
        for (int y = 0; y < title.height(); ++y) {
            int dark = 0;
            // The marker stands at the title's right end, clear of its text.
            for (int x = right * 3 / 4; x < right - 1; ++x)
                dark += title.pixelColor(x, y).lightness() < 128 ? 1 : 0;
            if (dark > 0) {
                first = first < 0 ? y : first;
                last = y;
                if (dark > widest) {
                    widest = dark;
                    widestAt = y;
                }
            }
        }
        if (widestAt < 0 || first == last)
            return std::nullopt;
        return widestAt - first > last - widestAt;
    };
    g.horizontalHeader()->resizeSection(0, 120);
    for (const auto &[order, up] : {std::pair{Qt::AscendingOrder, true}, std::pair{Qt::DescendingOrder, false}}) {
        SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
        g.sortByField(QStringLiteral("CODE"), order);
        EXPECT_TRUE(g.horizontalHeader()->isSortIndicatorShown());
        EXPECT_EQ(g.horizontalHeader()->sortIndicatorOrder(), order);
        EXPECT_EQ(columnTexts(g, 0).first(), QString::fromLatin1(up ? "a1" : "c1"));
        EXPECT_EQ(pointsUp(), std::optional<bool>(up));
    }
    g.sortByField({}, Qt::AscendingOrder);
    EXPECT_FALSE(g.horizontalHeader()->isSortIndicatorShown());
    delete m;
}

TEST(DataGridTest, FilterRowNarrowsTheRowsAndTheFooter)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    g.setColumns({col("CODE"), col("AMOUNT", FooterType::Sum)});
    g.setFooterVisible(true);
    g.setSourceModel(m);
    g.proxy()->setFilterTexts({QStringLiteral("B"), QString()});
    waitForFooters(g);
    EXPECT_EQ(columnTexts(g, 0), QStringList({"b1", "b2"}));
    EXPECT_EQ(g.footerValue(1), dec("14.50"));
    g.proxy()->setFilterTexts({QString(), QStringLiteral(">=4")});
    EXPECT_EQ(columnTexts(g, 0), QStringList({"b1", "b2", "c1"}));

    const struct
    {
        const char *filter, *cell;
        bool pass;
    } cases[] = {{"", "x", true},      {"ab", "xABy", true},  {"=10", "10.0", true}, {"<>a", "A", false},
                 {">9", "10", true},   {"<= 2", "2", true},   {"<b", "a", true},     {">=1,000", "999", false}};
    for (const auto &c : cases)
        EXPECT_EQ(grid::GridProxyModel::filterAccepts(QString::fromUtf8(c.filter), QString::fromUtf8(c.cell)), c.pass)
            << c.filter << " " << c.cell;
    delete m;
}

TEST(DataGridTest, GroupRowsCarryGroupAndFooterSummaries)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    g.setColumns({col("COMM"), col("CODE"), col("QTY", FooterType::Sum, "0"), col("AMOUNT", FooterType::Sum, "0.##")});
    g.setFooterVisible(true);
    g.setSourceModel(m);
    g.setGrouping(QStringLiteral("COMM"),
                  {{GroupSummary::Place::GroupRow, QStringLiteral("COMM"), FooterType::Count, QStringLiteral("共有##条交易记录")},
                   {GroupSummary::Place::GroupRow, QStringLiteral("AMOUNT"), FooterType::Sum, QStringLiteral("进货总金额:0.##")},
                   {GroupSummary::Place::GroupFooter, QStringLiteral("CODE"), FooterType::Count, QStringLiteral("合计")},
                   {GroupSummary::Place::GroupFooter, QStringLiteral("AMOUNT"), FooterType::Sum, QStringLiteral("0.##")}});
    waitForFooters(g);
    // A, B, C in order of their text; rows in query order inside.
    ASSERT_EQ(g.proxy()->rowCount(), 11);
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(), QStringLiteral("A  共有2条交易记录  进货总金额:5"));
    EXPECT_EQ(g.proxy()->index(1, 1).data().toString(), QStringLiteral("a1"));
    EXPECT_EQ(g.proxy()->index(2, 1).data().toString(), QStringLiteral("a2"));
    EXPECT_EQ(g.proxy()->index(3, 1).data().toString(), QStringLiteral("合计"));
    EXPECT_EQ(g.proxy()->index(3, 3).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(g.proxy()->index(4, 0).data().toString(), QStringLiteral("B  共有2条交易记录  进货总金额:14.5"));
    EXPECT_EQ(g.proxy()->rowKind(4), grid::GridProxyModel::RowKind::Group);
    EXPECT_EQ(g.columnSpan(4, 0), 4);
    EXPECT_EQ(g.footerText(3), QStringLiteral("28.5"));
    EXPECT_EQ(g.footerText(2), QStringLiteral("12"));

    const grid::GridSnapshot s = g.snapshot();
    ASSERT_EQ(s.rowCount(), 11);
    EXPECT_EQ(s.rowKind(0), grid::GridSnapshot::RowKind::Group);
    EXPECT_EQ(s.cell(0, 0), u"A  共有2条交易记录  进货总金额:5");
    EXPECT_EQ(s.rowKind(3), grid::GridSnapshot::RowKind::GroupFooter);
    EXPECT_EQ(s.footer, QStringList({QString(), QString(), QStringLiteral("12"), QStringLiteral("28.5")}));
    // Numbers by their field's values, though the first row is a group's.
    EXPECT_FALSE(s.columns[1].numeric);
    EXPECT_TRUE(s.columns[2].numeric && s.columns[3].numeric);
    EXPECT_TRUE(s.columns[3].alignRight);

    // A value changed in place updates the summaries.
    m->item(1, 3)->setData(4.25, Qt::EditRole);
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(), QStringLiteral("A  共有2条交易记录  进货总金额:6"));
    delete m;
}

TEST(DataGridTest, SnapshotHoldsVisibleColumnsAsShown)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    GridColumn hidden = col("COMM");
    hidden.visible = false;
    GridColumn code = col("CODE", FooterType::StaticText, "合计");
    code.title = QStringLiteral("货号");
    g.setColumns({hidden, code, col("AMOUNT", FooterType::Sum, "0.00")});
    g.setFooterVisible(true);
    g.setSourceModel(m);
    const grid::GridSnapshot s = g.snapshot();
    ASSERT_EQ(s.columnCount(), 2);
    EXPECT_EQ(s.columns[0].title, QStringLiteral("货号"));
    EXPECT_TRUE(s.columns[1].numeric);
    EXPECT_EQ(s.rowCount(), 5);
    EXPECT_EQ(s.cell(0, 1), u"10.5");
    EXPECT_EQ(s.footer, QStringList({QStringLiteral("合计"), QStringLiteral("28.50")}));
    delete m;
}

// A list whose summed column no row fills: its Excel holds the group
// footers' and the footer's sums of nothing as the number 0, as it holds the
// filled column's sums as numbers.
TEST(DataGridTest, ExcelTotalsOfAColumnNoRowFillsAreNumbers)
{
    QStandardItemModel *m = lines(qApp);
    m->setHorizontalHeaderItem(4, new QStandardItem(QStringLiteral("OUT")));
    for (int r = 0; r < m->rowCount(); ++r)
        m->setItem(r, 4, new QStandardItem);
    DataGrid g;
    g.setColumns({col("COMM"), col("CODE"), col("AMOUNT", FooterType::Sum, "0.##"), col("OUT", FooterType::Sum, "0.##")});
    g.setFooterVisible(true);
    g.setSourceModel(m);
    g.setGrouping(QStringLiteral("COMM"),
                  {{GroupSummary::Place::GroupFooter, QStringLiteral("AMOUNT"), FooterType::Sum, QStringLiteral("0.##")},
                   {GroupSummary::Place::GroupFooter, QStringLiteral("OUT"), FooterType::Sum, QStringLiteral("0.##")}});
    waitForFooters(g);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.xls"));
    grid::GridExporter exporter;
    ASSERT_TRUE(exporter.writeFile(g.snapshot(), path, grid::GridExporter::Format::Xls));
    const QJsonArray sheet = testsupport::XlrdCells(path);
    ASSERT_EQ(sheet.size(), 1 + 11 + 1); // titles, three groups of rows, the footer
    int totals = 0;
    for (int r = 1; r < sheet.size(); ++r) {
        const QJsonArray out = sheet[r].toArray()[3].toArray();
        if (out[0].toInt() == 0) // a data or group row: no value
            continue;
        ++totals;
        EXPECT_EQ(out, (QJsonArray{2, 0.0})) << r;
        EXPECT_EQ(sheet[r].toArray()[2].toArray()[0].toInt(), 2) << r;
    }
    EXPECT_EQ(totals, 4); // three group footers and the footer
    delete m;
}

TEST(DataGridTest, EnterMovesToTheNextColumnThenTheNextRow)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    GridColumn hidden = col("QTY");
    hidden.visible = false;
    g.setColumns({col("COMM"), col("CODE"), hidden, col("AMOUNT")});
    g.setSourceModel(m);
    g.setCurrentIndex(g.proxy()->index(0, 1));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&g, &enter);
    EXPECT_EQ(g.currentIndex().column(), 3); // the hidden column is skipped
    QApplication::sendEvent(&g, &enter);
    EXPECT_EQ(g.currentIndex().row(), 1);
    EXPECT_EQ(g.currentIndex().column(), 0);
    g.setCurrentIndex(g.proxy()->index(4, 3));
    g.setReadOnly(true);
    EXPECT_FALSE(g.moveOnEnter()); // last row of a grid without a data set: nothing
    EXPECT_EQ(g.currentIndex().row(), 4);
    delete m;
}

// A clerk types into a cell and presses Enter once: the value is kept and the
// cursor is on the next column, with no second Enter needed.
TEST(DataGridTest, EnterInACellEditorCommitsAndMovesToTheNextColumn)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    g.setColumns({col("COMM"), col("CODE"), col("QTY"), col("AMOUNT")});
    g.setSourceModel(m);
    g.show();
    QApplication::setActiveWindow(&g);
    g.setCurrentIndex(g.proxy()->index(0, 1));
    g.edit(g.currentIndex());
    auto *editor = g.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("x9"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(m->item(0, 1)->text(), QStringLiteral("x9"));
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(g.currentIndex().column(), 2);
    // From the last column, Enter in the editor goes on to the next row.
    g.setCurrentIndex(g.proxy()->index(0, 3));
    g.edit(g.currentIndex());
    QApplication::processEvents();
    QWidget *last = QApplication::focusWidget();
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last, &g);
    QApplication::sendEvent(last, &enter);
    QApplication::processEvents();
    EXPECT_EQ(g.currentIndex().row(), 1);
    EXPECT_EQ(g.currentIndex().column(), 0);
    delete m;
}

TEST(DataGridTest, LayoutHooksAndNameFollowTheWindow)
{
    QWidget window;
    DataGrid g(&window);
    g.setObjectName(QStringLiteral("DBGridEh1"));
    EXPECT_EQ(g.layoutName(), QStringLiteral("QWidgetDBGridEh1"));

    // Two grids of one window never share a layout: the named containers
    // between the window and the grid are part of the name, and unnamed
    // grids are told apart by their place.
    QWidget listPage(&window), editPage(&window), unnamedPanel(&window);
    listPage.setObjectName(QStringLiteral("pgList"));
    editPage.setObjectName(QStringLiteral("pgEdit"));
    DataGrid inList(&listPage), inEdit(&editPage), first(&unnamedPanel), second(&unnamedPanel);
    inList.setObjectName(QStringLiteral("DBGridEh2"));
    inEdit.setObjectName(QStringLiteral("DBGridEh2"));
    EXPECT_EQ(inList.layoutName(), QStringLiteral("QWidgetpgList.DBGridEh2"));
    EXPECT_EQ(inEdit.layoutName(), QStringLiteral("QWidgetpgEdit.DBGridEh2"));
    EXPECT_EQ(first.layoutName(), QStringLiteral("QWidgetDataGrid1"));
    EXPECT_EQ(second.layoutName(), QStringLiteral("QWidgetDataGrid2"));
    int saved = 0, restored = 0;
    DataGrid::setLayoutHooks([&](DataGrid &) { ++saved; }, [&](DataGrid &) { ++restored; });
    g.setRestoreLayoutOnShow(true);
    window.show();
    g.saveLayout();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(saved, 1);
    DataGrid::setLayoutHooks({}, {});
}

TEST(DataGridTest, CopiesSelectedRowsAndPastesThemFromTheCurrentRow)
{
    QStandardItemModel *m = lines(qApp);
    DataGrid g;
    GridColumn hidden = col("COMM");
    hidden.visible = false;
    g.setColumns({hidden, col("CODE"), col("QTY")});
    g.setSourceModel(m);
    g.setMultiSelect(true);
    g.selectionModel()->select(g.proxy()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g.selectionModel()->select(g.proxy()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("b1\t2\nb2\t3\n"));

    // A read-only grid takes nothing; an editable one fills the rows from the
    // current one on, in the visible columns.
    g.setCurrentIndex(g.proxy()->index(3, 1));
    g.setReadOnly(true);
    g.paste();
    EXPECT_EQ(m->item(3, 1)->text(), QStringLiteral("a2"));
    g.setReadOnly(false);
    g.paste();
    EXPECT_EQ(m->item(3, 1)->text(), QStringLiteral("b1"));
    EXPECT_EQ(m->item(4, 1)->text(), QStringLiteral("b2"));
    EXPECT_EQ(m->item(4, 2)->data(Qt::DisplayRole).toString(), QStringLiteral("3"));
    EXPECT_EQ(m->item(3, 0)->text(), QStringLiteral("A"));
    delete m;
}

namespace {

// Lines (group text, code, amount) that arrive in batches at the end, as a
// report's result does.
class ArrivingLines : public QAbstractTableModel
{
public:
    struct Line
    {
        const char *group, *code, *amount;
    };
    void append(std::initializer_list<Line> lines)
    {
        beginInsertRows({}, int(m_lines.size()), int(m_lines.size() + lines.size()) - 1);
        m_lines.insert(m_lines.end(), lines.begin(), lines.end());
        endInsertRows();
    }
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_lines.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const Line &l = m_lines[size_t(i.row())];
        if (i.column() == 2)
            return role == Qt::EditRole ? QVariant::fromValue(dec(l.amount)) : QVariant(QString::fromLatin1(l.amount));
        return QString::fromLatin1(i.column() == 0 ? l.group : l.code);
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QStringList{QStringLiteral("COMM"), QStringLiteral("CODE"), QStringLiteral("AMOUNT")}.value(s);
    }

private:
    std::vector<Line> m_lines;
};

// Every row of a grid as shown: its kind, its span and its cells.
QStringList shown(DataGrid &g)
{
    QStringList out;
    for (int r = 0; r < g.proxy()->rowCount(); ++r) {
        QStringList cells{QString::number(int(g.proxy()->rowKind(r))), QString::number(g.columnSpan(r, 0))};
        for (int c = 0; c < g.proxy()->columnCount(); ++c)
            cells << g.proxy()->index(r, c).data().toString();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

// Batches that lengthen the last group, open groups after it, or fall into
// earlier groups all give the grid, its group summaries and its footers of
// the result grouped at once.
TEST(DataGridTest, RowsArrivingInBatchesGroupAsTheWholeResult)
{
    const std::initializer_list<ArrivingLines::Line> batches[] = {
        {{"A", "a1", "1"}, {"B", "b1", "2.5"}},
        {{"B", "b2", "3"}, {"C", "c1", "4"}},   // the last group grows, a group after it
        {{"A", "a2", "5"}},                     // an earlier group
        {{"D", "d1", "6"}, {"C", "c2", "7.25"}}, // the last group grows, a group after it
        {{"B", "b3", "8"}, {"E", "e1", "9"}, {"AA", "x1", "10"}}, // earlier, after and between
    };
    for (const char *filter : {"", "<>b2"}) {
        ArrivingLines arriving, whole;
        DataGrid late, once;
        for (DataGrid *g : {&late, &once}) {
            g->setColumns({col("COMM"), col("CODE", FooterType::Count), col("AMOUNT", FooterType::Sum, "0.##")});
            g->setFooterVisible(true);
            g->setGrouping(QStringLiteral("COMM"),
                           {{GroupSummary::Place::GroupRow, QStringLiteral("COMM"), FooterType::Count, QStringLiteral("共有##条")},
                            {GroupSummary::Place::GroupRow, QStringLiteral("AMOUNT"), FooterType::Sum, QStringLiteral("金额:0.##")},
                            {GroupSummary::Place::GroupFooter, QStringLiteral("CODE"), FooterType::FieldValue, QString()},
                            {GroupSummary::Place::GroupFooter, QStringLiteral("AMOUNT"), FooterType::Sum, QStringLiteral("0.00")}});
        }
        late.setSourceModel(&arriving);
        late.proxy()->setFilterTexts({QString(), QString::fromLatin1(filter), QString()});
        for (const auto &batch : batches) {
            arriving.append(batch);
            whole.append(batch);
            waitForFooters(late);
        }
        once.setSourceModel(&whole);
        once.proxy()->setFilterTexts({QString(), QString::fromLatin1(filter), QString()});
        waitForFooters(once);

        SCOPED_TRACE(filter);
        EXPECT_EQ(shown(late), shown(once));
        EXPECT_EQ(late.footerText(1), once.footerText(1));
        EXPECT_EQ(late.footerText(2), once.footerText(2));
        EXPECT_EQ(shown(late).first(), QStringLiteral("1|3|A  共有2条  金额:6||"));
        EXPECT_EQ(late.footerText(2), QString::fromLatin1(*filter ? "52.75" : "55.75"));
        for (int r = 0; r < late.proxy()->rowCount(); ++r) {
            const int source = late.proxy()->sourceRow(r);
            if (source >= 0)
                EXPECT_EQ(late.proxy()->rowOfSource(source), r);
        }
    }
}
