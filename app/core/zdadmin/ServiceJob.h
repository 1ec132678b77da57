#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "platform/db/DbError.h"
#include "platform/db/Services.h"

class QThread;

// Runs one long database action (a backup or a restore through the service
// manager) on a worker thread, so that the window that waits for it keeps
// painting and answering. The service's output comes back through line(),
// queued to this object's thread, as the operator reads it
// (ServiceReport::progressLine; the engine's own lines go to the technical
// log); the worker never touches a widget.
class ServiceJob : public QObject
{
    Q_OBJECT
public:
    // The action; it passes its output lines to the progress callback.
    using Work = std::function<void(const db::Services::Progress &progress)>;

    explicit ServiceJob(QObject *parent = nullptr);
    // Waits for a running worker.
    ~ServiceJob() override;

    // Runs the work on a worker thread and an event loop here until it ends.
    // True on success; otherwise error() says why.
    bool run(Work work);
    [[nodiscard]] bool isRunning() const { return m_running; }
    // The failure of the last run; a failure that is no DbError is logged
    // and given as one that says so in Chinese.
    [[nodiscard]] const std::optional<db::DbError> &error() const { return m_error; }

Q_SIGNALS:
    void line(const QString &text);
    void finished(bool ok);

private:
    std::unique_ptr<QThread> m_thread;
    std::optional<db::DbError> m_error;
    bool m_running = false;
    Q_DISABLE_COPY_MOVE(ServiceJob)
};
