#include "app/core/zdadmin/ServiceJob.h"

#include <QEventLoop>
#include <QThread>

#include "app/core/kit/ServiceReport.h"

ServiceJob::ServiceJob(QObject *parent) : QObject(parent) {}

ServiceJob::~ServiceJob()
{
    if (m_thread)
        m_thread->wait();
}

bool ServiceJob::run(Work work)
{
    Q_ASSERT(!m_running);
    if (m_thread)
        m_thread->wait();
    m_error.reset();
    m_running = true;
    // The worker writes m_error before it posts its end; the end is read
    // here only after the thread has been joined.
    m_thread.reset(QThread::create([this, work = std::move(work)] {
        try {
            work([this](const QString &text) {
                if (const std::optional<QString> shown = ServiceReport::progressLine(text))
                    QMetaObject::invokeMethod(this, [this, t = *shown] { Q_EMIT line(t); }, Qt::QueuedConnection);
            });
        } catch (const db::DbError &e) {
            m_error = e;
        } catch (const std::exception &e) {
            m_error = db::DbError::make(0, 0, ServiceReport::unexpected(QStringLiteral("数据库服务"), e));
        }
        const bool ok = !m_error;
        QMetaObject::invokeMethod(this, [this, ok] { Q_EMIT finished(ok); }, Qt::QueuedConnection);
    }));
    QEventLoop loop;
    connect(this, &ServiceJob::finished, &loop, &QEventLoop::quit);
    m_thread->start();
    // Also left when the program ends all event loops; the worker is then
    // waited for, since its result is needed.
    loop.exec();
    m_thread->wait();
    m_running = false;
    return !m_error;
}
