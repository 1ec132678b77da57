#pragma once

#include <functional>

class QIODevice;

namespace grid {

class GridSnapshot;

// An Excel 97-2003 workbook (BIFF8 records in the "Workbook" stream of a
// compound document) with the snapshot's captions in bold, its rows and its
// footer. Texts go into the shared string table as UTF-16; cells of numeric
// columns whose text is a plain number ("-1234.50", "1,234.5") of at most
// 15 significant digits (what a double holds faithfully) are stored as
// numbers, and so are totals (group footers, the footer) that read as
// numbers wherever GridSnapshot::totalsAreNumbers; cells of date columns
// whose text is a date ("2024-03-05", "2024-03-05 14:07:09") are dates shown
// in that form. A sheet holds 65536 rows: the captions and up to 65535 rows,
// the rest continue on "Sheet2", "Sheet3", ... each with the captions again.
struct XlsWorkbook
{
    using Progress = std::function<bool(int rowsDone)>;
    static bool write(const GridSnapshot &snapshot, QIODevice &device, const Progress &progress = {});
};

} // namespace grid
