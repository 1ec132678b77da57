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
    runWithProgress(QStringLiteral("连接数据库"), QStringLiteral("正在连接数据库，请稍候……"),
                    [&call](const Report &) { call(); });
}

void AttachRunner::runWithProgress(const QString &caption, const QString &text,
                                  const std::function<void(const Report &report)> &work)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        work([](const QString &, int, int) {});
        return;
    }
    const DeferredDeletions held;
    // The box belongs to the active window, which may still go while the
    // work runs (closed by a call served meanwhile): it lives on the heap
    // and is deleted here only if it is still there.
    const QPointer<QProgressDialog> busy =
        new QProgressDialog(text, QString(), 0, 0, QApplication::activeWindow());
    busy->setWindowTitle(caption);
    busy->setWindowModality(Qt::ApplicationModal);
    busy->setCancelButton(nullptr);
    busy->setMinimumDuration(500);
    busy->setAutoClose(false);
    busy->setAutoReset(false);
    // The worker's reports reach the box on this thread, through an object
    // that outlives the worker.
    QObject relay;
    const Report report = [&relay, busy](const QString &now, int done, int total) {
        QMetaObject::invokeMethod(&relay, [busy, now, done, total] {
            if (!busy)
                return;
            busy->setLabelText(now);
            busy->setMaximum(total);
            busy->setValue(done);
        }, Qt::QueuedConnection);
    };
    std::unique_ptr<QThread> worker(QThread::create([&work, &report] { work(report); }));
    bool ended = false;
    QObject::connect(worker.get(), &QThread::finished, worker.get(), [&ended] { ended = true; }, Qt::QueuedConnection);
    worker->start();
    // Events are served until the work ends, but no input (no second
    // command starts meanwhile) and no deferred deletion (held above); the
    // work's result is needed, so its end is waited for in any case.
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    worker->wait();
    delete busy.data();
}
