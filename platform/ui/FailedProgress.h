#pragma once

#include <QString>

class QProgressBar;

namespace ui {

// Shows on a progress bar that a step of its run failed, so that it never
// reads as a plain success beside a refusal: the bar keeps its position, its
// text gains the note ("失败", "2个失败") and its chunk turns red. An empty
// note shows the bar plain again.
void showFailedSteps(QProgressBar *bar, const QString &note);

} // namespace ui
