#pragma once

#include "platform/report/Template.h"

#include <QString>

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

// The layout a window prints with while its template is empty: the title
// and the company, one column per field of the data set (the lines of a
// print view, a list's rows or a report's result), totals of the quantity
// and amount columns, page numbers. Rows of several bills (a "单据ID"
// column) are grouped by bill, each bill on its own page with its total.
// Number columns are told by the values of the first rows; columns whose
// names end in "ID" are left out.
[[nodiscard]] report::Template defaultReportTemplate(const QString &title, const report::DataSource &data,
                                                     const ReportDecimals &decimals = {});

// The title of a default layout for a report type: a bill type's edit-page
// title, else the given caption.
[[nodiscard]] QString defaultReportTitle(int reportType, const QString &caption);
