/*
 * Checks GridExporter's five formats against one sample snapshot that has a group row, two data
 * rows, a group footer and a footer, with cells that need escaping: a comma and quotes in a
 * caption, angle brackets, a line break and a grouped number. Text, CSV and HTML output are
 * checked directly or through QTextDocument, and RTF through a small tokenizer, rtfRows. XLS files
 * are read by xlrd run in python3, either as plain values through readWithXlrd or as type and
 * value pairs through testsupport::XlrdCells. Further XLS tests fix which cells become numbers,
 * dates or text, and how a large export splits across sheets. The last test checks that a stopped
 * export leaves no file behind.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include "platform/grid/GridExporter.h"
#include "platform/grid/GridSnapshot.h"
#include "support/XlrdCells.h"

using grid::GridExporter;
using grid::GridSnapshot;

namespace {

GridSnapshot sample()
{
    GridSnapshot s;
    s.title = QStringLiteral("仓库资料");
    // The third column is the one with both flags set, and the XLS test reads its cells 1,234.50
    // and -7 back as numbers.
    s.columns = {{QStringLiteral("仓库代号"), 80, false, false},
                 {QStringLiteral("名称, \"全称\""), 120, false, false},
                 {QStringLiteral("金额"), 90, true, true}};
    // The group row fills only its first cell; HTML renders it as one bold cell spanning all
    // columns, and RTF as a row of a single cell.
    s.appendRow({QStringLiteral("往来单位代号:C01"), {}, {}}, GridSnapshot::RowKind::Group);
    s.appendRow({QStringLiteral("A01"), QStringLiteral("一号<仓>"), QStringLiteral("1,234.50")});
    s.appendRow({QStringLiteral("A02"), QStringLiteral("多行\n文本"), QStringLiteral("-7")});
    // A group footer is exported as an ordinary row, so every format shows four body rows between
    // the captions and the footer.
    s.appendRow({QStringLiteral("合计"), {}, QStringLiteral("1227.5")}, GridSnapshot::RowKind::GroupFooter);
    s.footer = {QStringLiteral("共2条"), QString(), QStringLiteral("1227.50")};
    return s;
}

// A failed write is recorded as a test failure, but whatever bytes reached the buffer are still
// returned.
QByteArray exported(const GridSnapshot &s, GridExporter::Format f)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    GridExporter exporter;
    EXPECT_TRUE(exporter.write(s, buffer, f)) << exporter.errorString().toStdString();
    return buffer.data();
}

// Every sheet of an .xls file as xlrd (a reader that is not ours) sees it.
QJsonArray readWithXlrd(const QString &path)
{
    // The script prints one JSON array per sheet, each a list of rows of cell values, so numbers
    // arrive as doubles and texts as strings.
    const QString script = QStringLiteral(
        "import json,sys,xlrd\n"
        "b=xlrd.open_workbook(sys.argv[1])\n"
        "print(json.dumps([[[s.cell_value(r,c) for c in range(s.ncols)] for r in range(s.nrows)]"
        " for s in b.sheets()]))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // Two minutes are allowed because the large workbook test reads back 260000 rows; stderr is
    // attached to a failure.
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// The texts of an RTF table: one list of cells per row.
QList<QStringList> rtfRows(const QByteArray &rtf)
{
    QString text = QString::fromLatin1(rtf);
    // The font table is dropped first so that font names do not leak into the first cell.
    text.remove(QRegularExpression(QStringLiteral("\\{\\\\fonttbl[^}]*\\}\\}")));
    static const QRegularExpression unicode(QStringLiteral("\\\\u(-?\\d+)\\?"));
    // The search restarts from the start after each replacement, since the text shrinks in place;
    // N is a signed 16-bit value, so -26000 becomes 39536 through the qint16 to char16_t cast.
    for (auto m = unicode.match(text); m.hasMatch(); m = unicode.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(qint16(m.captured(1).toInt()))));
    QList<QStringList> rows;
    QStringList cells;
    // The captured alternatives are \cell, \row and \line; any other control word with an optional
    // number, braces and CRLF are matched only to be dropped.
    static const QRegularExpression token(QStringLiteral("\\\\(cell|row|line)\\b ?|\\\\[a-z]+-?\\d* ?|[{}]|\\r\\n"));
    QString cell;
    int pos = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Text between the previous token and this one belongs to the current cell.
        cell += text.mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        if (m.captured(1) == u"cell") {
            cells << cell;
            cell.clear();
        } else if (m.captured(1) == u"row") {
            rows << cells;
            cells.clear();
            // The cell is cleared too, so that text between the last \cell and \row does not spill
            // into the next row.
            cell.clear();
        } else if (m.captured(1) == u"line") {
            // \line is RTF's break inside a cell, so the multi-line cell comes back with a
            // newline.
            cell += u'\n';
        }
    }
    // Cells reach the result only at \row, and text after the last \row is dropped.
    return rows;
}

} // namespace

TEST(GridExporterTest, TextAndCsvHoldCaptionsRowsAndFooter)
{
    const GridSnapshot s = sample();
    const QByteArray txt = exported(s, GridExporter::Format::Text);
    // Text output starts with a UTF-8 byte order mark, which is skipped before splitting on CRLF.
    ASSERT_TRUE(txt.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(txt.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7); // captions, 4 rows, footer, end
    EXPECT_EQ(lines[0], QStringLiteral("仓库代号\t名称, \"全称\"\t金额"));
    EXPECT_EQ(lines[2], QStringLiteral("A01\t一号<仓>\t1,234.50"));
    // Text turns a line break inside a cell into a space so each row stays on one line; CSV below
    // keeps the break inside quotes instead.
    EXPECT_EQ(lines[3], QStringLiteral("A02\t多行 文本\t-7"));
    EXPECT_EQ(lines[5], QStringLiteral("共2条\t\t1227.50"));

    const QStringList csv = QString::fromUtf8(exported(s, GridExporter::Format::Csv).mid(3)).split(QStringLiteral("\r\n"));
    // CSV quotes a field that holds a comma or a quote and doubles its inner quotes, so 1,234.50
    // is quoted only for its comma.
    EXPECT_EQ(csv[0], QStringLiteral("仓库代号,\"名称, \"\"全称\"\"\",金额"));
    EXPECT_EQ(csv[2], QStringLiteral("A01,一号<仓>,\"1,234.50\""));
    EXPECT_EQ(csv[3], QStringLiteral("A02,\"多行\n文本\",-7"));
}

TEST(GridExporterTest, HtmlIsOneTableWithEscapedCells)
{
    const QByteArray html = exported(sample(), GridExporter::Format::Html);
    EXPECT_TRUE(html.contains("一号&lt;仓&gt;"));
    EXPECT_TRUE(html.contains("<td colspan=\"3\"><b>往来单位代号:C01</b></td>"));
    QTextDocument doc;
    // Parsing the output back checks that the escaped cells still yield the original texts.
    doc.setHtml(QString::fromUtf8(html));
    const QString plain = doc.toPlainText();
    for (const char *text : {"仓库代号", "名称, \"全称\"", "A01", "一号<仓>", "1,234.50", "共2条", "1227.50"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(text))) << text;
}

TEST(GridExporterTest, RtfTableReadsBack)
{
    const QByteArray rtf = exported(sample(), GridExporter::Format::Rtf);
    // Where char is signed, any byte above 127 reads as negative and fails here.
    for (char c : rtf)
        ASSERT_GE(static_cast<unsigned char>(c), 0) << "RTF must be 7-bit";
    const auto rows = rtfRows(rtf);
    // The six rows are the captions, the group row, two data rows, the group footer and the
    // footer.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("仓库代号"), QStringLiteral("名称, \"全称\""), QStringLiteral("金额")}));
    EXPECT_EQ(rows[1], QStringList({QStringLiteral("往来单位代号:C01")}));
    EXPECT_EQ(rows[2], QStringList({QStringLiteral("A01"), QStringLiteral("一号<仓>"), QStringLiteral("1,234.50")}));
    EXPECT_EQ(rows[3][1], QStringLiteral("多行\n文本"));
    EXPECT_EQ(rows[5], QStringList({QStringLiteral("共2条"), QString(), QStringLiteral("1227.50")}));
}

TEST(GridExporterTest, XlsOpensInXlrdWithTextsNumbersAndFooter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xls"));
    GridExporter exporter;
    // A file on disk is written, not a buffer, because xlrd has to open a path.
    ASSERT_TRUE(exporter.writeFile(sample(), path, GridExporter::Format::Xls));
    const QJsonArray sheets = readWithXlrd(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets[0].toArray();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("仓库代号"));
    EXPECT_EQ(rows[0].toArray()[1].toString(), QStringLiteral("名称, \"全称\""));
    EXPECT_EQ(rows[1].toArray()[0].toString(), QStringLiteral("往来单位代号:C01"));
    EXPECT_EQ(rows[2].toArray()[1].toString(), QStringLiteral("一号<仓>"));
    // The grouped text 1,234.50 arrives as the number 1234.5, not as text.
    EXPECT_EQ(rows[2].toArray()[2].toDouble(), 1234.5);
    EXPECT_EQ(rows[3].toArray()[2].toDouble(), -7);
    EXPECT_EQ(rows[3].toArray()[1].toString(), QStringLiteral("多行\n文本"));
    EXPECT_EQ(rows[5].toArray()[0].toString(), QStringLiteral("共2条"));
    EXPECT_EQ(rows[5].toArray()[2].toDouble(), 1227.5);
}

// Cells of a date column are dates to Excel (xlrd's ctype 3, the day and
// time kept), numbers of a numeric column numbers (ctype 2); a text that is
// neither stays text.
TEST(GridExporterTest, XlsHoldsDatesAsDatesAndNumbersAsNumbers)
{
    GridSnapshot s;
    GridSnapshot::Column date{QStringLiteral("日期"), 80};
    date.date = true;
    s.columns = {date, {QStringLiteral("数量"), 60, true, true}};
    // A date alone and a date with a time both become date cells, and 08:30:00 must survive.
    s.appendRow({QStringLiteral("2026-11-10"), QStringLiteral("30.000000")});
    s.appendRow({QStringLiteral("2026-11-10 08:30:00"), QStringLiteral("1,250.5")});
    // Texts that are neither a date nor a number stay text (ctype 1), even in a date or numeric
    // column.
    s.appendRow({QStringLiteral("初始入库"), QStringLiteral("合计:")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dates.xls"));
    GridExporter exporter;
    ASSERT_TRUE(exporter.writeFile(s, path, GridExporter::Format::Xls));
    const QJsonArray sheet = testsupport::XlrdCells(path);
    ASSERT_EQ(sheet.size(), 4); // the titles and three rows
    // cell(r, c) skips the caption row and yields xlrd's pair of ctype and value; for a date the
    // value is a list of year, month, day, hour, minute and second.
    const auto cell = [&](int r, int c) { return sheet[r + 1].toArray()[c].toArray(); };
    EXPECT_EQ(cell(0, 0)[0].toInt(), 3);
    EXPECT_EQ(cell(0, 0)[1].toArray(), (QJsonArray{2026, 11, 10, 0, 0, 0}));
    EXPECT_EQ(cell(1, 0)[1].toArray(), (QJsonArray{2026, 11, 10, 8, 30, 0}));
    EXPECT_EQ(cell(0, 1)[0].toInt(), 2);
    // 30.000000 is stored as 30, and 1,250.5 loses its grouping comma to become 1250.5.
    EXPECT_EQ(cell(0, 1)[1].toDouble(), 30);
    EXPECT_EQ(cell(1, 1)[1].toDouble(), 1250.5);
    EXPECT_EQ(cell(2, 0)[0].toInt(), 1);
    EXPECT_EQ(cell(2, 0)[1].toString(), QStringLiteral("初始入库"));
    EXPECT_EQ(cell(2, 1)[0].toInt(), 1);
}

// A numeric cell is a number when a double holds its decimal faithfully: up
// to 15 significant digits, however many zeros write it longer; a number
// with more digits stays text, every digit kept.
TEST(GridExporterTest, XlsNumbersCountSignificantDigitsNotLength)
{
    struct Case
    {
        const char *text;
        int type; // xlrd: 1 text, 2 number
        double number;
    };
    // Digits are counted after dropping leading and trailing zeros: 000123.4500000000000000 has
    // five and 123456789012345000000 has fifteen, so both become numbers, while 1234567890123456
    // and 1234567890.123456 have sixteen each and stay text; a lone minus sign has no digits.
    const Case cases[] = {
        {"1000.000000000000", 2, 1000},
        {"-0.000000000000000025", 2, -2.5e-17},
        {"000123.4500000000000000", 2, 123.45},
        {"123456789012345", 2, 123456789012345},
        {"1.23456789012345", 2, 1.23456789012345},
        {"123456789012345000000", 2, 1.23456789012345e20},
        {"0.000", 2, 0},
        {"1234567890123456", 1, 0},
        {"1234567890.123456", 1, 0},
        {"-", 1, 0},
    };
    GridSnapshot s;
    s.columns = {{QStringLiteral("数量"), 60, true, true}};
    for (const Case &c : cases)
        s.appendRow({QString::fromLatin1(c.text)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.xls"));
    GridExporter exporter;
    ASSERT_TRUE(exporter.writeFile(s, path, GridExporter::Format::Xls));
    const QJsonArray sheet = testsupport::XlrdCells(path);
    // One row per case, plus the captions.
    ASSERT_EQ(sheet.size(), int(std::size(cases)) + 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QJsonArray cell = sheet[i + 1].toArray()[0].toArray();
        EXPECT_EQ(cell[0].toInt(), cases[i].type) << cases[i].text;
        // EXPECT_DOUBLE_EQ allows a few units in the last place, since values such as -2.5e-17 may
        // round when parsed.
        if (cases[i].type == 2)
            EXPECT_DOUBLE_EQ(cell[1].toDouble(), cases[i].number) << cases[i].text;
        else
            EXPECT_EQ(cell[1].toString(), QString::fromLatin1(cases[i].text));
    }
}

// The totals under a column, in group footers and the footer, are numbers
// wherever its column is numeric and wherever no row shows a text in it
// (all empty, or no rows at all), whatever typed the column: a sum of
// nothing is 0 all the same. Under a column of texts a total stays text, and
// a label stays text anywhere.
TEST(GridExporterTest, XlsTotalsAreNumbersUnderNumbersAndUnderColumnsNoRowFills)
{
    struct Case
    {
        const char *name;
        bool numeric;
        const char *rows[2];
        const char *total;
        int type;           // xlrd: 1 text, 2 number; under the two rows
        int typeWithoutRows; // and with no rows at all
        double number;
    };
    // The texts case shows the rule: under A1 and 007 the total 2 stays text, but with no rows
    // that column has no text cell and 2 becomes a number.
    const Case cases[] = {
        {"numbers", true, {"2.5", "1"}, "3.5", 2, 2, 3.5},
        {"zeros", true, {"0", "0"}, "0", 2, 2, 0},
        {"empty rows", false, {"", ""}, "0", 2, 2, 0},
        {"empty rows of a numeric column", true, {"", ""}, "0.00", 2, 2, 0},
        {"empty rows, a formatted sum", false, {"", ""}, "-1,250.50", 2, 2, -1250.5},
        {"texts", false, {"A1", "007"}, "2", 1, 2, 2},
        {"a label under empty rows", false, {"", ""}, "合计:", 1, 1, 0},
        {"a count under texts", false, {"A1", "B2"}, "共2条", 1, 1, 0},
    };
    // Each case is one column of the same snapshot, so a column's type is judged from its own
    // cells only.
    for (const bool noRows : {false, true}) {
        SCOPED_TRACE(noRows ? "no rows" : "two rows");
        GridSnapshot s;
        QStringList totals;
        for (const Case &c : cases) {
            GridSnapshot::Column column{QString::fromUtf8(c.name), 60};
            column.numeric = c.numeric;
            s.columns << column;
            totals << QString::fromUtf8(c.total);
        }
        for (int r = 0; r < 2 && !noRows; ++r) {
            QStringList cells;
            for (const Case &c : cases)
                cells << QString::fromUtf8(c.rows[r]);
            s.appendRow(cells);
        }
        // The same totals go into a group footer and the footer, so both of the last two sheet
        // rows are checked.
        s.appendRow(totals, GridSnapshot::RowKind::GroupFooter);
        s.footer = totals;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("totals.xls"));
        GridExporter exporter;
        ASSERT_TRUE(exporter.writeFile(s, path, GridExporter::Format::Xls));
        const QJsonArray sheet = testsupport::XlrdCells(path);
        // Captions, two data rows or none, then the group footer and the footer.
        ASSERT_EQ(sheet.size(), noRows ? 3 : 5);
        for (const int row : {int(sheet.size()) - 2, int(sheet.size()) - 1}) {
            for (int i = 0; i < int(std::size(cases)); ++i) {
                const Case &c = cases[i];
                const int type = noRows ? c.typeWithoutRows : c.type;
                const QJsonArray cell = sheet[row].toArray()[i].toArray();
                EXPECT_EQ(cell[0].toInt(), type) << c.name << ", row " << row;
                if (type == 2)
                    EXPECT_EQ(cell[1].toDouble(), c.number) << c.name;
                else
                    EXPECT_EQ(cell[1].toString(), QString::fromUtf8(c.total)) << c.name;
            }
        }
    }
}

TEST(GridExporterTest, LargeXlsContinuesOnSheetsAndLongStringsCrossRecords)
{
    GridSnapshot s;
    s.columns = {{QStringLiteral("序号"), 60, true, true}, {QStringLiteral("名称"), 60, false, false}};
    const QString longText = QString(5000, QChar(u'长')); // 10000 bytes: crosses an SST record
    // An .xls sheet holds 65536 rows, captions included, so 260000 rows need three full sheets of
    // 65535 rows each; the last 63395 rows and the footer go on a fourth.
    const int rows = 260000;
    s.reserve(rows);
    for (int r = 0; r < rows; ++r)
        s.appendRowWith([&](int c) { return c == 0 ? QString::number(r) : (r == 70000 ? longText : QStringLiteral("名%1").arg(r % 5000)); });
    s.footer = {QStringLiteral("合计"), QString::number(rows)};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xls"));
    GridExporter exporter;
    int reported = 0;
    // The callback keeps the last count it is given and returns true to go on; the last count must
    // equal the row count.
    ASSERT_TRUE(exporter.writeFile(s, path, GridExporter::Format::Xls, [&](int done) { reported = done; return true; }));
    EXPECT_EQ(reported, rows);
    EXPECT_GT(QFileInfo(path).size(), 7 * 1024 * 1024); // beyond 109 allocation-table sectors

    const QJsonArray sheets = readWithXlrd(path);
    ASSERT_EQ(sheets.size(), 4);
    // The first sheet is full: the captions plus rows 0 to 65534.
    EXPECT_EQ(sheets[0].toArray().size(), 65536);
    EXPECT_EQ(sheets[1].toArray()[0].toArray()[0].toString(), QStringLiteral("序号"));
    EXPECT_EQ(sheets[1].toArray()[1].toArray()[0].toDouble(), 65535);
    // Row 70000 sits 70000 - 65535 rows past row 65535 on the second sheet, which is at index 1,
    // after the captions.
    EXPECT_EQ(sheets[1].toArray()[70000 - 65535 + 1].toArray()[1].toString(), longText);
    const QJsonArray last = sheets[3].toArray();
    EXPECT_EQ(last.last().toArray()[0].toString(), QStringLiteral("合计"));
    // The footer ends the last sheet, right after the last data row, 259999.
    EXPECT_EQ(last[last.size() - 2].toArray()[0].toDouble(), rows - 1);
}

TEST(GridExporterTest, ProgressCanStopAndTheFileIsLeftAlone)
{
    GridSnapshot s;
    s.columns = {{QStringLiteral("a"), 60, false, false}};
    for (int r = 0; r < 10000; ++r)
        s.appendRow({QString::number(r)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stop.txt"));
    GridExporter exporter;
    // A callback that returns false stops the write, and no file is left at the path.
    EXPECT_FALSE(exporter.writeFile(s, path, GridExporter::Format::Text, [](int) { return false; }));
    EXPECT_FALSE(QFile::exists(path));
    // A missing folder is an error with a message, unlike the stop above.
    EXPECT_FALSE(exporter.writeFile(s, dir.filePath(QStringLiteral("no/such/folder/x.txt")), GridExporter::Format::Text));
    EXPECT_FALSE(exporter.errorString().isEmpty());
}
