/*
 * Marks or unmarks a progress bar. A note adds text after the percentage and turns the highlight
 * red; an empty note restores the default format and palette.
 */
#include "platform/ui/FailedProgress.h"

#include <QPalette>
#include <QProgressBar>

namespace ui {

void showFailedSteps(QProgressBar *bar, const QString &note)
{
    if (!bar)
        return;
    if (note.isEmpty()) {
        bar->setFormat(QStringLiteral("%p%"));
        bar->setPalette(QPalette());
        return;
    }
    bar->setFormat(QStringLiteral("%p% ") + note);
    QPalette red = bar->palette();
    red.setColor(QPalette::Highlight, QColor(0xC6, 0x28, 0x28));
    bar->setPalette(red);
}

} // namespace ui
