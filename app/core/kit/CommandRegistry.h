#pragma once

#include <QHash>
#include <QString>

#include <functional>

// Commands of the main menu that other parts of the program provide
// ("ShowSendSms", "ShowMuitSend", "ShowPeriodClose"), by name. A menu entry
// whose command is not registered stays disabled. Register in the command's
// own .cpp:
//
//     TARVO_REGISTER_COMMAND(ShowSendSms, [](int mode) { ... })
//
// The int is the menu entry's id (a mode or flag of the command).
class CommandRegistry
{
public:
    using Command = std::function<void(int id)>;

    static CommandRegistry &instance();

    bool add(const QString &name, Command command);
    void remove(const QString &name);
    [[nodiscard]] bool contains(const QString &name) const;
    // Runs the command; false when it is not registered.
    bool run(const QString &name, int id) const;

private:
    CommandRegistry() = default;
    QHash<QString, Command> m_commands; // by name in lower case
};

#define TARVO_REGISTER_COMMAND(Name, ...)                                                                             \
    namespace {                                                                                                       \
    [[maybe_unused]] const bool registeredCommand_##Name =                                                           \
        CommandRegistry::instance().add(QStringLiteral(#Name), __VA_ARGS__);                                         \
    }
