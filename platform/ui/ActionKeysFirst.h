#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace ui {

// Gives a window's actions their keys before its text boxes take them: a
// line edit would paste on Shift+Insert, where the window's "增加明细"
// answers that key. While an action is enabled, its shortcut runs it from
// any text box of the window; a disabled one leaves the key to the box. A
// grid and its cell editors keep the keys they claim. The filter belongs to
// the window.
class ActionKeysFirst : public QObject
{
    Q_OBJECT
public:
    static ActionKeysFirst *install(QWidget *window, const QList<QAction *> &actions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ActionKeysFirst(QWidget *window, const QList<QAction *> &actions);

    QWidget *m_window;
    QList<QPointer<QAction>> m_actions;
};

} // namespace ui
