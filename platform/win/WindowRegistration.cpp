/*
 * Ties a registry entry to this object's lifetime: construction adds the window and keeps its
 * handle, and destruction or release() removes it.
 */
#include "platform/win/WindowRegistration.h"

#include "platform/win/WindowRegistry_p.h"

namespace win {

WindowRegistration::WindowRegistration(QObject *window, MessageTarget *target, const QString &className)
    : m_handle(detail::WindowRegistry::instance().add(window, target, className))
{
}

WindowRegistration::~WindowRegistration()
{
    release();
}

void WindowRegistration::release()
{
    if (m_handle)
        detail::WindowRegistry::instance().remove(m_handle);
}

} // namespace win
