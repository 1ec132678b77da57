#include "platform/ui/ActionKeysFirst.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

// A text box of the window's own: a grid's cell editor and the grid keep
// their keys.
bool isTextBox(QWidget *w)
{
    if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w) && !qobject_cast<QTextEdit *>(w)
        && !qobject_cast<QPlainTextEdit *>(w)) {
        // A text box's viewport has the focus in the multi-line ones.
        w = w->parentWidget();
        if (!w || (!qobject_cast<QTextEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w)))
            return false;
    }
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return false;
    return true;
}

} // namespace

ActionKeysFirst::ActionKeysFirst(QWidget *window, const QList<QAction *> &actions) : QObject(window), m_window(window)
{
    for (QAction *a : actions)
        m_actions << a;
    qApp->installEventFilter(this);
}

ActionKeysFirst *ActionKeysFirst::install(QWidget *window, const QList<QAction *> &actions)
{
    return new ActionKeysFirst(window, actions);
}

bool ActionKeysFirst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *focus = qobject_cast<QWidget *>(watched);
    if (!focus || !isTextBox(focus) || !m_window->isAncestorOf(focus))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Insert is the same key.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QPointer<QAction> &a : std::as_const(m_actions)) {
        if (a && a->isEnabled() && a->isVisible() && a->shortcut() == pressed) {
            // Not overridden: the shortcut goes to the action.
            event->ignore();
            return true;
        }
    }
    return false;
}

} // namespace ui
