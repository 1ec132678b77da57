#include "app/core/datamodule/AttachRunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <memory>

#include "platform/db/Attachment.h"

namespace {

// Every attach of the program goes through the runner.
[[maybe_unused]] const bool installed = [] {
    db::Attachment::setAttachRunner(&AttachRunner::run);
    return true;
}();

} // namespace

void AttachRunner::run(const std::function<void()> &call)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        call();
        return;
    }
    std::unique_ptr<QThread> worker(QThread::create(call));
    bool ended = false;
    QObject::connect(worker.get(), &QThread::finished, worker.get(), [&ended] { ended = true; }, Qt::QueuedConnection);
    QProgressDialog busy(QStringLiteral("正在连接数据库，请稍候……"), QString(), 0, 0, QApplication::activeWindow());
    busy.setWindowTitle(QStringLiteral("连接数据库"));
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCancelButton(nullptr);
    busy.setMinimumDuration(500);
    worker->start();
    // Events are served until the attach ends, but no input (no second
    // command starts meanwhile) and no deferred deletion (an object the
    // caller still holds is never deleted under it); the call's result is
    // needed, so its end is waited for in any case.
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    worker->wait();
}
