/*
 * Converts a Value, a variant over null, bool, 64-bit integer, Decimal, double, text, bytes, date,
 * time and date-time stamp, into Qt types and into database field types. Each to...() method
 * switches on type(). It either returns the held value, or derives one through another conversion
 * (text and bytes go through toString() and then a parse), or throws a DbError through
 * conversionError. fromVariant and toVariant carry values across QVariant, and convertedTo picks a
 * to...() method by the target FieldType. compare and operator== order and match values across
 * numeric and temporal types, and a date-time becomes a QDateTime only in toDateTime().
 */
#include "platform/db/Value.h"

#include "platform/db/DbError.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>

namespace db {

namespace {

// Always throws; it is marked noreturn so the switches below that end in it need no return after
// their default case.
[[noreturn]] void conversionError(const QString &text, const char *target)
{
    throw DbError::make(-413, DbError::ConversionError,
                        QStringLiteral("conversion error from string \"%1\" to %2")
                            .arg(text, QLatin1String(target)));
}

// Rounds first (std::round goes half away from zero, so 2.5 gives 3), then checks the range.
// 9.2233720368547758e18 is 2^63 as a double, so r >= it rejects anything past the qint64 maximum,
// while -2^63 itself still passes; NaN and infinity fail isfinite.
qint64 doubleToInteger(double d)
{
    const double r = std::round(d);
    if (!std::isfinite(r) || r >= 9.2233720368547758e18 || r < -9.2233720368547758e18)
        throw DbError::make(-802, DbError::ArithmeticException,
                            QStringLiteral("arithmetic exception, numeric overflow"));
    return qint64(r);
}

const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("hh:mm:ss");
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QDateTime parseDateTime(const QString &s)
{
    const QString t = s.trimmed();
    // Only the first space or 'T' splits; anything after it, further spaces included, belongs to
    // the time part and must match a time format whole.
    const qsizetype blank = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    QDate d;
    // Formats are tried in order and the first valid date wins; text such as "yyyy/M/d" reads with
    // the second one, and a part matching none leaves d invalid, reported below.
    for (const char *f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        d = QDate::fromString(datePart, QLatin1String(f));
        if (d.isValid())
            break;
    }
    // With no time part the result is midnight; once a time part is present it must parse, so the
    // default is reset to an invalid time first.
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        time = QTime();
        for (const char *f : {"H:mm:ss.zzz", "H:mm:ss", "H:mm"}) {
            time = QTime::fromString(timePart, QLatin1String(f));
            if (time.isValid())
                break;
        }
    }
    // Either part failing makes the whole text fail as TIMESTAMP, even for callers that keep only
    // the date or only the time.
    if (!d.isValid() || !time.isValid())
        conversionError(s, "TIMESTAMP");
    return QDateTime(d, time);
}

} // namespace

Value Value::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toLongLong();
    // An unsigned value above the qint64 maximum would wrap in toLongLong(), so it becomes an
    // exact Decimal read from its decimal text instead.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return Decimal::fromString(v.toString());
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return v.toByteArray();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QTime:
        return v.toTime();
    case QMetaType::QDateTime:
        return v.toDateTime();
    default:
        break;
    }
    // Any other type becomes a Decimal only when the QVariant holds exactly that type; everything
    // else falls back to its text, which QVariant leaves empty for types it cannot turn into a
    // string.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return v.toString();
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Null: return false;
    case Type::Bool: return *get<bool>();
    case Type::Int: return *get<qint64>() != 0;
    case Type::Decimal: return !get<Decimal>()->isZero();
    case Type::Double: return *get<double>() != 0;
    // Text reads "true" or "false" in any case and with blanks around it, and empty text is false.
    // Any other text is read as a number through toDecimal() and is true when non-zero, so " 0.00
    // " is false.
    case Type::Text: {
        const QString t = get<QString>()->trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.isEmpty() || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return !toDecimal().isZero();
    }
    // Bytes, dates, times and stamps are true when their text is non-empty.
    default: return !toString().isEmpty();
    }
}

int Value::toInt() const
{
    // Goes through toLongLong(), so its rounding and errors apply, then rejects what int cannot
    // hold; text "3000000000" reads as a qint64 but throws overflow here.
    const qint64 n = toLongLong();
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        throw DbError::make(-802, DbError::ArithmeticException,
                            QStringLiteral("arithmetic exception, numeric overflow: %1").arg(n));
    return int(n);
}

qint64 Value::toLongLong() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Bool: return *get<bool>() ? 1 : 0;
    case Type::Int: return *get<qint64>();
    // Rounded to zero places before taking the units, so the integer part is rounded rather than
    // truncated.
    case Type::Decimal: return get<Decimal>()->rounded(0).units();
    case Type::Double: return doubleToInteger(*get<double>());
    case Type::Text:
    case Type::Bytes: {
        // Text and bytes both go through the exact decimal parser, bytes first decoded as UTF-8,
        // so "12.5" reads as 13 rather than failing.
        const QString t = toString();
        const auto d = Decimal::parse(t);
        if (!d)
            conversionError(t, "BIGINT");
        return d->rounded(0).units();
    }
    // Dates and times are not numbers; they throw with their text.
    default: conversionError(toString(), "BIGINT");
    }
}

Decimal Value::toDecimal() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Bool: return *get<bool>() ? 1 : 0;
    case Type::Int: return Decimal::fromInteger(*get<qint64>());
    case Type::Decimal: return *get<Decimal>();
    case Type::Double: return Decimal::fromDouble(*get<double>());
    case Type::Text:
    case Type::Bytes: return Decimal::fromString(toString());
    default: conversionError(toString(), "DECIMAL");
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Bool: return *get<bool>() ? 1 : 0;
    case Type::Int: return double(*get<qint64>());
    case Type::Decimal: return get<Decimal>()->toDouble();
    case Type::Double: return *get<double>();
    case Type::Text:
    case Type::Bytes: {
        bool ok = false;
        const double d = toString().trimmed().toDouble(&ok);
        if (!ok)
            conversionError(toString(), "DOUBLE PRECISION");
        return d;
    }
    default: conversionError(toString(), "DOUBLE PRECISION");
    }
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null: return {};
    // Booleans print as 1 and 0, which toBool() and toLongLong() read back to the same value.
    case Type::Bool: return *get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Int: return QString::number(*get<qint64>());
    case Type::Decimal: return get<Decimal>()->toString();
    // The shortest text that reads back to the same double, so 0.1 prints as "0.1" rather than
    // with seventeen digits.
    case Type::Double: return QString::number(*get<double>(), 'g', QLocale::FloatingPointShortest);
    case Type::Text: return *get<QString>();
    case Type::Bytes: return QString::fromUtf8(*get<QByteArray>());
    case Type::Date: return get<QDate>()->toString(DateFormat);
    case Type::Time: return get<QTime>()->toString(TimeFormat);
    case Type::DateTime: {
        const Stamp &s = *get<Stamp>();
        // A stamp with an invalid part is formatted through the QDateTime built from it, instead
        // of being joined part by part.
        if (!s.date.isValid() || !s.time.isValid())
            return toDateTime().toString(DateTimeFormat);
        return s.date.toString(DateFormat) + u' ' + s.time.toString(TimeFormat);
    }
    }
    return {};
}

QByteArray Value::toByteArray() const
{
    // Bytes come back unchanged; every other type is its toString() text in UTF-8.
    if (const QByteArray *b = get<QByteArray>())
        return *b;
    return toString().toUtf8();
}

QDate Value::toDate() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Date: return *get<QDate>();
    case Type::DateTime: return get<Stamp>()->date;
    case Type::Text:
    // Text is read as a timestamp whose time part is optional, so a plain date reads, and
    // unreadable text throws with TIMESTAMP as the target.
    case Type::Bytes: return parseDateTime(toString()).date();
    default: conversionError(toString(), "DATE");
    }
}

QTime Value::toTime() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Time: return *get<QTime>();
    case Type::DateTime: return get<Stamp>()->time;
    case Type::Text:
    case Type::Bytes: {
        const QString t = toString().trimmed();
        // Bare times with two-digit hours are tried first, the plain hh:mm:ss form before the
        // others.
        for (const QString &f : {TimeFormat, QStringLiteral("hh:mm:ss.zzz"), QStringLiteral("hh:mm")}) {
            const QTime time = QTime::fromString(t, f);
            if (time.isValid())
                return time;
        }
        // If no bare time matches, the text is read as a date with an optional time, so a text
        // holding only a date gives midnight.
        return parseDateTime(t).time();
    }
    default: conversionError(toString(), "TIME");
    }
}

QDateTime Value::toDateTime() const
{
    switch (type()) {
    case Type::Null: return {};
    // A date becomes the start of its day in local time.
    case Type::Date: return get<QDate>()->startOfDay();
    // A stamp's two parts are joined into a local QDateTime only here.
    case Type::DateTime: return QDateTime(get<Stamp>()->date, get<Stamp>()->time);
    case Type::Text:
    case Type::Bytes: return parseDateTime(toString());
    default: conversionError(toString(), "TIMESTAMP");
    }
}

QVariant Value::toVariant() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Bool: return *get<bool>();
    case Type::Int: return *get<qint64>();
    case Type::Decimal: return QVariant::fromValue(*get<Decimal>());
    case Type::Double: return *get<double>();
    case Type::Text: return *get<QString>();
    case Type::Bytes: return *get<QByteArray>();
    case Type::Date: return *get<QDate>();
    case Type::Time: return *get<QTime>();
    // A stamp leaves as a local QDateTime, which fromVariant takes back into a stamp.
    case Type::DateTime: return toDateTime();
    }
    return {};
}

Value Value::convertedTo(FieldType target, int scale) const
{
    if (isNull())
        return {};
    switch (target) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return toLongLong();
    // A negative scale keeps the decimal's own scale; with scale 2, 1.005 becomes 1.01 under the
    // half-away-from-zero rounding.
    case FieldType::Numeric: return scale < 0 ? toDecimal() : toDecimal().rounded(scale);
    case FieldType::Float:
    case FieldType::Double: return toDouble();
    case FieldType::Char:
    case FieldType::VarChar:
    // Bytes stay bytes for text columns; any other type becomes its text.
    case FieldType::TextBlob: return type() == Type::Bytes ? *this : Value(toString());
    case FieldType::Blob: return toByteArray();
    case FieldType::Date: return toDate();
    case FieldType::Time: return toTime();
    // An existing stamp is kept as it is rather than rebuilt through QDateTime.
    case FieldType::Timestamp: return type() == Type::DateTime ? *this : Value(toDateTime());
    case FieldType::Boolean: return toBool();
    case FieldType::Unknown: break;
    }
    // Reached only for Unknown, which leaves the value unconverted.
    return *this;
}

std::optional<int> Value::compare(const Value &x, const Value &y, bool caseInsensitive)
{
    if (x.isNull() || y.isNull())
        return std::nullopt;
    const auto number = [](const Value &v) {
        return v.type() == Type::Int || v.type() == Type::Decimal || v.type() == Type::Double
               || v.type() == Type::Bool;
    };
    // Bool counts as a number here, so true equals 1. Int, Decimal and Double are compared as
    // exact decimals, a Double going through Decimal first.
    if (number(x) && number(y)) {
        const Decimal a = x.toDecimal();
        const Decimal b = y.toDecimal();
        return (a > b) - (a < b);
    }
    const auto temporal = [](const Value &v) { return v.type() == Type::Date || v.type() == Type::DateTime; };
    if (temporal(x) && temporal(y)) {
        // As the database orders them: by date, then by time of day (a date
        // is its midnight).
        const auto parts = [](const Value &v) {
            return v.type() == Type::Date ? Stamp{*v.get<QDate>(), QTime(0, 0)} : *v.get<Stamp>();
        };
        const Stamp a = parts(x);
        const Stamp b = parts(y);
        if (a.date != b.date)
            return a.date < b.date ? -1 : 1;
        return (a.time > b.time) - (a.time < b.time);
    }
    // A Time against a date or stamp, or any mix with text or bytes, falls through to comparing
    // text.
    if (x.type() == Type::Time && y.type() == Type::Time) {
        const QTime a = *x.get<QTime>();
        const QTime b = *y.get<QTime>();
        return (a > b) - (a < b);
    }
    // The raw QString difference is folded to -1, 0 or 1.
    const int c = x.toString().compare(y.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return (c > 0) - (c < 0);
}

bool operator==(const Value &a, const Value &b)
{
    // Double is left out, so Int 1 and Double 1.0 are unequal here, although compare() orders them
    // as equal.
    const auto numeric = [](Value::Type t) {
        return t == Value::Type::Int || t == Value::Type::Decimal || t == Value::Type::Bool;
    };
    if (a.type() != b.type()) {
        if (numeric(a.type()) && numeric(b.type()))
            return a.toDecimal() == b.toDecimal();
        return false;
    }
    // Same type: the variant compares the held values, through Decimal's own equality for decimals
    // and the member-wise comparison for stamps.
    return a.m_v == b.m_v;
}

} // namespace db
