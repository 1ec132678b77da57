#pragma once

#include <QAction>
#include <QString>

#include "app/core/printing/TPreviewForm.h"
#include "platform/report/RenderedReport.h"
#include "support/ModalDriver.h"

namespace apptest {

// The text of every page the preview that the action opens shows.
inline QString PreviewTextOf(QAction *action)
{
    QString text;
    testsupport::onModal<TPreviewForm>([&](TPreviewForm *form) {
        for (int i = 0; i < form->report().pageCount(); ++i)
            text += form->report().pageText(i);
        form->reject();
    });
    action->trigger();
    return text;
}

// The text of every page the window's "打印预览" shows (a list, report or
// bill window: anything with act_priew).
template<class Window>
QString PreviewText(Window &w)
{
    return PreviewTextOf(w.act_priew);
}

} // namespace apptest
