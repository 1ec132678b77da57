#pragma once

#include "platform/grid/GridExporter.h"

#include <QtCore/QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace grid {

class DataGrid;
class GridSnapshot;

// Exports a grid to a file without freezing its window: the texts are taken
// on the GUI thread in slices (large grids show a progress dialog, which
// keeps the window painting), then a worker thread writes the file while the
// caller waits in a local event loop. Cancelling the progress dialog stops
// the export and leaves any existing file as it was.
class GridExportJob
{
public:
    // Rows from which the progress dialog shows.
    static constexpr int ProgressFrom = 20000;

    // False when it failed or was cancelled; errorString() then tells why
    // (empty when cancelled).
    bool run(DataGrid &grid, const QString &path, GridExporter::Format format);
    // Writes texts taken before (a print's rows) the same way; the progress
    // dialog, when one shows, belongs to parent.
    bool run(std::shared_ptr<const GridSnapshot> snapshot, const QString &path, GridExporter::Format format,
             QWidget *parent);
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    bool write(std::shared_ptr<const GridSnapshot> snapshot, const QString &path, GridExporter::Format format,
               QProgressDialog *progress);

    QString m_error;
};

} // namespace grid
