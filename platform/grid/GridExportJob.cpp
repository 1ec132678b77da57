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

bool GridExportJob::run(DataGrid &grid, const QString &path, GridExporter::Format format)
{
    m_error.clear();
    grid.fetchAllRows();
    const int rows = grid.proxy()->rowCount();
    std::unique_ptr<QProgressDialog> progress;
    if (rows >= ProgressFrom) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出……"), QStringLiteral("取消"), 0, rows * 2,
                                                     grid.window());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
    }
    // Reading the texts: the dialog's setValue() lets the window paint.
    const auto snapshot = std::make_shared<GridSnapshot>(grid.snapshot([&](int done) {
        if (!progress)
            return true;
        progress->setValue(done);
        return !progress->wasCanceled();
    }));
    if (progress && progress->wasCanceled())
        return false;

    std::atomic<int> written{0};
    std::atomic<bool> cancel{false};
    bool ok = false;
    QString error;
    QEventLoop loop;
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
        QObject::connect(tick.get(), &QTimer::timeout, progress.get(), [&] {
            progress->setValue(rows + qMin(written.load(), rows));
            if (progress->wasCanceled())
                cancel = true;
        });
        tick->start(100);
    }
    worker->start();
    // A modal progress dialog blocks the window; without one the worker ends quickly.
    loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    if (!ok)
        m_error = cancel ? QString() : error;
    return ok;
}

} // namespace grid
