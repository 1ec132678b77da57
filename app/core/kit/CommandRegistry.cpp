/*
 * Holds one process-wide table of menu commands. Every add, remove, lookup and run folds the name
 * to lower case, so "ShowSendSms" and "showsendsms" are one entry.
 */
#include "app/core/kit/CommandRegistry.h"

CommandRegistry &CommandRegistry::instance()
{
    static CommandRegistry registry;
    return registry;
}

bool CommandRegistry::add(const QString &name, Command command)
{
    // insert replaces a command of the same name. The result is always true, which lets the
    // registration macro initialise a bool with this call.
    m_commands.insert(name.toLower(), std::move(command));
    return true;
}

void CommandRegistry::remove(const QString &name)
{
    m_commands.remove(name.toLower());
}

bool CommandRegistry::contains(const QString &name) const
{
    return m_commands.contains(name.toLower());
}

bool CommandRegistry::run(const QString &name, int id) const
{
    const auto it = m_commands.constFind(name.toLower());
    if (it == m_commands.cend())
        return false;
    it.value()(id);
    return true;
}
