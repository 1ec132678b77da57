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
        if (first && (second || !c.name2))
            q.append(text(cl.both), second ? QList<db::Value>{bound(in.first, cl.bind), bound(in.second, cl.bind)}
                                           : QList<db::Value>{bound(in.first, cl.bind)});
        else if (first)
            q.append(text(cl.first), {bound(in.first, cl.bind)});
        else if (second)
            q.append(text(cl.last), {bound(in.second, cl.bind)});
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
    QString out;
    out.reserve(m_sql.size() + 16 * m_values.size());
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : m_sql) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar(); // a doubled quote closes and opens again
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?' && next < m_values.size()) {
            out += literalOf(m_values[next++]);
        } else {
            out += c;
        }
    }
    return out;
}
