/*
 * Turns values into display text according to a pattern. A number pattern has up to three
 * ';'-separated sections, for positive, negative and zero values. parseSection splits each section
 * into a literal prefix and suffix, placeholder counts and a grouping flag, and applySection
 * applies it to the rounded magnitude. Date and time patterns are translated run by run into Qt's
 * format syntax and passed to QDateTime::toString. Null values give empty text, and an empty
 * pattern falls back to the value's own text.
 */
#include "platform/db/DisplayFormat.h"

#include <QtCore/QStringList>

namespace db {

namespace {

// One ";" section of a number format, split into its parts.
struct NumberSection
{
    QString prefix;
    QString suffix;
    int intZeros = 0;     // "0" placeholders before the point
    bool grouping = false;
    int fracPlaces = 0;   // "0" and "#" after the point
    // Example: "0.0##" gives fracPlaces 3 and fracRequired 1, so trailing zeros beyond the first
    // place are cut.
    int fracRequired = 0; // up to the last "0" after the point
};

QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        // A quote opens a span in which ';' does not split; the quote marks stay in the section so
        // that parseSection can drop them.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

NumberSection parseSection(const QString &s)
{
    // Example: "$#,##0.00 USD" gives prefix "$", grouping, intZeros 1, fracPlaces 2, fracRequired
    // 2 and suffix " USD".
    NumberSection out;
    bool seenDigit = false;
    bool afterPoint = false;
    QChar quote;
    QString pendingLiteral;
    for (const QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                pendingLiteral += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#';
        // A ',' after the point is not a grouping mark; it falls through and is treated as literal
        // text.
        if (placeholder || c == u'.' || (c == u',' && !afterPoint)) {
            if (!seenDigit)
                out.prefix += pendingLiteral;
            // Literal text between placeholders is dropped.
            pendingLiteral.clear();
            seenDigit = true;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                out.grouping = true;
            } else if (afterPoint) {
                ++out.fracPlaces;
                if (c == u'0')
                    out.fracRequired = out.fracPlaces;
            } else if (c == u'0') {
                ++out.intZeros;
            }
            continue;
        }
        pendingLiteral += c;
    }
    // A section with no placeholder becomes all prefix, so the value itself shows nowhere; a zero
    // section "'-'" shows just "-".
    if (seenDigit)
        out.suffix = pendingLiteral;
    else
        out.prefix = pendingLiteral;
    return out;
}

QString applySection(const NumberSection &sec, const Decimal &magnitude)
{
    const Decimal r = magnitude.rounded(sec.fracPlaces);
    QString text = r.toString(sec.fracPlaces);
    QString intPart = text.section(u'.', 0, 0);
    QString frac = sec.fracPlaces > 0 ? text.section(u'.', 1, 1) : QString();
    while (frac.size() > sec.fracRequired && frac.endsWith(u'0'))
        frac.chop(1);
    // A zero integer part is removed and rebuilt only by '0' placeholders: 0.5 under "#.##" gives
    // ".5", and under "0.##" gives "0.5".
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < sec.intZeros)
        intPart.prepend(u'0');
    if (sec.grouping) {
        // Commas go in from the right every three digits, so "1234567" becomes "1,234,567".
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    }
    QString out = sec.prefix + intPart;
    if (!frac.isEmpty())
        out += u'.' + frac;
    return out + sec.suffix;
}

QString qtDateFormat(const QString &pattern)
{
    QString out;
    bool afterHour = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the pattern.
            const qsizetype stop = end < 0 ? n : end;
            out += u'\'' + pattern.mid(i + 1, stop - i - 1) + u'\'';
            i = stop + 1;
            continue;
        }
        qsizetype run = 1;
        // Runs compare letters case-insensitively, so "YYYY" and "yyyy" form one run.
        while (i + run < n && pattern[i + run].toLower() == c.toLower())
            ++run;
        const QChar l = c.toLower();
        if (l == u'y') {
            out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        } else if (l == u'm') {
            // An 'm' run right after an hour means minutes, and otherwise means month, so "hh:mm"
            // keeps minutes while "dd/mm" becomes "dd/MM". The flag clears after each 'm' run, so
            // a later 'm' is a month again.
            out += QString(qMin<qsizetype>(run, 2), afterHour ? u'm' : u'M');
            afterHour = false;
        } else if (l == u'n') {
            // 'n' always means minutes.
            out += QString(qMin<qsizetype>(run, 2), u'm');
        } else if (l == u'd') {
            out += QString(qMin<qsizetype>(run, 4), u'd');
        } else if (l == u'h') {
            out += QString(qMin<qsizetype>(run, 2), u'h');
            afterHour = true;
        } else if (l == u's') {
            out += QString(qMin<qsizetype>(run, 2), u's');
        } else if (l == u'z') {
            out += QStringLiteral("zzz");
        } else if (c.isLetter()) {
            // Any other letters are quoted so that Qt prints them literally.
            out += u'\'' + pattern.mid(i, run) + u'\'';
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

} // namespace

QString DisplayFormat::formatNumber(const Decimal &value, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    // The zero and negative sections apply only when they are present and non-empty. The negative
    // section receives the magnitude, so its sign comes only from its own literals.
    if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return applySection(parseSection(sections[2]), value);
    if (value.isNegative() && sections.size() >= 2 && !sections[1].isEmpty())
        return applySection(parseSection(sections[1]), value.abs());
    const NumberSection sec = parseSection(sections[0]);
    const QString body = applySection(sec, value.abs());
    // A value that rounds to zero shows no sign.
    if (value.isNegative() && !value.abs().rounded(sec.fracPlaces).isZero())
        return u'-' + body;
    return body;
}

QString DisplayFormat::formatDateTime(const QDateTime &value, const QString &pattern)
{
    return value.toString(qtDateFormat(pattern));
}

QString DisplayFormat::format(const Value &value, const QString &pattern)
{
    if (value.isNull())
        return {};
    if (pattern.isEmpty())
        return value.toString();
    switch (value.type()) {
    case Value::Type::Int:
    case Value::Type::Decimal:
    case Value::Type::Double:
        return formatNumber(value.toDecimal(), pattern);
    case Value::Type::Date:
        return formatDateTime(value.toDate().startOfDay(), pattern);
    case Value::Type::Time:
        // A time is given a fixed date so that it can go through the same QDateTime formatting as
        // other values.
        return QDateTime(QDate(2000, 1, 1), value.toTime()).toString(qtDateFormat(pattern));
    case Value::Type::DateTime:
        return formatDateTime(value.toDateTime(), pattern);
    default:
        return value.toString();
    }
}

} // namespace db
