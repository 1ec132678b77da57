#pragma once

#include <QObject>

#include <functional>

#include "platform/win/WindowHandle.h"
#include "platform/win/WindowRegistration.h"

class QWidget;

namespace ui {

// Lets a top-level window whose own close asks about unsaved work take part
// in the end of the program, in whichever library it lives. When the main
// window asks every window (win::WM_QUERYENDPROGRAM) and hasUnsavedWork()
// holds, the window comes to the front and is closed through its own close,
// which asks what it asks: saved or discarded, it is gone; kept open (its
// question answered "取消", or a save that failed), the answer keeps the
// program running. A window without unsaved work is left as it is.
//
// Made as a child of the window, so that it lives exactly as long:
//
//     new ui::ProgramEndQuery(this, [this] { return bodyModified(); });
class ProgramEndQuery : public QObject, public win::MessageTarget
{
    Q_OBJECT

public:
    ProgramEndQuery(QWidget *window, std::function<bool()> hasUnsavedWork);

    qintptr windowMessage(quint32 msg, quintptr wParam, qintptr lParam) override;

private:
    QWidget *m_window;
    std::function<bool()> m_hasUnsavedWork;
    win::WindowRegistration m_handle{this, this};
};

} // namespace ui
