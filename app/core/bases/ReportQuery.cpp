#include "app/core/bases/ReportQuery.h"

#include "platform/db/LikePattern.h"

namespace {

QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

db::Value bound(const db::Value &typed, ReportDescriptor::Bind bind)
{
    switch (bind) {
    case ReportDescriptor::Bind::Contains:
        return db::Value(db::LikePattern::pattern(typed.toString(), db::LikePattern::Match::Contains));
    case ReportDescriptor::Bind::Begins:
        return db::Value(db::LikePattern::pattern(typed.toString(), db::LikePattern::Match::StartsWith));
    case ReportDescriptor::Bind::Date:
        return typed.type() == db::Value::Type::Text ? typed.convertedTo(db::FieldType::Date) : typed;
    case ReportDescriptor::Bind::Text:
        break;
    }
    return typed.type() == db::Value::Type::Text ? typed : db::Value(typed.toString());
}

QString literalOf(const db::Value &v)
{
    switch (v.type()) {
    case db::Value::Type::Null:
        return QStringLiteral("NULL");
    case db::Value::Type::Bool:
    case db::Value::Type::Int:
    case db::Value::Type::Decimal:
    case db::Value::Type::Double:
        return v.toString();
    default:
        return u'\'' + v.toString().replace(u'\'', QLatin1String("''")) + u'\'';
    }
}

// A typed text's "?": the server would describe a bare one as the column it
// is compared with and refuse a longer text (a pattern around a whole name, a
// pasted name) though the find is sound; bound at this width it never is.
const QString kTextParameter = QStringLiteral("CAST(? AS VARCHAR(%1))").arg(db::LikePattern::MaxPatternLength);

// The text with each "?" outside quotes that has a value replaced by what
// `replace` makes of that value.
template<typename Replace>
QString replaceParameters(const QString &sql, const QList<db::Value> &values, Replace replace)
{
    QString out;
    out.reserve(sql.size() + 24 * values.size());
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar(); // a doubled quote closes and opens again
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?' && next < values.size()) {
            out += replace(values[next++]);
            continue;
        }
        out += c;
    }
    return out;
}

// The clause with the "?" of each text value given the text's width.
QString withTextWidths(const QString &clause, const QList<db::Value> &values)
{
    return replaceParameters(clause, values, [](const db::Value &v) {
        return v.type() == db::Value::Type::Text ? kTextParameter : QStringLiteral("?");
    });
}

} // namespace

ReportQuery ReportQuery::build(const ReportDescriptor &record, const QList<Input> &inputs)
{
    ReportQuery q(text(record.head), {});
    for (qsizetype i = 0; i < qsizetype(record.conditions.size()); ++i) {
        const ReportDescriptor::Condition &c = record.conditions[size_t(i)];
        const Input in = inputs.value(i);
        if (c.control == ReportDescriptor::Control::List) {
            if (in.choice >= 0 && in.choice < qsizetype(c.choices.size()) && c.choices[size_t(in.choice)])
                q.append(text(c.choices[size_t(in.choice)]));
            continue;
        }
        const bool first = !in.first.isNull();
        const bool second = c.name2 && !in.second.isNull();
        const ReportDescriptor::Clause &cl = c.clause;
        const char16_t *clause = nullptr;
        QList<db::Value> values;
        if (first && (second || !c.name2)) {
            clause = cl.both;
            values = second ? QList<db::Value>{bound(in.first, cl.bind), bound(in.second, cl.bind)}
                            : QList<db::Value>{bound(in.first, cl.bind)};
        } else if (first) {
            clause = cl.first;
            values = {bound(in.first, cl.bind)};
        } else if (second) {
            clause = cl.last;
            values = {bound(in.second, cl.bind)};
        }
        if (clause)
            q.append(withTextWidths(text(clause), values), values);
    }
    q.append(text(record.tail));
    return q;
}

void ReportQuery::append(const QString &text, const QList<db::Value> &values)
{
    m_sql += text;
    m_values += values;
}

QString ReportQuery::literal() const
{
    QString sql = m_sql;
    sql.replace(kTextParameter, QStringLiteral("?"));
    return replaceParameters(sql, m_values, literalOf);
}
