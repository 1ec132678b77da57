/*
 * Pick-list contents for the bill-number columns, and the example number built by joining the
 * prefix, the date part and the start number.
 */
#include "app/core/admin/BillNumberFormat.h"

#include <QLocale>

QStringList BillNumberFormat::modes()
{
    return {QStringLiteral("年月日"), QStringLiteral("年月"), QStringLiteral("年"),
            QStringLiteral("月年"),   QStringLiteral("月日年"), QStringLiteral("自定义")};
}

QStringList BillNumberFormat::separators()
{
    return {QStringLiteral("-"), QStringLiteral(".")};
}

QStringList BillNumberFormat::startNumbers()
{
    QStringList numbers;
    for (int zeros = 1; zeros <= 14; ++zeros)
        numbers << QString(zeros, QLatin1Char('0')) + QLatin1Char('1');
    return numbers;
}

QString BillNumberFormat::datePart(const QString &mode, const QDateTime &when)
{
    struct Form
    {
        const char16_t *mode;
        const char *format;
    };
    static const Form forms[] = {
        {u"年", "yy"}, {u"年月", "yyMM"}, {u"月年", "MMyy"}, {u"年月日", "yyMMdd"}, {u"月日年", "MMddyy"},
    };
    for (const Form &f : forms) {
        // The match is exact and case-sensitive. "自定义" is not in the table, so it falls through to
        // the locale form below.
        if (mode == QStringView(f.mode))
            return when.toString(QLatin1String(f.format));
    }
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

QString BillNumberFormat::example(const QString &head, const QString &mode, const QString &code,
                                  const QDateTime &when)
{
    return head + datePart(mode, when) + code;
}
