#pragma once

#include <QAction>
#include <QString>

#include "app/core/printing/TPreviewForm.h"
#include "platform/report/RenderedReport.h"
#include "support/ModalDriver.h"

namespace apptest {

// The text of every page the window's "打印预览" shows (a list, report or
// bill window: anything with act_priew).
template<class Window>
QString PreviewText(Window &w)
{
    QString text;
    testsupport::onModal<TPreviewForm>([&](TPreviewForm *form) {
        for (int i = 0; i < form->report().pageCount(); ++i)
            text += form->report().pageText(i);
        form->reject();
    });
    w.act_priew->trigger();
    return text;
}

} // namespace apptest
