#pragma once

#include <QString>

namespace grid {
class GridSnapshot;
}
namespace report {
class DataSource;
}

// The rows of a print as a grid shows them, for the grid exporters: one
// column per field with its name as caption, numbers right-aligned and kept
// as numbers, dates as yyyy-MM-dd, null as empty text.
[[nodiscard]] grid::GridSnapshot ReportRowSnapshot(const report::DataSource &rows, const QString &title);
