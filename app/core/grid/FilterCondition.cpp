#include "app/core/grid/FilterCondition.h"

#include "platform/db/Decimal.h"

namespace {

using db::FieldType;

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

QString quoted(const QString &value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

QString literal(const FilterCondition &c)
{
    if (c.type == FieldType::Boolean)
        return c.value == QStringLiteral("是") ? QStringLiteral("1") : QStringLiteral("0");
    if (unquotedType(c.type) && db::Decimal::parse(c.value))
        return c.value.trimmed();
    return quoted(c.value);
}

QString likeText(const QString &value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return v;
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

QList<int> FilterCondition::comparisonsFor(db::FieldType type, bool lookup)
{
    if (lookup)
        return {Equal, NotEqual};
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
    return line + displayLabel + u' ' + comparisonNames().value(comparison) + u' ' + value + QStringLiteral(" 。");
}

QString FilterCondition::filterText(const QList<FilterCondition> &conditions)
{
    QString text;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        const FilterCondition &c = conditions.at(i);
        if (i > 0)
            text += c.connective == And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        if (c.lookup) {
            FilterCondition key = c;
            key.value = c.keyValue;
            text += c.keyFieldName + (c.comparison == NotEqual ? QStringLiteral(" <> ") : QStringLiteral(" = "))
                    + literal(key);
            continue;
        }
        const QString &name = c.fieldName;
        switch (c.comparison) {
        case Equal: text += name + QStringLiteral(" = ") + literal(c); break;
        case NotEqual: text += name + QStringLiteral(" <> ") + literal(c); break;
        case Greater: text += name + QStringLiteral(" > ") + literal(c); break;
        case GreaterOrEqual: text += name + QStringLiteral(" >= ") + literal(c); break;
        case Less: text += name + QStringLiteral(" < ") + literal(c); break;
        case LessOrEqual: text += name + QStringLiteral(" <= ") + literal(c); break;
        case BeginsWith: text += name + QStringLiteral(" LIKE '") + likeText(c.value) + QStringLiteral("%'"); break;
        case NotBeginsWith: text += QStringLiteral(" NOT ") + name + QStringLiteral(" LIKE '") + likeText(c.value) + QStringLiteral("%'"); break;
        case EndsWith: text += name + QStringLiteral(" LIKE '%") + likeText(c.value) + u'\''; break;
        case NotEndsWith: text += QStringLiteral(" NOT ") + name + QStringLiteral(" LIKE '%") + likeText(c.value) + u'\''; break;
        case Contains: text += name + QStringLiteral(" LIKE '%") + likeText(c.value) + QStringLiteral("%'"); break;
        case NotContains: text += QStringLiteral(" NOT ") + name + QStringLiteral(" LIKE '%") + likeText(c.value) + QStringLiteral("%'"); break;
        }
    }
    return text.trimmed();
}
