#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The window classes of the program by name ("Tfrm_SaleCH"), so that menus,
// the start page and drill-downs open windows by the name their tables hold.
// Each window registers itself in its own .cpp:
//
//     TARVO_REGISTER_WINDOW(Tfrm_SaleCH)
//
// which needs a constructor Tfrm_SaleCH(QWidget *owner, int id). The id is
// what the opener passes: the bill to show for a document window (0 none),
// 1 customers or 2 suppliers for the trader list, the preset page for the
// browser; other windows ignore it. A modal dialog registers the same way and
// is shown by its caller.
class WindowClassRegistry
{
public:
    using Factory = std::function<QWidget *(QWidget *owner, int id)>;

    static WindowClassRegistry &instance();

    // Returns true so that it can initialise a static; a second registration
    // of a name replaces the first.
    bool add(const QString &className, Factory factory);
    void remove(const QString &className);
    // Names compare without case.
    [[nodiscard]] bool contains(const QString &className) const;
    [[nodiscard]] QStringList classNames() const;
    // The factory registered under the name; empty when none is.
    [[nodiscard]] Factory factory(const QString &className) const;
    // A new window of the class, or nullptr when the class is not registered.
    // Exceptions of the window's constructor pass on.
    [[nodiscard]] QWidget *create(const QString &className, QWidget *owner, int id) const;

private:
    WindowClassRegistry() = default;
    struct Entry
    {
        QString name;
        Factory factory;
    };
    QHash<QString, Entry> m_entries; // by name in lower case
};

#define TARVO_REGISTER_WINDOW(Class)                                                                                  \
    namespace {                                                                                                       \
    [[maybe_unused]] const bool registered_##Class = WindowClassRegistry::instance().add(                            \
        QStringLiteral(#Class), [](QWidget *owner, int id) -> QWidget * { return new Class(owner, id); });            \
    }
