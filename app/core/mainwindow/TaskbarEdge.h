#pragma once

#include <QRect>

// The screen edge the desktop panel (the taskbar) sits on, as the arrival
// popup needs it: 0 left, 1 right, 2 top, 3 bottom.
enum TaskbarSide { TaskbarLeft = 0, TaskbarRight = 1, TaskbarTop = 2, TaskbarBottom = 3 };

// The panel is what the screen has that its available area lacks. Where
// strips lie on several edges, the first of right, left, top and bottom is
// taken. With no panel at all the edge is the bottom and the placement an
// empty strip just below the screen, so a popup still sits in the lower
// right corner. placement receives the panel's rectangle.
int TaskbarEdge(const QRect &screen, const QRect &available, QRect *placement);
// The same for the primary screen.
int TaskbarEdge(QRect *placement);
