#pragma once

#include <QtGlobal>

namespace win {

// An opaque number naming a live window, as window handles do on Windows.
// 0 is no window. Handles cross the library boundary as plain integers and are
// never reused within a run, so a stale handle can only miss, never hit
// another window.
using WindowHandle = quintptr;

// Implemented by every window that receives window messages. The call runs on
// the thread that owns the window, never on the sender's thread.
class MessageTarget
{
public:
    virtual qintptr windowMessage(quint32 msg, quintptr wParam, qintptr lParam) = 0;

protected:
    ~MessageTarget() = default;
};

} // namespace win
