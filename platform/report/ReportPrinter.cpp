/*
 * Draws a range of a rendered report's pages onto a QPrinter; writePdf takes the same path with a
 * PDF printer.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/pdf/PdfText.h"
#include "platform/report/RenderedReport.h"

#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

namespace report {

bool printReport(const RenderedReport &report, QPrinter &printer, const PrintRange &range, QString *error,
                 const std::function<bool(int)> &progress)
{
    const int count = report.pageCount();
    const int from = std::max(1, range.from);
    // The range is clamped to the report. From 3 with to 0 on a five-page report prints pages 3 to
    // 5, and to 9 is cut to 5. An empty report, or from past to, prints nothing and fails.
    const int to = range.to <= 0 ? count : std::min(range.to, count);
    if (count == 0 || from > to) {
        if (error)
            *error = QStringLiteral("没有可打印的页");
        return false;
    }
    // Paper in the portrait sense; the orientation turns it.
    QSizeF paper = report.pageSize();
    if (report.isLandscape())
        paper.transpose();
    // Full-page mode puts the painter's origin at the paper edge instead of the printable area.
    printer.setFullPage(true);
    // Fuzzy matching lets a size close to a standard one, such as 210 × 297 mm, take that standard
    // paper.
    printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Millimeter, report.paperName(), QPageSize::FuzzyMatch),
                                      report.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("无法打开打印机“%1”").arg(printer.printerName());
        return false;
    }
    // Device pixels per millimetre come from the resolution: 1200 dpi gives about 47.2.
    const double pxPerMm = printer.resolution() / 25.4;
    int printed = 0;
    bool stopped = false;
    // A copy count of 0 or less still prints one copy.
    for (int copy = 0; copy < std::max(1, range.copies) && !stopped; ++copy) {
        for (int page = from; page <= to && !stopped; ++page) {
            // Only pages after the first call newPage, because the printer is already on a fresh
            // page once painting begins.
            if (printed > 0)
                printer.newPage();
            report.paintPage(painter, page - 1, pxPerMm, 1.0);
            ++printed;
            // printed counts across copies, so two copies of three pages report 1 to 6.
            stopped = progress && !progress(printed);
        }
    }
    painter.end();
    pdf::finishPrint(printer);
    return !stopped;
}

bool writePdf(const RenderedReport &report, const QString &path, QString *error, const PrintRange &range)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Tarvo"));
    return printReport(report, printer, range, error);
}

} // namespace report
