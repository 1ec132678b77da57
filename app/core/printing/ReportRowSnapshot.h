#pragma once

#include <QList>
#include <QString>

#include "app/core/printing/PrintColumn.h"

namespace grid {
class GridSnapshot;
}
namespace report {
class DataSource;
}

// The rows of a print as a grid shows them, for the grid exporters: one
// column per field with its name as caption (the title of the column of
// `columns` that shows the field, when there is one), numbers right-aligned
// and kept as numbers, dates as yyyy-MM-dd, null as empty text.
[[nodiscard]] grid::GridSnapshot ReportRowSnapshot(const report::DataSource &rows, const QString &title,
                                                   const QList<PrintColumn> &columns = {});
