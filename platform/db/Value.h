#pragma once

#include "platform/db/Decimal.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>
#include <variant>

namespace db {

// What a column, a parameter or a field holds.
enum class FieldType {
    Unknown, SmallInt, Integer, BigInt, Numeric, Float, Double, Char, VarChar,
    Date, Time, Timestamp, TextBlob, Blob, Boolean
};

// One typed value crossing the database boundary: a parameter bound to a
// statement or a field read from a row. The type follows the column:
//   SMALLINT/INTEGER/BIGINT          Int
//   NUMERIC/DECIMAL (scale > 0)      Decimal (exact)
//   FLOAT/DOUBLE PRECISION           Double
//   CHAR/VARCHAR, text BLOB          Text
//   binary BLOB, CHAR OCTETS         Bytes (unchanged)
//   DATE/TIME/TIMESTAMP              Date/Time/DateTime
//   BOOLEAN                          Bool
// The to...() conversions follow the usual reading of a field: a null reads as
// 0, an empty text or an invalid date; text converts to numbers only when it is
// one (otherwise DbError, SQL code -413). Numbers never pass through double
// unless the value is a Double.
class Value
{
public:
    enum class Type { Null, Bool, Int, Decimal, Double, Text, Bytes, Date, Time, DateTime };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_v(b) {}
    Value(int n) : m_v(qint64(n)) {}
    Value(unsigned n) : m_v(qint64(n)) {}
    Value(long n) : m_v(qint64(n)) {}
    Value(long long n) : m_v(qint64(n)) {}
    Value(const Decimal &d) : m_v(d) {}
    Value(double d) : m_v(d) {}
    Value(const QString &s) : m_v(s) {}
    Value(const char *s) : m_v(QString::fromUtf8(s)) {}
    Value(const QByteArray &b) : m_v(b) {}
    Value(QDate d) : m_v(d) {}
    Value(QTime t) : m_v(t) {}
    // A date-time is kept as its date and time of day (a local QDateTime
    // gives its own); toDateTime() gives it back in local time.
    Value(const QDateTime &dt) : m_v(Stamp{dt.date(), dt.time()}) {}
    Value(QDate date, QTime time) : m_v(Stamp{date, time}) {}

    // A QVariant as a Value; an invalid or null QVariant gives Null.
    static Value fromVariant(const QVariant &v);

    [[nodiscard]] Type type() const { return Type(m_v.index()); }
    [[nodiscard]] bool isNull() const { return m_v.index() == 0; }

    [[nodiscard]] bool toBool() const;
    [[nodiscard]] int toInt() const;
    [[nodiscard]] qint64 toLongLong() const;
    [[nodiscard]] Decimal toDecimal() const;
    [[nodiscard]] double toDouble() const;
    // Decimals with their own scale, dates as "yyyy-MM-dd", times "hh:mm:ss",
    // date-times "yyyy-MM-dd hh:mm:ss", bytes as UTF-8.
    [[nodiscard]] QString toString() const;
    [[nodiscard]] QByteArray toByteArray() const;
    [[nodiscard]] QDate toDate() const;
    [[nodiscard]] QTime toTime() const;
    [[nodiscard]] QDateTime toDateTime() const;
    // Decimals travel as QVariant::fromValue(Decimal).
    [[nodiscard]] QVariant toVariant() const;

    // The value as a field of that type holds it (a Numeric rounded half away
    // from zero to `scale` places, unless scale is -1); Null stays Null. Text that does not read
    // as the type throws DbError (-413). Dates are read from "yyyy-MM-dd",
    // "yyyy/M/d", "yyyy.M.d" or "yyyyMMdd", with an optional "hh:mm[:ss]".
    [[nodiscard]] Value convertedTo(FieldType type, int scale = 0) const;

    // Orders two values: numbers as exact decimals, dates and times in time,
    // anything else as text. std::nullopt when either is Null.
    [[nodiscard]] static std::optional<int> compare(const Value &a, const Value &b,
                                                    bool caseInsensitive = false);

    // Same type and same value (1.5 and 1.50 are equal decimals); Int 1 and
    // Decimal 1.0 compare as numbers.
    friend bool operator==(const Value &a, const Value &b);

    template<typename T>
    [[nodiscard]] const T *get() const { return std::get_if<T>(&m_v); }

private:
    // A date-time as the database keeps it: a date and a time of day, no zone.
    // The local QDateTime is made only when asked for (toDateTime()), since
    // making one looks the time zone up each time.
    struct Stamp
    {
        QDate date;
        QTime time;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };

    std::variant<std::monostate, bool, qint64, Decimal, double, QString, QByteArray, QDate, QTime, Stamp> m_v;
};

} // namespace db
