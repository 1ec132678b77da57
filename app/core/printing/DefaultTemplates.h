#pragma once

#include "app/core/printing/PrintColumn.h"
#include "platform/report/Template.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace report {
class DataSource;
}

// Decimal places of the default layouts' number columns (from LogInfo).
struct ReportDecimals
{
    int quantity = 2;
    int price = 2;
    int amount = 2;
};

// The layout of a grid's printout while its template is empty: the company
// and the title, then the visible columns in their order with their titles,
// widths in proportion to the screen's and together as wide as the page
// (landscape when the columns are wider than a portrait page, a smaller font
// when they must shrink much), texts wrapped, numbers right-aligned in the
// column's display format, a total under each column whose footer sums, page
// numbers. A column whose alignment is not given is right-aligned when its
// first values are numbers.
[[nodiscard]] report::Template defaultGridTemplate(const QString &title, const QList<PrintColumn> &columns,
                                                   const report::DataSource &data);

// The layout a window prints with while its template is empty and no grid
// describes its rows: one column per field of the data set (the lines of a
// print view or a report's result), totals of the quantity and amount
// columns. Rows of several bills (a "单据ID" column) are grouped by bill, each
// bill on its own page with its total. Number columns are told by the values
// of the first rows; columns whose names end in "ID" are left out.
[[nodiscard]] report::Template defaultReportTemplate(const QString &title, const report::DataSource &data,
                                                     const ReportDecimals &decimals = {});

// The layout of one bill's print rows (a print view: one row per line, the
// bill's own fields repeated on each): the header fields once above the
// lines of each bill, the other fields as line columns as the report
// default has them, totals of line columns only, so a header amount is
// never added up over the lines.
[[nodiscard]] report::Template defaultBillTemplate(const QString &title, const QStringList &headerFields,
                                                   const report::DataSource &data, const ReportDecimals &decimals = {});

// The title of a default layout for a report type: a bill type's edit-page
// title, else the given caption.
[[nodiscard]] QString defaultReportTitle(int reportType, const QString &caption);
