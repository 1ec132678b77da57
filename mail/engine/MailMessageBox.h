#pragma once

#include <QString>

namespace mail {

// Tells the operator something in an information box with an OK button,
// through the dialog service. On the GUI thread the box is modal and this
// returns when it is closed; from a worker thread (a receive worker reading a
// part) the box is queued to the GUI thread and the worker goes on at once,
// since only the GUI thread may show dialogs.
void ShowMailMessage(const QString &caption, const QString &text);

} // namespace mail
