/*
 * Exports a grid's shown texts to a file in two phases: the texts are read on the GUI thread, then
 * a worker thread writes them while the caller waits in a local event loop. One optional progress
 * dialog spans both phases over a range of twice the row count. Cancelling it is passed to the
 * snapshot callback in the first phase, and through an atomic flag to the writer in the second.
 */
#include "platform/grid/GridExportJob.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridSnapshot.h"

#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QProgressDialog>

#include <atomic>
#include <memory>

namespace grid {

namespace {

// Large exports show a window-modal progress: reading the texts, then writing.
std::unique_ptr<QProgressDialog> makeProgress(int rows, QWidget *parent)
{
    // Below the threshold no dialog is made, and callers treat a null dialog as no progress and no
    // cancelling.
    if (rows < GridExportJob::ProgressFrom)
        return nullptr;
    // With 30000 rows the range is 0 to 60000: reading moves it to 30000 and writing covers 30000
    // to 60000.
    auto progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出……"), QStringLiteral("取消"), 0, rows * 2,
                                                      parent);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    return progress;
}

} // namespace

bool GridExportJob::run(DataGrid &grid, const QString &path, GridExporter::Format format)
{
    m_error.clear();
    // Reading all rows first makes the row count, and so the dialog's range, cover every row.
    grid.fetchAllRows();
    const int rows = grid.proxy()->rowCount();
    std::unique_ptr<QProgressDialog> progress = makeProgress(rows, grid.window());
    // Reading the texts: the dialog's setValue() lets the window paint.
    const auto snapshot = std::make_shared<GridSnapshot>(grid.snapshot([&](int done) {
        if (!progress)
            return true;
        progress->setValue(done);
        // Returning false asks snapshot() to stop reading.
        return !progress->wasCanceled();
    }));
    if (progress && progress->wasCanceled())
        return false;
    return write(snapshot, path, format, progress.get());
}

bool GridExportJob::run(std::shared_ptr<const GridSnapshot> snapshot, const QString &path, GridExporter::Format format,
                        QWidget *parent)
{
    m_error.clear();
    const int rows = snapshot->rowCount();
    std::unique_ptr<QProgressDialog> progress = makeProgress(rows, parent);
    // This starts the bar at its midpoint.
    if (progress)
        progress->setValue(rows); // the texts are read already
    return write(std::move(snapshot), path, format, progress.get());
}

// The second half of the progress (the first is reading the texts) follows
// the rows written by the worker.
bool GridExportJob::write(std::shared_ptr<const GridSnapshot> snapshot, const QString &path,
                          GridExporter::Format format, QProgressDialog *progress)
{
    const int rows = snapshot->rowCount();
    std::atomic<int> written{0};
    std::atomic<bool> cancel{false};
    bool ok = false;
    QString error;
    QEventLoop loop;
    // The locals captured by reference stay valid because worker->wait() runs before they go out
    // of scope; the snapshot is captured by value, so the thread holds its own reference.
    QThread *worker = QThread::create([&, snapshot] {
        GridExporter exporter;
        ok = exporter.writeFile(*snapshot, path, format, [&](int done) {
            written = done;
            return !cancel.load();
        });
        error = exporter.errorString();
    });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QTimer> tick;
    if (progress) {
        tick = std::make_unique<QTimer>();
        QObject::connect(tick.get(), &QTimer::timeout, progress, [&] {
            // Called every 100 ms on the GUI thread; qMin keeps the bar at or below its maximum.
            progress->setValue(rows + qMin(written.load(), rows));
            if (progress->wasCanceled())
                cancel = true;
        });
        tick->start(100);
    }
    worker->start();
    // A modal progress dialog blocks the window; without one the worker ends quickly.
    loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // The loop ends on finished(), and waiting makes sure the thread has fully stopped before it
    // is deleted and ok and error are read.
    worker->wait();
    delete worker;
    if (!ok)
        m_error = cancel ? QString() : error;
    return ok;
}

} // namespace grid
