#pragma once

#include "platform/win/WindowHandle.h"

class QString;

namespace win {

// Message numbers that the program and its libraries exchange.
inline constexpr quint32 WM_USER = 0x400;
// From the mail library to the host window, sent from its workers with the
// address of a mail notice record in wParam.
inline constexpr quint32 WM_MAILSENT = WM_USER + 1;
inline constexpr quint32 WM_MAILRECEIVED = WM_USER + 2;
// From the mail library to the host window, posted when a transfer run that
// sent it notices has ended, after the run's progress window has heard of
// the end: what the host could not file may be told now.
inline constexpr quint32 WM_MAILNOTICESDONE = WM_USER + 10;
// To the mail centre window: a compose request waits in shared memory.
inline constexpr quint32 WM_SHAREDCOMPOSE = WM_USER + 1;
// From the SMS gateway library to the window given at connect: messages wait.
inline constexpr quint32 WM_SMSARRIVED = WM_USER + 300;
// From a second start of the program to the running main window.
inline constexpr quint32 WM_ACTIVATERUNNING = 0x5478;
// From the main window to every window of the program (sendToThreadWindows)
// once the operator has agreed to end it: a window with unsaved work asks
// about it as its own close does. An answer other than 0 keeps the program
// running; a window that does not know the message answers 0.
inline constexpr quint32 WM_APP = 0x8000;
inline constexpr quint32 WM_QUERYENDPROGRAM = WM_APP + 1;

// Delivers a message and returns the window's answer. On the window's own
// thread the window is called directly; from any other thread the call runs on
// the window's thread while the caller waits. Returns 0 without calling
// anything when the handle names no live window, and also when the window dies
// or its thread shuts down while the caller waits, so a worker never hangs on
// a window that is going away.
qintptr sendMessage(WindowHandle window, quint32 msg, quintptr wParam = 0, qintptr lParam = 0);

// Queues a message for the window's thread and returns at once. False when the
// handle names no live window. A window that dies before the message is
// delivered never sees it.
bool postMessage(WindowHandle window, quint32 msg, quintptr wParam = 0, qintptr lParam = 0);

// The most recently registered live window of that class name (matched without
// case, as window classes are on Windows), or 0.
WindowHandle findWindow(const QString &className);

// Sends the message to every live window of the calling thread, oldest
// first, until one answers other than 0: that answer, or 0 when every window
// answered 0. A window made or ended meanwhile is not asked.
qintptr sendToThreadWindows(quint32 msg, quintptr wParam = 0, qintptr lParam = 0);

// Whether the handle names a live window.
bool isWindow(WindowHandle window);

} // namespace win
