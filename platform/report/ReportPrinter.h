#pragma once

#include <QtCore/QString>

#include <functional>

class QPrinter;

namespace report {

class RenderedReport;

// Pages to print, counted from 1; `to` 0 means the last page.
struct PrintRange
{
    int from = 1;
    int to = 0;
    int copies = 1;
};

// Sends laid-out pages to a printer (a system printer or PDF output): the
// paper takes the report's page size and orientation, the page is drawn from
// the paper's corner (the template's margins are already in the layout).
// Copies are printed one after the other, each complete. `progress` is told
// each page printed and stops the job by returning false. Returns false when
// the printer cannot be opened (*error tells why) or the job was stopped.
bool printReport(const RenderedReport &report, QPrinter &printer, const PrintRange &range = {},
                 QString *error = nullptr, const std::function<bool(int printed)> &progress = {});

// The pages as a PDF file.
bool writePdf(const RenderedReport &report, const QString &path, QString *error = nullptr,
              const PrintRange &range = {});

} // namespace report
