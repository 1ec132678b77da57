/*
 * Process-wide table that maps class names, compared without case, to factories that build a
 * window for an owner and an id; OpenMDIChild creates its windows through it.
 */
#include "app/core/WindowClassRegistry.h"

#include <QList>

WindowClassRegistry &WindowClassRegistry::instance()
{
    static WindowClassRegistry registry;
    return registry;
}

const WindowClassRegistry::Entry *WindowClassRegistry::find(const QString &className) const
{
    for (const Entry &e : m_entries)
        if (e.name.compare(className, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool WindowClassRegistry::add(const QString &className, Factory factory)
{
    // Removing first makes add replace any entry of the same name, so names stay unique and the
    // newest factory wins; add always returns true.
    remove(className);
    m_entries.append({className, std::move(factory)});
    return true;
}

void WindowClassRegistry::remove(const QString &className)
{
    m_entries.removeIf([&](const Entry &e) { return e.name.compare(className, Qt::CaseInsensitive) == 0; });
}

bool WindowClassRegistry::contains(const QString &className) const
{
    return find(className) != nullptr;
}

QStringList WindowClassRegistry::classNames() const
{
    QStringList names;
    for (const Entry &e : m_entries)
        names << e.name;
    return names;
}

QWidget *WindowClassRegistry::create(const QString &className, QWidget *owner, int id) const
{
    const Entry *e = find(className);
    return e ? e->factory(owner, id) : nullptr;
}
