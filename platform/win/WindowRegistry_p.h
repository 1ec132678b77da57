#pragma once

// Internal to platform/win: the table of live windows behind window handles.

#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "platform/win/WindowHandle.h"

namespace win::detail {

class PendingSend;

class WindowRegistry
{
public:
    static WindowRegistry &instance();

    WindowHandle add(QObject *window, MessageTarget *target, const QString &className);
    void remove(WindowHandle handle);

    qintptr send(WindowHandle handle, quint32 msg, quintptr wParam, qintptr lParam);
    bool post(WindowHandle handle, quint32 msg, quintptr wParam, qintptr lParam);
    WindowHandle find(const QString &className) const;
    // The live windows that belong to the calling thread, oldest first.
    std::vector<WindowHandle> threadWindows() const;
    bool contains(WindowHandle handle) const;
    // How many senders on other threads wait for the window's answer: tests
    // wait for a send to be under way before they end the window.
    std::size_t waitingSenders(WindowHandle handle) const;

private:
    struct Entry
    {
        QPointer<QObject> window;
        MessageTarget *target = nullptr;
        QString className;
        bool closing = false; // its thread is shutting down: no more waiting senders
        std::vector<std::shared_ptr<PendingSend>> pending;
        QMetaObject::Connection destroyedConnection;
        QMetaObject::Connection shutdownConnection;
    };

    WindowRegistry() = default;
    void close(WindowHandle handle);
    qintptr deliver(WindowHandle handle, quint32 msg, quintptr wParam, qintptr lParam);
    void dropPending(WindowHandle handle, const std::shared_ptr<PendingSend> &pending);

    mutable QMutex m_mutex;
    std::map<WindowHandle, Entry> m_entries;
    std::atomic<WindowHandle> m_next{0x10000};
};

} // namespace win::detail
