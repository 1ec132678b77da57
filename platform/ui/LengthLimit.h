#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// Limits a line to the characters its column holds, and says so when
// typed or pasted text is cut there: a tip under the line names the limit
// (lengthLimitNotice), so that a long paste never loses its tail unseen.
// Calling it again only changes the limit.
void setLengthLimit(QLineEdit *edit, int maxLength);

// Shows that tip under a control whose text was cut at the limit (a text
// box that cuts what goes beyond its column).
void tellLengthLimit(QWidget *control, int maxLength);

// The tip's text for a limit of n characters.
[[nodiscard]] QString lengthLimitNotice(int maxLength);

} // namespace ui
