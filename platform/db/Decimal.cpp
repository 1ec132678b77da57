/*
 * Implements exact decimal arithmetic on a 64-bit unit count plus a scale. Every intermediate
 * result is widened to 128 bits and checked with fits() before it is narrowed back. parseText
 * turns text into units and a scale, dropPlaces rounds half away from zero, and longDivide builds
 * a quotient digit by digit. Each overflow, bad scale or division by zero becomes a DbError
 * carrying the engine's codes for that kind of failure.
 */
#include "platform/db/Decimal.h"

#include "platform/db/DbError.h"

#include <QtCore/QLocale>

#include <cmath>
#include <limits>

namespace db {

namespace {

using Wide = __int128;
using UWide = unsigned __int128;

constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();

// Every n used in this file is at most 36, well inside the range of a signed 128-bit integer.
constexpr Wide pow10(int n)
{
    Wide r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

[[noreturn]] void overflow(const char *what)
{
    throw DbError::make(-802, DbError::ArithmeticException,
                        QStringLiteral("arithmetic exception, numeric overflow: %1").arg(QLatin1String(what)));
}

void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::MaxScale)
        throw DbError::make(-802, DbError::ArithmeticException,
                            QStringLiteral("decimal scale %1 is outside 0..18").arg(scale));
}

bool fits(Wide v) { return v >= Int64Min && v <= Int64Max; }

// v / 10^n, rounded half away from zero.
Wide dropPlaces(Wide v, int n)
{
    if (n <= 0)
        return v;
    const Wide d = pow10(n);
    Wide q = v / d;
    const Wide r = v % d;
    // Example: dropping 1 place from -125 gives q = -12 and r = -5; since |r|*2 = 10 is not below
    // d = 10, the result becomes -13.
    if ((r < 0 ? -r : r) * 2 >= d)
        q += v < 0 ? -1 : 1;
    return q;
}

// Text to units and scale; `exponent` admits "e-7" forms (used for doubles).
enum class ParseResult { Ok, NotANumber, TooLarge };

ParseResult parseText(QStringView text, bool exponent, qint64 &units, int &scale)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    Wide value = 0;
    int places = 0;
    int digits = 0;
    bool point = false;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            // Once the value passes 10^36, further digits are counted but not added, so the
            // 128-bit accumulator cannot overflow; the text is still rejected as TooLarge once the
            // scan is finished.
            if (value > pow10(36)) {
                tooLarge = true; // keep scanning: the text may still be malformed
                continue;
            }
            value = value * 10 + (c.unicode() - '0');
            if (point)
                ++places;
        } else {
            break;
        }
    }
    if (digits == 0)
        return ParseResult::NotANumber;
    int exp = 0;
    // This branch is taken only for doubles: everything after the 'e' must form one integer within
    // ±40, and it consumes the rest of the text.
    if (i < text.size() && exponent && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        exp = text.mid(i + 1).toInt(&ok);
        if (!ok || exp > 40 || exp < -40)
            return ParseResult::NotANumber;
        i = text.size();
    }
    if (i != text.size())
        return ParseResult::NotANumber;
    if (tooLarge)
        return ParseResult::TooLarge;
    // Example: "1.5e3" gives value 15, places 1 and exp 3, so places becomes -2 and the value is
    // scaled to 1500 at places 0; "1e-07" ends with places 7.
    places -= exp;
    if (places < 0) {
        // This ensures the scaled value stays at or below 10^37 before the multiplication.
        if (-places > 36 || value > pow10(37 + places))
            return ParseResult::TooLarge;
        value *= pow10(-places);
        places = 0;
    }
    // More than 18 written places are rounded away rather than refused, so a 19-place fraction
    // keeps 18 places with the last one rounded.
    if (places > Decimal::MaxScale) {
        value = dropPlaces(value, places - Decimal::MaxScale);
        places = Decimal::MaxScale;
    }
    if (negative)
        value = -value;
    // The sign is applied before the range test, so the most negative 64-bit value parses, while
    // its positive counterpart is TooLarge.
    if (!fits(value))
        return ParseResult::TooLarge;
    units = qint64(value);
    scale = places;
    return ParseResult::Ok;
}

// |a| * 10^shift / |b| with `places` extra digits by long division, rounded
// half away from zero. Returns false when the quotient does not fit.
bool longDivide(UWide num, int shift, UWide den, Wide &out)
{
    // limit is 2^63 rather than 2^63-1, so the magnitude of the most negative 64-bit value passes
    // here; the caller's fits() check, made after the sign is applied, rejects it when the result
    // is positive.
    const UWide limit = UWide(Int64Max) + 1;
    UWide q = num / den;
    UWide r = num % den;
    if (q > limit)
        return false;
    // Each step brings down one zero digit. For example, 1/3 with shift 6 starts at q = 0 with
    // remainder 1 and grows q to 333333, still with remainder 1; since 1*2 < 3, there is no
    // rounding up.
    for (int i = 0; i < shift; ++i) {
        r *= 10;
        q = q * 10 + r / den;
        r %= den;
        if (q > limit)
            return false;
    }
    if (r * 2 >= den)
        ++q;
    if (q > limit)
        return false;
    out = Wide(q);
    return true;
}

} // namespace

Decimal Decimal::fromUnits(qint64 units, int scale)
{
    checkScale(scale);
    return Decimal(units, scale, 0);
}

Decimal Decimal::fromDouble(double d)
{
    if (!std::isfinite(d))
        throw DbError::make(-413, DbError::ConversionError, QStringLiteral("not a finite number"));
    qint64 units = 0;
    int scale = 0;
    // The shortest round-trip text makes 0.1 become units 1 at scale 1, not the double's binary
    // expansion. Text that does not parse, such as an exponent beyond ±40, throws an overflow
    // error.
    const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (parseText(text, true, units, scale) != ParseResult::Ok)
        overflow("double out of range");
    return Decimal(units, scale, 0);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    qint64 units = 0;
    int scale = 0;
    if (parseText(text, false, units, scale) != ParseResult::Ok)
        return std::nullopt;
    return Decimal(units, scale, 0);
}

Decimal Decimal::fromString(QStringView text)
{
    qint64 units = 0;
    int scale = 0;
    switch (parseText(text, false, units, scale)) {
    case ParseResult::Ok:
        return Decimal(units, scale, 0);
    case ParseResult::TooLarge:
        // overflow() never returns, so this case does not fall through into NotANumber.
        overflow("number too large");
    case ParseResult::NotANumber:
        break;
    }
    throw DbError::make(-413, DbError::ConversionError,
                        QStringLiteral("conversion error from string \"%1\"").arg(text.toString()));
}

Decimal Decimal::rounded(int places) const
{
    checkScale(places);
    if (places >= m_scale) {
        // Moving to more places multiplies the units and can overflow, for example units near 2^63
        // at scale 0 moved to scale 2.
        const Wide v = Wide(m_units) * pow10(places - m_scale);
        if (!fits(v))
            overflow("rescale");
        return Decimal(qint64(v), places, 0);
    }
    return Decimal(qint64(dropPlaces(m_units, m_scale - places)), places, 0);
}

Decimal Decimal::truncated(int places) const
{
    checkScale(places);
    if (places >= m_scale)
        return rounded(places);
    // Integer division truncates toward zero, so -1.29 truncated to 1 place is -1.2.
    return Decimal(qint64(m_units / pow10(m_scale - places)), places, 0);
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    // A zero at any scale normalizes to scale 0.
    while (d.m_scale > 0 && d.m_units % 10 == 0) {
        d.m_units /= 10;
        --d.m_scale;
    }
    return d;
}

Decimal Decimal::abs() const
{
    return m_units < 0 ? -*this : *this;
}

Decimal Decimal::divided(const Decimal &divisor, int places) const
{
    checkScale(places);
    if (divisor.m_units == 0)
        throw DbError::make(-802, DbError::ArithmeticException,
                            QStringLiteral("arithmetic exception: division by zero"));
    // (a / 10^sa) / (b / 10^sb) * 10^places = a * 10^(sb + places - sa) / b
    int shift = divisor.m_scale + places - m_scale;
    // Magnitudes are taken in 128 bits so that the most negative 64-bit value negates exactly; the
    // sign is restored after dividing.
    UWide num = UWide(m_units < 0 ? -Wide(m_units) : Wide(m_units));
    UWide den = UWide(divisor.m_units < 0 ? -Wide(divisor.m_units) : Wide(divisor.m_units));
    // Example: dividing a at scale 8 by b at scale 0 to 2 places gives shift -6, so the factor
    // 10^6 goes into the denominator instead.
    if (shift < 0) {
        den *= UWide(pow10(-shift)); // at most 10^18 * 2^63: fits in 128 bits
        shift = 0;
    }
    Wide q = 0;
    if (!longDivide(num, shift, den, q))
        overflow("division");
    if ((m_units < 0) != (divisor.m_units < 0))
        q = -q;
    if (!fits(q))
        overflow("division");
    return Decimal(qint64(q), places, 0);
}

QString Decimal::toString(int places) const
{
    const Decimal d = places < 0 ? *this : rounded(places);
    // The same widening keeps the magnitude of the most negative value representable before the
    // cast to quint64.
    const UWide mag = UWide(d.m_units < 0 ? -Wide(d.m_units) : Wide(d.m_units));
    QString digits = QString::number(quint64(mag));
    if (d.m_scale > 0) {
        // Example: units 5 at scale 3 becomes "0005" and then "0.005".
        if (digits.size() <= d.m_scale)
            digits.prepend(QString(d.m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - d.m_scale, QLatin1Char('.'));
    }
    if (d.m_units < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

double Decimal::toDouble() const
{
    // Through text, so that 0.1 becomes the double nearest to 0.1.
    return toString().toDouble();
}

qint64 Decimal::toInteger() const
{
    // This truncates toward zero: units -259 at scale 2 give -2.
    return qint64(m_units / pow10(m_scale));
}

Decimal Decimal::operator-() const
{
    if (m_units == Int64Min)
        overflow("negation");
    return Decimal(-m_units, m_scale, 0);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const Wide v = Wide(a.m_units) * pow10(s - a.m_scale) + Wide(b.m_units) * pow10(s - b.m_scale);
    if (!fits(v))
        overflow("addition");
    return Decimal(qint64(v), s, 0);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const Wide v = Wide(a.m_units) * pow10(s - a.m_scale) - Wide(b.m_units) * pow10(s - b.m_scale);
    if (!fits(v))
        overflow("subtraction");
    return Decimal(qint64(v), s, 0);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    // The 128-bit product of two 64-bit units is exact; it keeps as many of
    // its places as 64 bits carry.
    const Wide exact = Wide(a.m_units) * Wide(b.m_units);
    // The loop tries the largest scale first and gives up one place at a time until the result
    // fits. For example, 1.5 times 2.25 gives 15*225 = 3375 at scale 3, which fits at once as
    // 3.375.
    for (int s = std::min(a.m_scale + b.m_scale, Decimal::MaxScale); s >= 0; --s) {
        const Wide v = dropPlaces(exact, a.m_scale + b.m_scale - s);
        if (fits(v))
            return Decimal(qint64(v), s, 0);
    }
    overflow("multiplication");
}

Decimal Decimal::multiplied(const Decimal &factor, int places) const
{
    checkScale(places);
    const Wide exact = Wide(m_units) * Wide(factor.m_units);
    const int scale = m_scale + factor.m_scale;
    Wide v = 0;
    if (places >= scale) {
        // Below 2^63 a factor of at most 10^18 keeps it within 128 bits.
        if (!fits(exact))
            overflow("multiplication");
        v = exact * pow10(places - scale);
    } else {
        // Dropping places rounds once from the exact 128-bit product, whatever its size, and the
        // range test comes afterwards.
        v = dropPlaces(exact, scale - places);
    }
    if (!fits(v))
        overflow("multiplication");
    return Decimal(qint64(v), places, 0);
}

Decimal operator/(const Decimal &a, const Decimal &b)
{
    // Six places beyond the operands', fewer when a large quotient cannot carry
    // them, never fewer than the operands' own.
    const int least = std::max(a.m_scale, b.m_scale);
    // Example: with scales 2 and 0, the loop tries 8 places down to 3, and then 2 without
    // catching. An overflow at one scale retries with fewer places, while a zero divisor rethrows
    // at once.
    for (int places = std::min(Decimal::MaxScale, least + 6); places > least; --places) {
        try {
            return a.divided(b, places);
        } catch (const DbError &) {
            if (b.isZero())
                throw;
        }
    }
    return a.divided(b, least);
}

int Decimal::compare(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    // Both sides are raised to the common scale in 128 bits, where 2^63 times 10^18 still fits;
    // 1.50 and 1.5 both become 150.
    const Wide x = Wide(a.m_units) * pow10(s - a.m_scale);
    const Wide y = Wide(b.m_units) * pow10(s - b.m_scale);
    return (x > y) - (x < y);
}

} // namespace db
