/*
 * Thin free functions over the process-wide window registry, which keeps the handles, class names
 * and cross-thread send machinery.
 */
#include "platform/win/WindowMessages.h"

#include "platform/win/WindowRegistry_p.h"

namespace win {

qintptr sendMessage(WindowHandle window, quint32 msg, quintptr wParam, qintptr lParam)
{
    return detail::WindowRegistry::instance().send(window, msg, wParam, lParam);
}

bool postMessage(WindowHandle window, quint32 msg, quintptr wParam, qintptr lParam)
{
    return detail::WindowRegistry::instance().post(window, msg, wParam, lParam);
}

WindowHandle findWindow(const QString &className)
{
    return detail::WindowRegistry::instance().find(className);
}

qintptr sendToThreadWindows(quint32 msg, quintptr wParam, qintptr lParam)
{
    detail::WindowRegistry &registry = detail::WindowRegistry::instance();
    // threadWindows() is a snapshot, so a window made or ended during the sends is not asked; each
    // send reaches a window of this thread and calls it directly.
    for (const WindowHandle window : registry.threadWindows())
        if (const qintptr answer = registry.send(window, msg, wParam, lParam))
            return answer;
    return 0;
}

bool isWindow(WindowHandle window)
{
    return detail::WindowRegistry::instance().contains(window);
}

} // namespace win
