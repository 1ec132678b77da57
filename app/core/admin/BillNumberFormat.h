#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// How the bill numbers of a bill type are made: a prefix (HEAD), the date in
// the form the mode names, and the running number that starts at CODE. The
// options window shows an example number (DEMO) for each type.
struct BillNumberFormat
{
    // The modes of the pick list: "年月日", "年月", "年", "月年", "月日年",
    // "自定义".
    [[nodiscard]] static QStringList modes();
    // The separators of the pick list: "-", ".".
    [[nodiscard]] static QStringList separators();
    // The first numbers of the pick list: "01", "001", ... up to fourteen
    // zeros followed by "1".
    [[nodiscard]] static QStringList startNumbers();

    // The date part of a number made at `when`: "年" yy, "年月" yymm, "月年"
    // mmyy, "年月日" yymmdd, "月日年" mmddyy; any other mode gives the date
    // and time in the system's short form.
    [[nodiscard]] static QString datePart(const QString &mode, const QDateTime &when);
    // HEAD, the date part and CODE.
    [[nodiscard]] static QString example(const QString &head, const QString &mode, const QString &code,
                                         const QDateTime &when);
};
