/*
 * Finds the desktop panel as the strip the screen has beyond its available area and returns that
 * strip's edge. The one-argument form feeds it the primary screen's geometry.
 */
#include "app/core/mainwindow/TaskbarEdge.h"

#include <QGuiApplication>
#include <QScreen>

int TaskbarEdge(const QRect &screen, const QRect &available, QRect *placement)
{
    QRect panel;
    int side = TaskbarBottom;
    if (available.right() < screen.right()) {
        // Example: a screen 1920 wide whose available right edge is 1859 gives a panel of columns
        // 1860 to 1919, full height, on the right.
        panel = QRect(QPoint(available.right() + 1, screen.top()), screen.bottomRight());
        side = TaskbarRight;
    } else if (available.left() > screen.left()) {
        panel = QRect(screen.topLeft(), QPoint(available.left() - 1, screen.bottom()));
        side = TaskbarLeft;
    } else if (available.top() > screen.top()) {
        panel = QRect(screen.topLeft(), QPoint(screen.right(), available.top() - 1));
        side = TaskbarTop;
    } else if (available.bottom() < screen.bottom()) {
        panel = QRect(QPoint(screen.left(), available.bottom() + 1), screen.bottomRight());
    } else {
        // Height 0 at bottom + 1 is an empty rectangle whose top is the first row below the
        // screen.
        panel = QRect(screen.left(), screen.bottom() + 1, screen.width(), 0);
    }
    if (placement)
        *placement = panel;
    return side;
}

int TaskbarEdge(QRect *placement)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // No screen at all: a panel-less 800 x 600 desktop.
        const QRect desktop(0, 0, 800, 600);
        return TaskbarEdge(desktop, desktop, placement);
    }
    return TaskbarEdge(screen->geometry(), screen->availableGeometry(), placement);
}
