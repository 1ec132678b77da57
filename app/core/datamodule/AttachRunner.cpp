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
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QProgressDialog busy(QStringLiteral("正在连接数据库，请稍候……"), QString(), 0, 0, QApplication::activeWindow());
    busy.setWindowTitle(QStringLiteral("连接数据库"));
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCancelButton(nullptr);
    busy.setMinimumDuration(500);
    worker->start();
    // Left when the attach ends (or when the program ends every event loop);
    // the call's result is needed, so its end is waited for in any case.
    // Input waits meanwhile: no second command starts while this one attaches.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
}
