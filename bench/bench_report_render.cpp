// A 10,000-line report laid out by the report engine and written to PDF,
// against a bare QPainter loop that writes the same cell texts at the same
// places to a PDF. The ratio printed at the end is the report's pages per
// second divided by the bare loop's: the closer to 1, the less the engine
// (layout, expressions, formats, page numbers) costs over drawing itself.
#include "platform/report/DataSource.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/Renderer.h"

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Row count shared by both benchmarks, so the report and the bare loop draw the same number of
// lines.
constexpr int kLines = 10000;

using report::Item;

// Built once, on the first call, as a function-local static; main calls it before any benchmark
// runs, so building the 10,000 rows is never timed. Bill numbers use i / 20, so about 20
// consecutive rows share one: rows 1 to 19 get XS100000 and row 20 gets XS100001.
report::MemoryDataSource &rows()
{
    static report::MemoryDataSource data = [] {
        report::MemoryDataSource d({QStringLiteral("序号"), QStringLiteral("单号"), QStringLiteral("货品名称"),
                                    QStringLiteral("数量"), QStringLiteral("金额")});
        for (int i = 1; i <= kLines; ++i)
            d.addRow({i, QStringLiteral("XS%1").arg(100000 + i / 20), QStringLiteral("六角螺丝M%1x%2").arg(i % 24).arg(i % 90),
                      db::Decimal::fromUnits(i % 500 + 1, 0), db::Decimal::fromUnits(qint64(i) * 137 % 100000, 2)});
        return d;
    }();
    return data;
}

// The nested conditional picks the member that receives content: the field name for Field, the
// expression for Expression, and the literal text for any other kind. The fixed height of 5 equals
// the detail band's height.
Item cell(Item::Kind kind, const QString &content, double x, double width, report::HAlign align = report::HAlign::Left)
{
    Item it;
    it.kind = kind;
    (kind == Item::Kind::Field ? it.field : kind == Item::Kind::Expression ? it.expression : it.text) = content;
    it.x = x;
    it.width = width;
    it.height = 5;
    it.align = align;
    return it;
}

// The x offsets 0, 15, 45, 115 and 145 are the same as xs in BM_BareQPainterPdf. The header height
// 6 and footer height 8 appear there again as top and bottom, so both benchmarks place rows alike.
report::Template reportTemplate()
{
    report::Template t;
    t.font.size = 9;
    t.pageHeader = report::Band{6, {cell(Item::Kind::Text, QStringLiteral("序号"), 0, 15),
                                    cell(Item::Kind::Text, QStringLiteral("单号"), 15, 30),
                                    cell(Item::Kind::Text, QStringLiteral("货品名称"), 45, 70),
                                    cell(Item::Kind::Text, QStringLiteral("数量"), 115, 30),
                                    cell(Item::Kind::Text, QStringLiteral("金额"), 145, 40)}};
    t.detail = report::Band{5, {cell(Item::Kind::Field, QStringLiteral("序号"), 0, 15),
                                cell(Item::Kind::Field, QStringLiteral("单号"), 15, 30),
                                cell(Item::Kind::Field, QStringLiteral("货品名称"), 45, 70),
                                cell(Item::Kind::Field, QStringLiteral("数量"), 115, 30, report::HAlign::Right),
                                cell(Item::Kind::Field, QStringLiteral("金额"), 145, 40, report::HAlign::Right)}};
    // Only item 4, the amount column, gets a number format; the bare loop prints that value
    // through toString without it.
    t.detail->items[4].format = QStringLiteral("#,##0.00");
    t.pageFooter = report::Band{8, {cell(Item::Kind::Expression, QStringLiteral("'第' + Page + '页/共' + TotalPages + '页'"), 0, 100)}};
    return t;
}

// Written by BM_ReportToPdf after its runs and read by main for the final line.
int g_reportPages = 0;

void BM_ReportToPdf(benchmark::State &state)
{
    // The folder and its PDF are removed when this function returns; every iteration overwrites
    // the same file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // The renderer is rebuilt in each iteration, so building the template and binding the data
        // source are part of the timed cost.
        report::Renderer renderer(reportTemplate());
        renderer.addDataSource(QStringLiteral("数据字段"), &rows());
        const report::RenderedReport r = renderer.render();
        report::writePdf(r, path);
        pages = r.pageCount();
    }
    g_reportPages = pages;
    state.counters["pages"] = pages;
    // kIsRate divides the value by the elapsed time, so pages times iterations becomes pages per
    // second.
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

// The same texts at the same places, drawn straight with QPainter.
void BM_BareQPainterPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.pdf"));
    const report::MemoryDataSource &d = rows();
    // With A4 height 297: top is 16, bottom is 279, and (279 - 16) / 5 = 52.6, giving 52 rows per
    // page. The 1e-6 keeps an exact quotient from truncating one short. That gives (10000 + 51) /
    // 52 = 193 pages.
    const double top = 10 + 6, bottom = 297 - 10 - 8, rowHeight = 5;
    const int perPage = int((bottom - top) / rowHeight + 1e-6);
    const int pageCount = (kLines + perPage - 1) / perPage;
    const double xs[] = {0, 15, 45, 115, 145};
    const QStringList captions = d.columnNames();
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&printer);
        QFont font(QStringLiteral("SimSun"));
        font.setPointSizeF(9);
        p.setFont(font);
        // Converts millimetres to device dots (dots per inch over 25.4 mm per inch). Adding the
        // ascent puts each text baseline below the top of its cell.
        const double k = printer.resolution() / 25.4;
        const double ascent = p.fontMetrics().ascent();
        pages = 0;
        for (int row = 0; row < kLines; ++row) {
            const int onPage = row % perPage;
            // The previous page's footer is drawn before newPage, because nothing can be drawn on
            // that page once the printer has moved on. The first page has no previous page, so it
            // skips this.
            if (onPage == 0) {
                if (pages > 0)
                    p.drawText(QPointF(10.5 * k, bottom * k + ascent), QStringLiteral("第%1页/共%2页").arg(pages).arg(pageCount));
                if (pages > 0)
                    printer.newPage();
                ++pages;
                for (int c = 0; c < 5; ++c)
                    p.drawText(QPointF((10.5 + xs[c]) * k, 10 * k + ascent), captions[c]);
            }
            const double y = (top + onPage * rowHeight) * k + ascent;
            for (int c = 0; c < 5; ++c)
                p.drawText(QPointF((10.5 + xs[c]) * k, y), d.value(row, c).toString());
        }
        // The last page never reaches another page break, so its footer is drawn here.
        p.drawText(QPointF(10.5 * k, bottom * k + ascent), QStringLiteral("第%1页/共%2页").arg(pages).arg(pageCount));
        p.end();
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareQPainterPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps each iteration run's pages_per_s by benchmark name, then hands the runs on, so the base
// reporter's times and exit status still apply.
class RateReporter : public RatioReporter
{
public:
    std::map<std::string, double> rates;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                if (auto it = run.counters.find("pages_per_s"); it != run.counters.end())
                    rates[run.benchmark_name()] = it->second.value;
        RatioReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform the caller already set and otherwise falls back to offscreen, so the run
    // needs no display. It must be set before the application object is made.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::DoNotOptimize(rows().rowCount());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Matches by prefix, since a reported name can carry suffixes after the registered name. A
    // missing name yields 0, which suppresses the ratio line.
    auto rate = [&](const char *name) {
        for (const auto &[key, value] : reporter.rates)
            if (key.rfind(name, 0) == 0)
                return value;
        return 0.0;
    };
    const double ours = rate("BM_ReportToPdf"), bare = rate("BM_BareQPainterPdf");
    if (ours > 0 && bare > 0)
        std::printf("\nreport pages/s over bare QPainter pages/s: %.2f (%d pages of %d lines)\n", ours / bare,
                    g_reportPages, kLines);
    return reporter.exitStatus();
}
