#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/DialogService.h"

class QMenu;
class QWidget;

// Small shared routines of the windows: message boxes, the one-line password
// prompt, number formats, tree texts, required edits and focus.

// A modal message box through the dialog service; an empty caption shows the
// application's title. Returns the button pressed.
ui::DialogService::Button AppMessageBox(const QString &text, const QString &caption = {},
                                        ui::DialogService::Buttons buttons = ui::DialogService::OkOnly,
                                        ui::DialogService::Icon icon = ui::DialogService::Icon::None,
                                        ui::DialogService::Button defaultButton = ui::DialogService::NoButton);

// One line of hidden text ("*"); the edited text on OK, an empty text on
// Cancel.
QString PromptText(const QString &caption, const QString &prompt, const QString &initialText);

// The display format of a number with n decimals: "#." followed by n "#"
// ("#.##" for 2, "#." for 0 or less).
[[nodiscard]] QString DecimalFormat(int decimals);

// The trimmed text before the first "|" ("A01 | 五金" gives "A01"); empty when
// there is no "|". Tree nodes hold code|name.
[[nodiscard]] QString TextBeforeBar(const QString &text);

// Checks the edits in order: at the first whose text is empty (blanks count
// as text) it focuses the edit, shows label + "不能为空" and returns 0, so
// the caller abandons its save with the edit left open. 1 when all are
// filled, -1 when the lists differ in length (nothing is checked).
int CheckRequiredEdits(const QStringList &labels, const QList<QWidget *> &edits);

// Focuses the control when it can take the focus.
void TryFocus(QWidget *control);

// Opens the menu at the lower left corner of the control.
void PopupUnder(QMenu *menu, QWidget *control);
