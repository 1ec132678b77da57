/*
 * Turns numbers and date-times into report text. formatFloat splits a format into its ';' sections
 * and picks one by the value's sign and whether it is zero. formatSection reads that section's
 * placeholder span to decide the integer and fraction digits, rounds the exact decimal, and
 * surrounds the number with the section's literal text. formatDateTime walks the format in runs of
 * one letter, writing each field, and remembers whether an hour run has just passed so that m
 * reads as minutes. toDecimal and displayText route a db::Value by its type to one of these
 * formatters, falling back to the value's own text.
 */
#include "platform/report/Formatting.h"

#include "platform/db/DbError.h"

#include <QtCore/QList>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The sections of a number format, split at ";" outside quotes.
QList<QStringView> splitSections(QStringView format)
{
    QList<QStringView> out;
    QChar quote;
    qsizetype start = 0;
    // A quote opens a span that only the same quote character closes, so a ';' inside '...' or
    // "..." stays in its section. The last section is appended after the loop even when empty, so
    // "0;" yields two sections, the second empty, which formatFloat treats as absent.
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out.append(format.mid(start, i - start));
            start = i + 1;
        }
    }
    out.append(format.mid(start));
    return out;
}

// All four characters mark the placeholder span, so ',' and '.' count as part of the number even
// when no digit placeholder stands beside them.
bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Copies literal text, dropping the quotes around quoted parts.
QString literal(QStringView text)
{
    // An unclosed quote takes the rest of the text as literal characters.
    QString out;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else {
            out.append(c);
        }
    }
    return out;
}

// Puts a comma before each digit whose count of digits from there to the end is a multiple of
// three: for "1234567" (n = 7) commas go before i = 1 and i = 4, giving "1,234,567". An empty
// string stays empty.
QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(u',');
        out.append(digits[i]);
    }
    return out;
}

// One section applied to a value that is not negative.
QString formatSection(QStringView section, const db::Decimal &value)
{
    // The placeholder span: from the first to the last placeholder outside quotes.
    qsizetype first = -1, last = -1;
    {
        QChar quote;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (isPlaceholder(c)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
    }
    if (first < 0) // no digits at all: the section is plain text
        return literal(section);

    const QStringView span = section.mid(first, last - first + 1);
    const qsizetype point = span.indexOf(u'.');
    const QStringView intPart = point < 0 ? span : span.left(point);
    const QStringView fracPart = point < 0 ? QStringView() : span.mid(point + 1);
    const bool grouping = intPart.contains(u',');
    int minInt = 0;
    // The minimum integer width counts the zeros from the first zero onward: "#,#00" gives 2, so 5
    // prints as "05".
    if (const qsizetype z = intPart.indexOf(u'0'); z >= 0)
        minInt = int(intPart.mid(z).count(u'0'));
    int maxFrac = 0, minFrac = 0;
    // maxFrac counts every fraction digit placeholder, while minFrac stops at the last '0':
    // "0.0#0#" gives maxFrac 4 and minFrac 3. A ',' in the fraction is ignored.
    for (qsizetype i = 0; i < fracPart.size(); ++i) {
        if (fracPart[i] == u'0' || fracPart[i] == u'#')
            ++maxFrac;
        if (fracPart[i] == u'0')
            minFrac = maxFrac;
    }
    // The cap keeps the requested scale within db::Decimal::MaxScale. minFrac is then lowered so
    // it never exceeds maxFrac.
    maxFrac = std::min(maxFrac, db::Decimal::MaxScale);
    minFrac = std::min(minFrac, maxFrac);

    // Rounding first and printing with maxFrac places gives a fixed count of fraction digits,
    // which the next loop trims down to minFrac. Traced with "#,##0.0#" and 1234.5: maxFrac 2 and
    // minFrac 1, the fraction "50" becomes "5", and the integer becomes "1,234", giving "1,234.5".
    const QString text = value.rounded(maxFrac).toString(maxFrac); // "1234.50"
    const qsizetype dot = text.indexOf(u'.');
    QString intDigits = dot < 0 ? text : text.left(dot);
    QString fracDigits = dot < 0 ? QString() : text.mid(dot + 1);
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    // With no '0' in the integer part a lone zero is dropped, so 0.5 under "#.##" prints ".5".
    // With minInt above 0, the padding below restores at least that many digits.
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear();
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (grouping)
        intDigits = groupThousands(intDigits);
    // "#.##" shows 0 as nothing, as the grids' cells do (db::DisplayFormat).
    QString number = intDigits;
    if (!fracDigits.isEmpty())
        number += u'.' + fracDigits;
    // Text before the first placeholder and after the last is copied without its quotes. Anything
    // between them that is not a placeholder is dropped, because the number replaces the whole
    // span.
    return literal(section.left(first)) + number + literal(section.mid(last + 1));
}

} // namespace

QString formatFloat(QStringView format, const db::Decimal &value)
{
    // An empty format skips the sections and prints the normalized decimal.
    if (format.isEmpty())
        return value.normalized().toString();
    const QList<QStringView> sections = splitSections(format);
    try {
        // The zero section is used only when a third section exists and is not empty; otherwise
        // zero goes through the positive section.
        if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
            return formatSection(sections[2], value);
        // A negative value reaches its section without its sign: a negative section decides its
        // whole look, while the positive section gets a '-' prefixed below.
        if (value.isNegative()) {
            if (sections.size() >= 2 && !sections[1].isEmpty())
                return formatSection(sections[1], value.abs());
            const QString s = formatSection(sections[0], value.abs());
            // A value that rounds to zero is shown without a sign.
            const bool nonZero = std::any_of(s.begin(), s.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
            return nonZero ? u'-' + s : s;
        }
        return formatSection(sections[0], value);
    } catch (const db::DbError &) {
        return value.toString();
    }
}

QString formatDateTime(QStringView format, const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // afterHour is set by an h run and cleared by every other field, but a separator run leaves it
    // as it is, so in "hh:mm" the m run still follows an hour.
    bool afterHour = false;
    auto run = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        // Counts the consecutive characters equal to c ignoring case, starting at i; the caller
        // passes the lowered character at i, so the count is at least 1.
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            // A quote copies everything up to its matching quote; an unclosed quote copies the
            // rest of the format.
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        const qsizetype n = run(i, lc);
        auto num = [&](int v, int width) { out += QString::number(v).rightJustified(width, u'0'); };
        // Three or more y print the four-digit year; one or two print the year modulo 100, padded
        // to two, so 2024 gives "24".
        if (lc == u'y') {
            if (n >= 3)
                num(d.year(), 4);
            else
                num(d.year() % 100, 2);
        } else if (lc == u'm' && afterHour && n <= 2) {
            num(t.minute(), n == 2 ? 2 : 1);
            afterHour = false;
        } else if (lc == u'm') {
            if (n >= 3)
                out += QLocale(QLocale::Chinese).monthName(d.month(), n >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            else
                num(d.month(), n == 2 ? 2 : 1);
        } else if (lc == u'd') {
            num(d.day(), n >= 2 ? 2 : 1);
        } else if (lc == u'h') {
            num(t.hour(), n >= 2 ? 2 : 1);
            afterHour = true;
            i += n;
            continue;
        } else if (lc == u'n') {
            num(t.minute(), n >= 2 ? 2 : 1);
        } else if (lc == u's') {
            num(t.second(), n >= 2 ? 2 : 1);
        } else if (lc == u'z') {
            num(t.msec(), n >= 3 ? 3 : 1);
        } else {
            // Any other run, such as '-', ':' or a space, is copied as it stands.
            out.append(format.mid(i, n));
            i += n;
            continue; // separators keep "hh:mm" reading as minutes
        }
        if (lc != u'h')
            afterHour = false;
        i += n;
    }
    return out;
}

std::optional<db::Decimal> toDecimal(const db::Value &value)
{
    // Int, Decimal, Double and Bool convert, a Bool to 1 or 0. A non-finite double, a double that
    // fromDouble rejects with a DbError, and every other type give nullopt.
    switch (value.type()) {
    case db::Value::Type::Int:
        return db::Decimal::fromInteger(value.toLongLong());
    case db::Value::Type::Decimal:
        return *value.get<db::Decimal>();
    case db::Value::Type::Double: {
        const double d = *value.get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
        try {
            return db::Decimal::fromDouble(d);
        } catch (const db::DbError &) {
            return std::nullopt;
        }
    }
    case db::Value::Type::Bool:
        return db::Decimal(value.toBool() ? 1 : 0);
    default:
        return std::nullopt;
    }
}

QString displayText(const db::Value &value, QStringView format)
{
    switch (value.type()) {
    case db::Value::Type::Null:
        return {};
    case db::Value::Type::Int:
    case db::Value::Type::Decimal:
    case db::Value::Type::Double:
        if (const auto d = toDecimal(value))
            return formatFloat(format, *d);
        // A number that toDecimal refuses, such as an infinite double, prints through
        // QString::number and ignores the format.
        return QString::number(value.toDouble());
    case db::Value::Type::Date:
        // A date is formatted as midnight of that day. A time alone is placed on 1 January 2000,
        // so any date fields in the format print that date.
        return format.isEmpty() ? value.toString() : formatDateTime(format, QDateTime(value.toDate(), QTime(0, 0)));
    case db::Value::Type::DateTime:
        return format.isEmpty() ? value.toString() : formatDateTime(format, value.toDateTime());
    case db::Value::Type::Time:
        return format.isEmpty() ? value.toString()
                                : formatDateTime(format, QDateTime(QDate(2000, 1, 1), value.toTime()));
    default:
        return value.toString();
    }
}

} // namespace report
