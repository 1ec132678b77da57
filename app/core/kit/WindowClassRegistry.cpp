/*
 * Keeps window factories in a hash keyed by the lower-cased class name, so lookups ignore case.
 * Each entry also keeps the name as registered, so classNames reports the original spelling.
 */
#include "app/core/kit/WindowClassRegistry.h"

WindowClassRegistry &WindowClassRegistry::instance()
{
    // Built on its first call, so registrations made from other files' static initialisers find it
    // ready whatever their order.
    static WindowClassRegistry registry;
    return registry;
}

bool WindowClassRegistry::add(const QString &className, Factory factory)
{
    m_entries.insert(className.toLower(), {className, std::move(factory)});
    return true;
}

void WindowClassRegistry::remove(const QString &className)
{
    m_entries.remove(className.toLower());
}

WindowClassRegistry::Factory WindowClassRegistry::factory(const QString &className) const
{
    const auto it = m_entries.constFind(className.toLower());
    // An unknown name yields an empty std::function, which callers must test before calling it.
    return it == m_entries.cend() ? Factory() : it->factory;
}

bool WindowClassRegistry::contains(const QString &className) const
{
    return m_entries.contains(className.toLower());
}

QStringList WindowClassRegistry::classNames() const
{
    QStringList names;
    // The names come in the hash's order, not in the order they were registered.
    for (const Entry &e : m_entries)
        names << e.name;
    return names;
}

QWidget *WindowClassRegistry::create(const QString &className, QWidget *owner, int id) const
{
    const auto it = m_entries.constFind(className.toLower());
    return it == m_entries.cend() ? nullptr : it->factory(owner, id);
}
