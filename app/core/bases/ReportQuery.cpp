#include "app/core/bases/ReportQuery.h"

#include <QHash>

#include "platform/db/LikePattern.h"
#include "platform/db/NamedSql.h"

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
    case ReportDescriptor::Bind::Key:
        return typed;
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

// The statement with its clauses' "?" and the named parameters (":storeid")
// as the "?" the server binds, each with its value: a name binds its value
// wherever it occurs; a name no condition gives binds NULL.
ReportQuery withNamedParameters(const ReportQuery &q, const QHash<QString, db::Value> &params)
{
    const QString clausePrefix = QStringLiteral("Q__");
    int n = 0;
    const db::NamedSql named(replaceParameters(q.sql(), q.values(), [&](const db::Value &) {
        return QStringLiteral(":%1%2").arg(clausePrefix).arg(n++);
    }));
    QList<db::Value> values;
    for (const QString &name : named.names())
        values << (name.startsWith(clausePrefix) ? q.values().value(name.mid(clausePrefix.size()).toInt())
                                                 : params.value(name));
    return ReportQuery(named.positional(), values);
}

} // namespace

ReportQuery ReportQuery::build(const ReportDescriptor &record, const QList<Input> &inputs)
{
    ReportQuery q(text(record.head), {});
    QHash<QString, db::Value> params; // by upper-case name
    bool named = false;
    for (qsizetype i = 0; i < qsizetype(record.conditions.size()); ++i) {
        const ReportDescriptor::Condition &c = record.conditions[size_t(i)];
        Input in = inputs.value(i);
        if (c.control == ReportDescriptor::Control::List) {
            if (in.choice >= 0 && in.choice < qsizetype(c.choices.size()) && c.choices[size_t(in.choice)])
                q.append(text(c.choices[size_t(in.choice)]));
            continue;
        }
        if (c.control == ReportDescriptor::Control::Lookup && in.first.isNull() && c.emptyKey)
            in.first = db::Value(*c.emptyKey);
        if (c.param) {
            named = true;
            for (const auto &[name, value] : {std::pair{c.param, in.first}, std::pair{c.param2, in.second}})
                if (name)
                    params.insert(text(name).toUpper(), value.isNull() ? value : bound(value, c.clause.bind));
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
    return named ? withNamedParameters(q, params) : q;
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
