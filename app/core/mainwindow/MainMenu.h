#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

#include "app/core/mainwindow/MainMenuTable.h"

class QAction;
class QMenu;
class QMenuBar;

// Builds the main window's menus from the menu table and switches them
// between the menu states. Entries are reached by their key (the caption
// unless the table names one).
class MainMenu : public QObject
{
    Q_OBJECT
public:
    MainMenu(QMenuBar *bar, QObject *parent = nullptr);

    // The entry's action (for a top menu or a submenu: its menu's action);
    // nullptr for an unknown key.
    [[nodiscard]] QAction *action(const QString &key) const;
    [[nodiscard]] QMenu *menu(const QString &key) const;
    // The row an action was built from.
    [[nodiscard]] const MenuRow *row(const QAction *action) const;

    void applyState(MenuState state);
    // Gives every entry captioned from the caption to.
    void rename(const QString &from, const QString &to);
    // Enables each entry with a target when canRun says it can run now.
    void refreshEnabled(const std::function<bool(const MenuRow &)> &canRun);
    // Whether the entry may run in the present state: its menus show and it
    // is enabled. An entry hidden in the design (which other places run,
    // such as the start page) counts as enabled when canRun allowed it,
    // though Qt reports every hidden action as disabled. An entry without a
    // target never may.
    [[nodiscard]] bool isAllowed(const QString &key) const;

Q_SIGNALS:
    // The menu state or the entries' enabling changed.
    void allowedChanged();
    // An entry was chosen; caption is its caption now.
    void triggered(const MenuRow &row, const QString &caption);

private:
    void add(const QString &key, QAction *action, const MenuRow *row);

    QHash<QString, QAction *> m_byKey;
    QHash<QAction *, const MenuRow *> m_rows;
    QHash<const QAction *, QAction *> m_parents;  // an entry's menu (its action)
    QHash<const QAction *, bool> m_hiddenAllowed; // what canRun said of the design-hidden entries
};
