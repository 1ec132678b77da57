#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The comma text of a string list, the form "User.ini" keeps lists in
// ("AutoRecvTo"): items joined by ","; an item that is empty or holds a
// blank or another control character, a comma or a double quote is put in
// double quotes with inner double quotes doubled.
[[nodiscard]] QString WriteCommaText(const QStringList &items);

// Reads a comma text: items end at a comma or at a blank (any character up to
// 0x20) outside double quotes; blanks around a comma are skipped; "" inside
// quotes is one double quote.
[[nodiscard]] QStringList ReadCommaText(QStringView text);
