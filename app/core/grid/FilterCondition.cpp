/*
 * Turns the condition dialog's conditions into text: their stored entry form, their lines in the
 * condition list, and one filter expression for the data set. comparisonNames and the Comparison
 * enum share one order, so a comparison number indexes the names directly.
 */
#include "app/core/grid/FilterCondition.h"

#include "platform/db/Decimal.h"
#include "platform/db/LikePattern.h"

namespace {

using db::FieldType;

// Types whose values go into the expression without quotes, when the value parses as a number.
bool unquotedType(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Double: return true;
    default: return false;
    }
}

// Doubles each single quote and wraps the value, so O'Neil becomes 'O''Neil'.
QString quoted(const QString &value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

QString literal(const FilterCondition &c)
{
    // A flag is 1 only for "是"; any other value, "否" or empty, gives 0.
    if (c.type == FieldType::Boolean)
        return c.value == QStringLiteral("是") ? QStringLiteral("1") : QStringLiteral("0");
    // A number field with a number value is written bare and trimmed (" 12.5 " gives 12.5); any
    // other value falls through to quoting.
    if (unquotedType(c.type) && db::Decimal::parse(c.value))
        return c.value.trimmed();
    return quoted(c.value);
}

// A LIKE pattern around the value as typed, whose "%" and "_" match
// themselves: they are escaped (and so is the escape character) where the
// value has them.
QString likeText(const QString &name, const QString &before, const QString &value, const QString &after)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    // Quotes are doubled before escaping, and ESCAPE is added only when the value holds a
    // wildcard, so plain values keep the plain LIKE form.
    const bool escape = v.contains(u'%') || v.contains(u'_');
    if (escape)
        v = db::LikePattern::escaped(v);
    return name + QStringLiteral(" LIKE '") + before + v + after + u'\'' + (escape ? QStringLiteral(" ESCAPE '\\'") : QString());
}

} // namespace

const QStringList &FilterCondition::comparisonNames()
{
    static const QStringList names = {
        QStringLiteral("等于"),     QStringLiteral("不等于"), QStringLiteral("大于"),       QStringLiteral("大于或等于"),
        QStringLiteral("小于"),     QStringLiteral("小于或等于"), QStringLiteral("始于"),   QStringLiteral("并非起始于"),
        QStringLiteral("止于"),     QStringLiteral("并非结束于"), QStringLiteral("包含"),   QStringLiteral("不包含")};
    return names;
}

QList<int> FilterCondition::comparisonsFor(db::FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Double:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp: return {Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual};
    case FieldType::Boolean: return {Equal, NotEqual};
    case FieldType::Blob: return {};
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::TextBlob:
    case FieldType::Unknown: break;
    }
    // Text and unknown types reach here and offer all twelve comparisons.
    QList<int> all;
    for (int i = Equal; i <= NotContains; ++i)
        all << i;
    return all;
}

QString FilterCondition::entryText() const
{
    return QString::number(connective) + u';' + QString::number(comparison) + u';' + value;
}

QString FilterCondition::listText(bool first) const
{
    QString line;
    if (!first)
        line = (connective == And ? QStringLiteral("并且") : QStringLiteral("或者")) + u' ';
    // An out-of-range comparison number gives an empty name through value().
    return line + displayLabel + u' ' + comparisonNames().value(comparison) + u' ' + value + QStringLiteral(" 。");
}

QString FilterCondition::filterText(const QList<FilterCondition> &conditions)
{
    QString text;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        // A copy, so the lookup substitution below leaves the caller's conditions as they were.
        FilterCondition c = conditions.at(i);
        if (i > 0)
            text += c.connective == And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        // A lookup field compares its key field with the key of the name chosen.
        if (c.lookup) {
            c.fieldName = c.keyFieldName;
            c.value = c.keyValue;
        }
        const QString &name = c.fieldName;
        switch (c.comparison) {
        case Equal: text += name + QStringLiteral(" = ") + literal(c); break;
        case NotEqual: text += name + QStringLiteral(" <> ") + literal(c); break;
        case Greater: text += name + QStringLiteral(" > ") + literal(c); break;
        case GreaterOrEqual: text += name + QStringLiteral(" >= ") + literal(c); break;
        case Less: text += name + QStringLiteral(" < ") + literal(c); break;
        case LessOrEqual: text += name + QStringLiteral(" <= ") + literal(c); break;
        case BeginsWith: text += likeText(name, {}, c.value, QStringLiteral("%")); break;
        // When this is the first condition, the final trim removes the leading blank of " NOT "; a
        // later condition just gets a double blank after its connective.
        case NotBeginsWith: text += QStringLiteral(" NOT ") + likeText(name, {}, c.value, QStringLiteral("%")); break;
        case EndsWith: text += likeText(name, QStringLiteral("%"), c.value, {}); break;
        case NotEndsWith: text += QStringLiteral(" NOT ") + likeText(name, QStringLiteral("%"), c.value, {}); break;
        case Contains: text += likeText(name, QStringLiteral("%"), c.value, QStringLiteral("%")); break;
        case NotContains: text += QStringLiteral(" NOT ") + likeText(name, QStringLiteral("%"), c.value, QStringLiteral("%")); break;
        }
    }
    // Example: NAME contains abc, then OR PRICE greater than 5, gives NAME LIKE '%abc%' OR PRICE >
    // 5.
    return text.trimmed();
}
