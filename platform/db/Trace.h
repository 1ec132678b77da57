#pragma once

#include "platform/db/Value.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <atomic>
#include <functional>

namespace db {

// One event of the database layer, as the SQL monitor sees it.
struct TraceEvent
{
    enum class Kind { Connect, Disconnect, StartTransaction, Commit, Rollback, Prepare, Execute,
                      Fetch, Service, Error };
    Kind kind;
    // The statement text (Prepare, Execute, Fetch), the database (Connect,
    // Disconnect), the service action (Service) or the error text (Error).
    QString text;
    // The values bound to an Execute, in parameter order, as bound (raw: a
    // window that shows them decides what to hide).
    QList<Value> values;
    // Rows fetched (Fetch) or rows changed (Execute), -1 when not known.
    qint64 rows = -1;
};

// A process-wide observer of every statement prepared and run, every
// transaction and connection, service and error. Off by default; while no
// observer is set each hook costs one relaxed atomic load.
//
// Thread rules: the observer is called on the thread that did the work (a
// worker with its own connection calls it from that worker), so it must be
// thread-safe and quick; a window queues the events to its own thread. It must
// not call back into the database layer.
class Trace
{
public:
    using Observer = std::function<void(const TraceEvent &)>;

    // Sets the observer (an empty one switches tracing off).
    static void setObserver(Observer observer);
    [[nodiscard]] static bool isOn() { return s_on.load(std::memory_order_relaxed); }

    // Hooks of the layer; each checks isOn() before any work.
    static void emitEvent(TraceEvent::Kind kind, const QString &text, const QList<Value> &values = {},
                          qint64 rows = -1)
    {
        if (isOn())
            deliver(TraceEvent{kind, text, values, rows});
    }

private:
    static void deliver(const TraceEvent &event);
    static std::atomic<bool> s_on;
};

} // namespace db
