/*
 * Builds one QAction per row of the menu table in a single pass and keeps three maps: key to
 * action, action to its row, and action to the action of the menu holding it. applyState and
 * refreshEnabled change visibility, captions and enabling through these maps. isAllowed combines
 * them by walking up the menu chain, so its answer follows the most recent call of each.
 */
#include "app/core/mainwindow/MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

MainMenu::MainMenu(QMenuBar *bar, QObject *parent) : QObject(parent)
{
    const std::span<const MenuRow> rows = mainMenuRows();
    // The menu that receives entries of each level: [0] unused, [1] the
    // current top menu, [2] the current submenu.
    QMenu *parents[3] = {nullptr, nullptr, nullptr};
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow &row = rows[i];
        const QString caption = QString::fromUtf16(row.caption);
        const QString key = row.key ? QString::fromUtf16(row.key) : caption;
        // A row becomes a menu when it is top-level or the next row is deeper. For example, 往来单位
        // (level 1) followed by 客户资料 (level 2) becomes a submenu that fills parents[2]. A row
        // therefore must never be more than one level deeper than the row above it, or it lands in
        // an earlier menu.
        const bool isMenu = row.level == 0 || (i + 1 < rows.size() && rows[i + 1].level > row.level);
        QAction *action = nullptr;
        if (isMenu) {
            QMenu *menu = row.level == 0 ? bar->addMenu(caption) : parents[row.level]->addMenu(caption);
            if (row.level < 2)
                parents[row.level + 1] = menu;
            action = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            action = parents[row.level]->addSeparator();
        } else {
            action = parents[row.level]->addAction(caption);
            if (row.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            // The row is captured by reference into the static table, which outlives every action.
            // The caption is read when the entry is chosen, so the handler sees any rename or
            // basicCaption change.
            connect(action, &QAction::triggered, this, [this, &row, action] { Q_EMIT triggered(row, action->text()); });
        }
        action->setVisible(!row.hidden);
        if (row.level > 0)
            m_parents.insert(action, parents[row.level]->menuAction());
        add(key, action, &row);
    }
}

void MainMenu::add(const QString &key, QAction *action, const MenuRow *row)
{
    m_rows.insert(action, row);
    // Unkeyed separators stay in m_rows so that Design can restore them, but no key reaches them.
    // A repeated key keeps the later action.
    if (key != QLatin1String("-"))
        m_byKey.insert(key, action);
}

QAction *MainMenu::action(const QString &key) const
{
    return m_byKey.value(key);
}

QMenu *MainMenu::menu(const QString &key) const
{
    QAction *a = action(key);
    return a ? a->menu() : nullptr;
}

const MenuRow *MainMenu::row(const QAction *action) const
{
    return m_rows.value(const_cast<QAction *>(action));
}

void MainMenu::applyState(MenuState state)
{
    if (state == MenuState::Design) {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            it.key()->setVisible(!it.value()->hidden);
        action(QStringLiteral("基本资料"))->setText(QStringLiteral("基本资料"));
        Q_EMIT allowedChanged();
        return;
    }
    const MenuStateRule &rule = menuStateRule(state);
    const auto show = [this](const char16_t *key, bool visible) {
        QAction *a = action(QString::fromUtf16(key));
        // Design-hidden entries are never shown by any state, and unknown keys are ignored.
        if (a && !m_rows.value(a)->hidden)
            a->setVisible(visible);
    };
    // Hides run before shows, so a key in both lists ends visible. Keys in neither list keep what
    // the previous state left.
    for (const char16_t *key : rule.hidden)
        show(key, false);
    for (const char16_t *key : rule.shown)
        show(key, true);
    if (rule.basicCaption)
        action(QStringLiteral("基本资料"))->setText(QString::fromUtf16(rule.basicCaption));
    Q_EMIT allowedChanged();
}

void MainMenu::rename(const QString &from, const QString &to)
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        auto *a = it.key();
        if (a->text() == from)
            a->setText(to);
    }
}

void MainMenu::refreshEnabled(const std::function<bool(const MenuRow &)> &canRun)
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (!it.value()->target)
            continue;
        const bool can = canRun(*it.value());
        it.key()->setEnabled(can);
        // Qt reports a hidden action as disabled, so canRun's answer for design-hidden rows is
        // kept apart for isAllowed.
        if (it.value()->hidden)
            m_hiddenAllowed.insert(it.key(), can);
    }
    Q_EMIT allowedChanged();
}

bool MainMenu::isAllowed(const QString &key) const
{
    const QAction *a = action(key);
    if (!a)
        return false;
    for (const QAction *menu = m_parents.value(a); menu; menu = m_parents.value(menu))
        if (!menu->isVisible())
            return false;
    const MenuRow *row = m_rows.value(const_cast<QAction *>(a));
    // An entry with nothing behind it (no window, no command) does nothing.
    if (!row->target && !a->menu())
        return false;
    if (row->hidden)
        return m_hiddenAllowed.value(a, true);
    return a->isVisible() && a->isEnabled();
}
