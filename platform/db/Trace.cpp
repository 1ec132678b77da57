/*
 * Keeps the process-wide trace observer behind a mutex and mirrors whether one is set in s_on, so
 * a hook's check stays one atomic load while tracing is off.
 */
#include "platform/db/Trace.h"

#include <memory>
#include <mutex>

namespace db {

namespace {

std::mutex observerMutex;
std::shared_ptr<const Trace::Observer> currentObserver;

} // namespace

std::atomic<bool> Trace::s_on{false};

void Trace::setObserver(Observer observer)
{
    std::lock_guard lock(observerMutex);
    if (observer) {
        currentObserver = std::make_shared<const Observer>(std::move(observer));
        s_on.store(true);
    } else {
        currentObserver.reset();
        s_on.store(false);
    }
}

void Trace::deliver(const TraceEvent &event)
{
    // Copying the pointer under the lock and calling outside it lets setObserver replace the
    // observer mid-call without destroying the one running.
    std::shared_ptr<const Observer> observer;
    {
        std::lock_guard lock(observerMutex);
        observer = currentObserver;
    }
    if (observer)
        (*observer)(event);
}

} // namespace db
