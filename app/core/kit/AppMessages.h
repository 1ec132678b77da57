#pragma once

#include <QString>

#include "app/core/kit/NumberKind.h"
#include "platform/ui/DialogService.h"

class QWidget;

// The message boxes, the one-line password prompt and the number formats
// that every window of the program uses.

// The window a message box or file dialog belongs to: the active modal
// dialog, else the active window, else the main window.
[[nodiscard]] QWidget *DialogParent();

// A modal message box through the dialog service; an empty caption shows the
// application's title. Returns the button pressed.
ui::DialogService::Button AppMessageBox(const QString &text, const QString &caption = {},
                                        ui::DialogService::Buttons buttons = ui::DialogService::OkOnly,
                                        ui::DialogService::Icon icon = ui::DialogService::Icon::None,
                                        ui::DialogService::Button defaultButton = ui::DialogService::NoButton);

// One line of hidden text ("*"); the edited text on OK, an empty text on
// Cancel.
QString PromptText(const QString &caption, const QString &prompt, const QString &initialText);

// The display format of a number with up to n decimals and a leading zero:
// 0.25 shows "0.25", 12.5 "12.5", zero nothing.
[[nodiscard]] QString DecimalFormat(int decimals);
// The login record's decimals for that kind of number (0 for None).
[[nodiscard]] int LoginDecimals(NumberKind kind);
