/*
 * Lets one top-level window answer the main window's end-of-program query by closing itself
 * through its own close, but only when it has unsaved work.
 */
#include "platform/ui/ProgramEndQuery.h"

#include <QWidget>

#include "platform/win/WindowMessages.h"

namespace ui {

ProgramEndQuery::ProgramEndQuery(QWidget *window, std::function<bool()> hasUnsavedWork)
    : QObject(window), m_window(window), m_hasUnsavedWork(std::move(hasUnsavedWork))
{
}

qintptr ProgramEndQuery::windowMessage(quint32 msg, quintptr, qintptr)
{
    if (msg != win::WM_QUERYENDPROGRAM || !m_hasUnsavedWork())
        return 0;
    // The operator sees which window asks.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    // Returns 1 when the window refuses to close, which keeps the program running. Returns 0 when
    // it closes, for any other message, and when there is no unsaved work.
    return m_window->close() ? 0 : 1;
}

} // namespace ui
