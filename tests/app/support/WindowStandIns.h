#pragma once

#include <QList>
#include <QString>

#include "app/core/kit/WindowClassRegistry.h"

namespace apptest {

// Window classes replaced by stand-ins while the object lives; the classes
// registered before come back afterwards, for the tests that follow.
class WindowStandIns
{
public:
    WindowStandIns() = default;
    WindowStandIns(const WindowStandIns &) = delete;
    WindowStandIns &operator=(const WindowStandIns &) = delete;
    ~WindowStandIns() { restore(); }

    void replace(const QString &className, WindowClassRegistry::Factory standIn)
    {
        WindowClassRegistry &registry = WindowClassRegistry::instance();
        m_replaced.append({className, registry.factory(className)});
        registry.add(className, std::move(standIn));
    }
    // Takes the class out of the registry, as a window not built.
    void remove(const QString &className)
    {
        WindowClassRegistry &registry = WindowClassRegistry::instance();
        m_replaced.append({className, registry.factory(className)});
        registry.remove(className);
    }
    void restore()
    {
        WindowClassRegistry &registry = WindowClassRegistry::instance();
        while (!m_replaced.isEmpty()) {
            auto [name, factory] = m_replaced.takeLast();
            if (factory)
                registry.add(name, factory);
            else
                registry.remove(name);
        }
    }

private:
    QList<std::pair<QString, WindowClassRegistry::Factory>> m_replaced;
};

} // namespace apptest
