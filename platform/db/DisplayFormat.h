#pragma once

#include "platform/db/Value.h"

#include <QtCore/QString>

namespace db {

// Display formats of fields, in the notation the program's windows use:
//
// Numbers: "0" a digit always shown, "#" a digit shown only when significant,
// "." the decimal point, "," anywhere in the integer part groups thousands,
// text in quotes or outside the digits is shown as it stands ("共##.##条").
// The value is rounded half away from zero to as many places as the format has
// after the point; trailing zeros that fall on "#" are dropped, and so is the
// point when no place remains: "#.##" shows 12.5 as "12.5", 0.5 as ".5" and 0
// as "", "0.00" shows 12.5 as "12.50". Up to three sections split by ";"
// format positive, negative and zero values.
//
// Dates and times: "yyyy", "yy", "mm"/"m" (month, or minutes right after an
// hour), "dd"/"d", "hh"/"h", "nn"/"n" (minutes), "ss"/"s", "zzz" and literal
// separators: "yyyy-mm-dd", "yyyy-mm-dd hh:nn".
//
// Without a format a value shows as Value::toString() does, so a NUMERIC
// column shows all its places ("12.50").
class DisplayFormat
{
public:
    [[nodiscard]] static QString format(const Value &value, const QString &pattern);
    [[nodiscard]] static QString formatNumber(const Decimal &value, const QString &pattern);
    [[nodiscard]] static QString formatDateTime(const QDateTime &value, const QString &pattern);
};

} // namespace db
