#pragma once

#include "app/core/printing/PrintColumn.h"
#include "platform/report/Template.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
// and the title centred on the page, then the visible columns in their order
// with their titles, widths in proportion to the screen's and together as
// wide as the page's printable width, never beyond it, on the paper and in
// the orientation of `page` (none given: A4, landscape when the columns are
// wider than a portrait page), a smaller font when they must shrink much,
// each at least as wide as its widest value
// that cannot wrap (a figure, a date, a code: the font shrinks rather than
// cut one), texts wrapped, numbers right-aligned in the column's display
// format, a run of equal values of a merging column once; under the rows
// the footers the grid has, in its formats ("合计" first where no footer
// names the row). A grouped grid's rows (in its order) print under their
// group rows, the group's text with the group-row summaries, and over their
// group footers. Page numbers below. A column whose alignment is not given
// is right-aligned when its first values are numbers; a column whose
// minimum width is not given is measured from the rows.
[[nodiscard]] report::Template defaultGridTemplate(const QString &title, const QList<PrintColumn> &columns,
                                                   const report::DataSource &data,
                                                   const PrintGrouping &grouping = {},
                                                   const std::optional<report::PageSetup> &page = std::nullopt);

// The layout a window prints with while its template is empty and no grid
// describes its rows: one column per field of the data set (the lines of a
// print view or a report's result), totals of the quantity and amount
// columns that add up (not a count per unit, a weight, the figures of a
// settled bill); a flag ("完成") as the grids' tick. Rows of several bills (a
// "单据ID" column) are grouped by bill, each bill on its own page with its
// total, the bills' total after the last. Number columns are told by the
// values of the first rows; columns whose names end in "ID" are left out.
// Paper and orientation as defaultGridTemplate's.
[[nodiscard]] report::Template defaultReportTemplate(const QString &title, const report::DataSource &data,
                                                     const ReportDecimals &decimals = {},
                                                     const std::optional<report::PageSetup> &page = std::nullopt);

// The layout of bills' print rows (a print view: one row per line, the
// bill's own fields repeated on each): each bill on its own page under the
// company and the title, its header fields once above its lines, the other
// fields as line columns as the report default has them (never the bill's
// type "单据类型", which the title names), totals of line columns only, so a
// header amount is never added up over the lines; hidden fields nowhere.
// Paper and orientation as defaultGridTemplate's.
[[nodiscard]] report::Template defaultBillTemplate(const QString &title, const QStringList &headerFields,
                                                   const report::DataSource &data, const ReportDecimals &decimals = {},
                                                   const QStringList &hiddenFields = {},
                                                   const std::optional<report::PageSetup> &page = std::nullopt);

// The title of a default layout for a report type: a bill type's edit-page
// title, else the given caption.
[[nodiscard]] QString defaultReportTitle(int reportType, const QString &caption);
