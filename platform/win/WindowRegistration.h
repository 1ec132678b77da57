#pragma once

#include <QString>

#include "platform/win/WindowHandle.h"

class QObject;

namespace win {

// Gives a window a handle for as long as the registration lives. Keep it as a
// member of the window, so that the handle goes dead before the window's own
// parts are destroyed:
//
//     class MainWindow : public QMainWindow, public win::MessageTarget {
//         win::WindowRegistration m_handle{this, this, QStringLiteral("Velmarrow")};
//     };
//
// A window that is about to wait for workers that may send it messages calls
// release() first: their pending sends then return 0 instead of waiting for a
// window that is itself waiting.
class WindowRegistration
{
public:
    WindowRegistration(QObject *window, MessageTarget *target, const QString &className = {});
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration &) = delete;
    WindowRegistration &operator=(const WindowRegistration &) = delete;

    [[nodiscard]] WindowHandle handle() const { return m_handle; }
    // Ends the registration early: the handle goes dead, waiting senders get 0.
    void release();

private:
    WindowHandle m_handle = 0;
};

} // namespace win
