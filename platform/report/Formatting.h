#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace report {

// Number and date formats as report designers write them.
//
// Numbers follow the grids' rule (db::DisplayFormat), so a figure prints as
// its cell shows it: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal point, "," anywhere in the integer part groups
// thousands; other characters and quoted text ('元', "kg") are copied. Up to
// three sections separated by ";" format positive, negative (without its
// sign) and zero values. The value is rounded half away from zero on its
// exact decimal. A format of "#" digits alone shows 0 as empty text.
//   formatFloat("#,##0.00", 1234.5) -> "1,234.50"; formatFloat("#.##", 2.50) -> "2.5"
//   formatFloat("#.##", 0) -> ""; no format: the shortest exact form
[[nodiscard]] QString formatFloat(QStringView format, const db::Decimal &value);

// Dates: yyyy yy mm m dd d (month and day), hh h nn n ss s zzz (time; "mm" right
// after an hour means minutes), letters matched without case; quoted text and
// other characters are copied.
//   formatDateTime("yyyy-mm-dd hh:mm", dt) -> "2024-03-05 14:07"
[[nodiscard]] QString formatDateTime(QStringView format, const QDateTime &value);

// A value as a report shows it: null empty; numbers with the format, or
// without one as short as exact ("12.50" -> "12.5"); dates and times with the
// format, or as "yyyy-MM-dd" / "yyyy-MM-dd hh:mm:ss"; text unchanged.
[[nodiscard]] QString displayText(const db::Value &value, QStringView format = {});

// A number value as an exact decimal (doubles through their shortest text);
// nullopt for anything that is not a number.
[[nodiscard]] std::optional<db::Decimal> toDecimal(const db::Value &value);

} // namespace report
