#include "app/core/datamodule/AttachRunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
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

// Holds back the deferred deletions due while it lives and asks for them
// again when it goes, so that nothing a caller up the stack still uses (the
// window whose command attaches, its owner) is deleted under it.
class DeferredDeletions : public QObject
{
public:
    DeferredDeletions() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeferredDeletions() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QObject> &object : std::as_const(m_held))
            if (object)
                QCoreApplication::postEvent(object, new QDeferredDeleteEvent);
    }
    DeferredDeletions(const DeferredDeletions &) = delete;
    DeferredDeletions &operator=(const DeferredDeletions &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        if (!m_held.contains(watched))
            m_held.append(watched);
        return true;
    }

private:
    QList<QPointer<QObject>> m_held;
};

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
    const DeferredDeletions held;
    // The box belongs to the active window, which may still go while the
    // attach runs (closed by a call served meanwhile): it lives on the heap
    // and is deleted here only if it is still there.
    const QPointer<QProgressDialog> busy =
        new QProgressDialog(QStringLiteral("正在连接数据库，请稍候……"), QString(), 0, 0, QApplication::activeWindow());
    busy->setWindowTitle(QStringLiteral("连接数据库"));
    busy->setWindowModality(Qt::ApplicationModal);
    busy->setCancelButton(nullptr);
    busy->setMinimumDuration(500);
    worker->start();
    // Events are served until the attach ends, but no input (no second
    // command starts meanwhile) and no deferred deletion (held above); the
    // call's result is needed, so its end is waited for in any case.
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    worker->wait();
    delete busy.data();
}
