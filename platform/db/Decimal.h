#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <compare>
#include <optional>

namespace db {

// An exact decimal number as Firebird stores NUMERIC and DECIMAL: a 64-bit
// integer and a count of decimal places (0 to 18). Money and quantities travel
// as Decimal from the database to the screen; no double is used on the way.
//
// Arithmetic is exact; the scale of a result follows fixed rules:
//   a + b, a - b   max(scale a, scale b)
//   a * b          scale a + scale b (at most 18), fewer when the product has
//                  more digits than 64 bits carry at that scale, never fewer
//                  than 0; rounded half away from zero from the exact product;
//                  multiplied() takes the places explicitly
//   a / b          max(scale a, scale b) + 6 places (at most 18), rounded half away
//                  from zero; divided() takes the places explicitly
// So a product is exact as far as a NUMERIC(18,s) column can hold it: two
// NUMERIC(18,6) factors of 100000 and 100 give 10000000, not an overflow of
// their 12-place product. A value stored into a column is rounded once to
// the column's places (rounded(), or multiplied() for a product, which
// never rounds twice). Every result that does not fit in 64 bits throws
// DbError (SQL code -802), and so does a division by zero. Nothing
// overflows silently.
class Decimal
{
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    // The integer n as a decimal of scale 0.
    constexpr Decimal(int n) : m_units(n) {}
    // A raw scaled value: units / 10^scale. Throws DbError when scale is outside 0..18.
    static Decimal fromUnits(qint64 units, int scale);
    static Decimal fromInteger(qint64 n) { return fromUnits(n, 0); }
    // The shortest decimal text that reads back as the same double, made exact;
    // for DOUBLE PRECISION columns and other floating sources only.
    static Decimal fromDouble(double d);
    // Text "-123.4500", "+7", ".5", "12." (blanks around are ignored). The scale
    // is the number of places written (at most 18).
    static std::optional<Decimal> parse(QStringView text);
    // As parse(), but throws DbError (SQL code -413) on text that is not a number.
    static Decimal fromString(QStringView text);

    [[nodiscard]] qint64 units() const { return m_units; }
    [[nodiscard]] int scale() const { return m_scale; }
    [[nodiscard]] bool isZero() const { return m_units == 0; }
    [[nodiscard]] bool isNegative() const { return m_units < 0; }
    [[nodiscard]] int sign() const { return (m_units > 0) - (m_units < 0); }

    // The same value with exactly `places` decimals, rounding half away from
    // zero when places are dropped; throws DbError when the result does not fit.
    [[nodiscard]] Decimal rounded(int places) const;
    // The value with `places` decimals truncated toward zero.
    [[nodiscard]] Decimal truncated(int places) const;
    // Trailing zero places removed (1.2500 -> 1.25, 3.00 -> 3).
    [[nodiscard]] Decimal normalized() const;
    [[nodiscard]] Decimal abs() const;
    [[nodiscard]] Decimal divided(const Decimal &divisor, int places) const;
    // The exact product rounded once (half away from zero) to `places`;
    // throws DbError when it does not fit at that scale.
    [[nodiscard]] Decimal multiplied(const Decimal &factor, int places) const;

    // Text with exactly `places` decimals ("-12.30"), rounding half away from
    // zero; -1 writes the decimal's own scale. No group separators.
    [[nodiscard]] QString toString(int places = -1) const;
    // For drawing and export only: the nearest double.
    [[nodiscard]] double toDouble() const;
    // The integer part, truncated toward zero.
    [[nodiscard]] qint64 toInteger() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    Decimal &operator-=(const Decimal &b) { return *this = *this - b; }
    Decimal &operator*=(const Decimal &b) { return *this = *this * b; }
    Decimal &operator/=(const Decimal &b) { return *this = *this / b; }

    // Compares values, not representations: 1.50 == 1.5.
    friend bool operator==(const Decimal &a, const Decimal &b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
    {
        return compare(a, b) <=> 0;
    }

private:
    constexpr Decimal(qint64 units, int scale, int) : m_units(units), m_scale(scale) {}
    static int compare(const Decimal &a, const Decimal &b);

    qint64 m_units = 0;
    int m_scale = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
