#include "platform/win/WindowRegistry_p.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace win::detail {

// One send from another thread. The sender waits until the window has answered
// or the send is given up; a send whose handler has already started is never
// given up, since the sender's data (a notice record on its stack) must stay
// valid until the handler returns.
class PendingSend
{
public:
    // Called on the window's thread just before the handler; false when the
    // send was given up in the meantime.
    bool start()
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Waiting)
            return false;
        m_state = State::Running;
        return true;
    }
    void finish(qintptr result)
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::Finished)
            return;
        m_result = result;
        m_state = State::Finished;
        m_done.notify_all();
    }
    // Gives the send up unless its handler runs already.
    void cancel()
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Waiting)
            return;
        m_result = 0;
        m_state = State::Finished;
        m_done.notify_all();
    }
    qintptr wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_state == State::Finished; });
        return m_result;
    }

private:
    enum class State { Waiting, Running, Finished };
    std::mutex m_mutex;
    std::condition_variable m_done;
    State m_state = State::Waiting;
    qintptr m_result = 0;
};

namespace {

// Travels inside the queued call. When Qt drops the call without running it
// (the window died first, or the thread's queue was cleared at exit), the last
// copy is destroyed and the waiting sender is released with 0.
class SendTicket
{
public:
    explicit SendTicket(std::shared_ptr<PendingSend> pending) : m_pending(std::move(pending)) {}
    ~SendTicket() { m_pending->cancel(); }
    PendingSend &pending() { return *m_pending; }

private:
    std::shared_ptr<PendingSend> m_pending;
};

} // namespace

WindowRegistry &WindowRegistry::instance()
{
    // Never destroyed: windows may unregister during static destruction.
    static auto *registry = new WindowRegistry;
    return *registry;
}

WindowHandle WindowRegistry::add(QObject *window, MessageTarget *target, const QString &className)
{
    const WindowHandle handle = m_next.fetch_add(1);
    Entry entry;
    entry.window = window;
    entry.target = target;
    entry.className = className;
    // Safety net for a registration that outlives its window.
    entry.destroyedConnection = QObject::connect(window, &QObject::destroyed, [this, handle] { remove(handle); });
    // When the window's thread shuts down, nobody will answer waiting senders.
    QThread *thread = window->thread();
    if (QCoreApplication *app = QCoreApplication::instance(); app && thread == app->thread())
        entry.shutdownConnection = QObject::connect(app, &QCoreApplication::aboutToQuit,
                                                    [this, handle] { close(handle); });
    else if (thread)
        entry.shutdownConnection = QObject::connect(thread, &QThread::finished, thread,
                                                    [this, handle] { close(handle); }, Qt::DirectConnection);
    QMutexLocker lock(&m_mutex);
    m_entries.emplace(handle, std::move(entry));
    return handle;
}

void WindowRegistry::remove(WindowHandle handle)
{
    Entry entry;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_entries.find(handle);
        if (it == m_entries.end())
            return;
        entry = std::move(it->second);
        m_entries.erase(it);
    }
    QObject::disconnect(entry.destroyedConnection);
    QObject::disconnect(entry.shutdownConnection);
    for (const auto &pending : entry.pending)
        pending->cancel();
}

void WindowRegistry::close(WindowHandle handle)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(handle);
    if (it == m_entries.end())
        return;
    it->second.closing = true;
    for (const auto &pending : it->second.pending)
        pending->cancel();
}

qintptr WindowRegistry::send(WindowHandle handle, quint32 msg, quintptr wParam, qintptr lParam)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(handle);
    if (it == m_entries.end() || !it->second.window)
        return 0;
    Entry &entry = it->second;
    QObject *window = entry.window.data();
    if (window->thread() == QThread::currentThread()) {
        MessageTarget *target = entry.target;
        lock.unlock();
        return target->windowMessage(msg, wParam, lParam);
    }
    if (entry.closing || window->thread()->isFinished())
        return 0;

    auto pending = std::make_shared<PendingSend>();
    entry.pending.push_back(pending);
    auto ticket = std::make_shared<SendTicket>(pending);
    QMetaObject::invokeMethod(
        window,
        [this, handle, msg, wParam, lParam, ticket] {
            if (!ticket->pending().start())
                return;
            ticket->pending().finish(deliver(handle, msg, wParam, lParam));
        },
        Qt::QueuedConnection);
    ticket.reset();
    lock.unlock();

    const qintptr result = pending->wait();
    dropPending(handle, pending);
    return result;
}

bool WindowRegistry::post(WindowHandle handle, quint32 msg, quintptr wParam, qintptr lParam)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(handle);
    if (it == m_entries.end() || !it->second.window)
        return false;
    QMetaObject::invokeMethod(
        it->second.window.data(), [this, handle, msg, wParam, lParam] { deliver(handle, msg, wParam, lParam); },
        Qt::QueuedConnection);
    return true;
}

qintptr WindowRegistry::deliver(WindowHandle handle, quint32 msg, quintptr wParam, qintptr lParam)
{
    MessageTarget *target = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_entries.find(handle);
        if (it == m_entries.end() || !it->second.window)
            return 0;
        target = it->second.target;
    }
    // Runs on the window's thread, where the window cannot die under us.
    return target->windowMessage(msg, wParam, lParam);
}

void WindowRegistry::dropPending(WindowHandle handle, const std::shared_ptr<PendingSend> &pending)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(handle);
    if (it == m_entries.end())
        return;
    auto &list = it->second.pending;
    std::erase(list, pending);
}

std::size_t WindowRegistry::waitingSenders(WindowHandle handle) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.find(handle);
    return it == m_entries.end() ? 0 : it->second.pending.size();
}

WindowHandle WindowRegistry::find(const QString &className) const
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->second.window && !it->second.className.isEmpty()
            && it->second.className.compare(className, Qt::CaseInsensitive) == 0)
            return it->first;
    }
    return 0;
}

std::vector<WindowHandle> WindowRegistry::threadWindows() const
{
    QMutexLocker lock(&m_mutex);
    std::vector<WindowHandle> out;
    for (const auto &[handle, entry] : m_entries)
        if (entry.window && entry.window->thread() == QThread::currentThread())
            out.push_back(handle);
    return out;
}

bool WindowRegistry::contains(WindowHandle handle) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(handle);
    return it != m_entries.end() && it->second.window;
}

} // namespace win::detail
