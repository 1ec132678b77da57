/*
 * Works out which result fields a select's top-level ORDER BY sorts by. Scanned gives each
 * character its parenthesis depth, or -1 inside quotes and comments, so keyword search and comma
 * splitting see only the top level. SelectOrder finds the last top-level "order by" and ends the
 * terms at a following clause keyword. It parses the select list into items with itemOf, then maps
 * each term to a field by list position, by a matching item expression, or through columnOf.
 */
#include "platform/db/SelectOrder.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <vector>

namespace db {

namespace {

// The statement's characters with the level each stands on: the depth of
// parentheses, or -1 inside quotes and comments.
struct Scanned
{
    QString text;
    std::vector<int> level;

    explicit Scanned(const QString &sql) : text(sql), level(size_t(sql.size()), 0)
    {
        const qsizetype n = sql.size();
        int depth = 0;
        for (qsizetype i = 0; i < n;) {
            const QChar c = sql[i];
            qsizetype end = i;
            if (c == u'\'' || c == u'"') {
                end = i + 1;
                // Inside quotes the scan steps two characters over a doubled quote and stops at a
                // lone one. An unclosed quote marks the rest of the text -1.
                while (end < n && !(sql[end] == c && (end + 1 >= n || sql[end + 1] != c)))
                    end += sql[end] == c ? 2 : 1;
                end = qMin(end + 1, n);
            } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
                end = sql.indexOf(u'\n', i);
                end = end < 0 ? n : end;
            } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
                end = sql.indexOf(QLatin1String("*/"), i + 2);
                end = end < 0 ? n : end + 2;
            }
            if (end > i) {
                for (qsizetype j = i; j < end; ++j)
                    level[size_t(j)] = -1;
                i = end;
                continue;
            }
            // A ")" takes the depth outside it, and qMax keeps a stray one from pushing the depth
            // below 0. A "(" itself stays on the outer level, so in "f(a, b)" only "a, b" lies at
            // depth 1.
            if (c == u')')
                depth = qMax(0, depth - 1);
            level[size_t(i)] = depth;
            if (c == u'(')
                ++depth;
            ++i;
        }
    }

    [[nodiscard]] bool topLevel(qsizetype i) const { return level[size_t(i)] == 0; }

    // The positions of a keyword standing as a word at the top level.
    [[nodiscard]] QList<qsizetype> keyword(QLatin1String word, qsizetype from = 0, qsizetype to = -1) const
    {
        QList<qsizetype> found;
        const qsizetype end = to < 0 ? text.size() : to;
        for (qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive); at >= 0 && at + word.size() <= end;
             at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + word.size();
            // A match counts only with no word character on either side, so "order" inside
            // "BORDER" or "orders" is skipped. It also counts only at depth 0.
            const bool alone = (at == 0 || !isWordChar(text[at - 1])) && (after >= text.size() || !isWordChar(text[after]));
            if (alone && topLevel(at))
                found << at;
        }
        return found;
    }

    // The top-level parts of text[from, to) between commas, trimmed.
    [[nodiscard]] QStringList split(qsizetype from, qsizetype to) const
    {
        QStringList parts;
        qsizetype start = from;
        // The loop runs up to i == to so that the last part is emitted too. An empty range still
        // yields one empty part.
        for (qsizetype i = from; i <= to; ++i) {
            if (i == to || (text[i] == u',' && topLevel(i))) {
                parts << text.mid(start, i - start).simplified();
                start = i + 1;
            }
        }
        return parts;
    }

    static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }
};

// An identifier as the database names it: quoted as written, plain in upper case.
QString identifier(const QString &name)
{
    // A quoted name keeps its case with its doubled quotes undone. Any other name is folded to
    // upper case.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        return name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return name.toUpper();
}

const QString kName = QStringLiteral(R"((?:"(?:[^"]|"")+"|[A-Za-z_][\w$]*))");

// The column a plain expression names: a (qualified) column, or the one
// column inside a function call; empty for anything else.
QString columnOf(const QString &expression)
{
    // Both patterns accept a table qualifier and drop it. "u.code" and "upper(u.code)" both give
    // CODE, while "a + b" matches neither and gives an empty name.
    static const QRegularExpression column(QStringLiteral(R"(^(?:%1\s*\.\s*)?(%1)$)").arg(kName));
    static const QRegularExpression call(QStringLiteral(R"(^[A-Za-z_][\w$]*\s*\(\s*(?:%1\s*\.\s*)?(%1)\s*\)$)").arg(kName));
    for (const QRegularExpression *re : {&column, &call}) {
        const QRegularExpressionMatch m = re->match(expression);
        if (m.hasMatch())
            return identifier(m.captured(1));
    }
    return {};
}

// One item of the select list: its expression and the name of its result
// field (the alias, else the column it names).
struct Item
{
    QString expression;
    QString field;
};

Item itemOf(const QString &text)
{
    static const QRegularExpression aliased(
        QStringLiteral(R"(^(.*?[\w$"\)\]])\s+(?:AS\s+)?(%1)$)").arg(kName), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = aliased.match(text);
    if (m.hasMatch() && m.captured(2).compare(QLatin1String("as"), Qt::CaseInsensitive) != 0)
        return {m.captured(1).simplified(), identifier(m.captured(2))};
    return {text, columnOf(text)};
}

} // namespace

QList<OrderTerm> SelectOrder(const QString &select)
{
    const Scanned sql(select);
    const QList<qsizetype> orders = sql.keyword(QLatin1String("order"));
    qsizetype start = -1;
    // The last top-level "order" followed by "by" wins. The 5 is the length of "order". The "y" of
    // "by" must stand at depth 0, and start falls just past "by".
    for (auto it = orders.crbegin(); it != orders.crend() && start < 0; ++it) {
        static const QRegularExpression by(QStringLiteral(R"(^\s+by\b)"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = by.match(QStringView(select).mid(*it + 5));
        if (m.hasMatch() && sql.topLevel(*it + 5 + m.capturedEnd() - 1))
            start = *it + 5 + m.capturedEnd();
    }
    if (start < 0)
        return {};
    qsizetype end = select.size();
    // Terms end at the first top-level rows, for, with, offset or fetch after the start, whichever
    // comes first; without any of these they run to the end of the text.
    for (const char *stop : {"rows", "for", "with", "offset", "fetch"}) {
        const QList<qsizetype> at = sql.keyword(QLatin1String(stop), start);
        if (!at.isEmpty())
            end = qMin(end, at.first());
    }

    // The select list, for terms that name one of its items.
    QList<Item> items;
    const QList<qsizetype> selects = sql.keyword(QLatin1String("select"));
    if (!selects.isEmpty()) {
        const QList<qsizetype> froms = sql.keyword(QLatin1String("from"), selects.first());
        if (!froms.isEmpty()) {
            static const QRegularExpression head(
                QStringLiteral(R"(^\s*(?:(?:first|skip)\s+\d+\s*|distinct\s+|all\s+)*)"), QRegularExpression::CaseInsensitiveOption);
            // The 6 skips "select". head then skips FIRST n, SKIP n, DISTINCT and ALL, so "select
            // first 10 distinct a, b from t" gives the items a and b. The list ends at the first
            // top-level "from" after the first top-level "select".
            const qsizetype listStart = selects.first() + 6;
            const qsizetype skipped = head.match(QStringView(select).mid(listStart)).capturedLength();
            for (const QString &item : sql.split(listStart + skipped, froms.first()))
                items << itemOf(item);
        }
    }

    static const QRegularExpression tail(QStringLiteral(R"(\s+nulls\s+(?:first|last)$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression direction(QStringLiteral(R"(\s+(asc|ascending|desc|descending)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<OrderTerm> terms;
    for (QString term : sql.split(start, end)) {
        if (term.isEmpty())
            continue;
        // NULLS FIRST or NULLS LAST is removed before the direction is read, so "name desc nulls
        // last" still comes out descending.
        term.remove(tail);
        OrderTerm t;
        const QRegularExpressionMatch d = direction.match(term);
        if (d.hasMatch()) {
            t.descending = d.captured(1).startsWith(u'd', Qt::CaseInsensitive);
            term.chop(d.capturedLength());
        }
        bool positional = false;
        // A whole number is a 1-based position in the select list: with items a and b, "order by
        // 2" takes b's field. A position out of range leaves the field empty.
        const int position = term.toInt(&positional);
        if (positional) {
            if (position >= 1 && position <= items.size())
                t.field = items.at(position - 1).field;
        } else {
            t.field = columnOf(term);
            // A term that repeats an item's expression, compared without case, takes that item's
            // field. With "price * qty total" in the list, "order by price * qty" gives TOTAL.
            // Otherwise the column that columnOf found stays.
            for (const Item &item : std::as_const(items)) {
                if (item.expression.compare(term, Qt::CaseInsensitive) == 0 && !item.field.isEmpty()) {
                    t.field = item.field;
                    break;
                }
            }
        }
        terms << t;
    }
    return terms;
}

} // namespace db
