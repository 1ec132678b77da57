/*
 * Parses report expressions by recursive descent into a tree of shared Nodes and evaluates that
 * tree against an ExpressionScope. Parse errors are thrown as std::runtime_error carrying the
 * character position, and parse() turns them into an error string and an empty result. Evaluation
 * errors are thrown as EvalError from any depth, and evaluate() passes them and db::DbError to
 * scope.warn, returning null. Names are resolved lazily through the scope, with the slot cached in
 * the node. Aggregates walk the scope's row range by moving its current row and then restoring it.
 */
#include "platform/report/Expression.h"

#include "platform/db/DbError.h"
#include "platform/report/Formatting.h"
#include "platform/report/ReportFunctions.h"

#include <QtCore/QList>

#include <stdexcept>

namespace report {

ExpressionScope::~ExpressionScope() = default;

namespace {

enum class Builtin { None, IIf, FormatFloat, FormatDateTime, Trim, Abs, Str, Sum, Count, Avg, Min, Max };

struct BuiltinInfo
{
    const char16_t *name;
    Builtin id;
    int minArgs, maxArgs;
};

// The names are upper case because they are matched against the upper-cased call name. The
// argument counts are checked at parse time, and COUNT takes either no argument or one.
constexpr BuiltinInfo kBuiltins[] = {
    {u"IIF", Builtin::IIf, 3, 3},       {u"FORMATFLOAT", Builtin::FormatFloat, 2, 2},
    {u"FORMATDATETIME", Builtin::FormatDateTime, 2, 2},
    {u"TRIM", Builtin::Trim, 1, 1},     {u"ABS", Builtin::Abs, 1, 1},
    {u"STR", Builtin::Str, 1, 1},       {u"SUM", Builtin::Sum, 1, 1},
    {u"COUNT", Builtin::Count, 0, 1},   {u"AVG", Builtin::Avg, 1, 1},
    {u"MIN", Builtin::Min, 1, 1},       {u"MAX", Builtin::Max, 1, 1},
};

bool isAggregate(Builtin b)
{
    return b == Builtin::Sum || b == Builtin::Count || b == Builtin::Avg || b == Builtin::Min || b == Builtin::Max;
}

// An evaluation failure inside the tree; caught at the top.
struct EvalError
{
    QString message;
};

} // namespace

struct Expression::Node
{
    enum class Kind { Literal, Name, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    db::Value literal;
    // For Binary and Unary nodes, name holds the operator text: "or", "and", "not", "+", "<=", and
    // so on.
    QString qualifier, name; // Name; name also the operator of Unary/Binary and the function of Call
    QList<std::shared_ptr<Node>> args;
    Builtin builtin = Builtin::None;
    const ReportFunction *function = nullptr;
    // Name: the scope that resolved it and its slot there.
    mutable const ExpressionScope *resolvedBy = nullptr;
    mutable int slot = -1;
};

namespace {

using Node = Expression::Node;
using NodePtr = std::shared_ptr<Node>;

struct Token
{
    enum class Type { End, Number, String, Name, Bracket, Op } type = Type::End;
    QString text;
    qsizetype pos = 0;
};

bool isNameStart(QChar c)
{
    // Any character at or above 0x80 starts a name, so names in non-Latin scripts need no
    // brackets.
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || c.isDigit();
}

class Parser
{
public:
    // The first token is read at once, so m_tok is always the current lookahead.
    explicit Parser(QStringView text) : m_text(text) { advance(); }

    NodePtr parseAll()
    {
        // The whole text must be consumed; a leftover token is reported as extra content.
        NodePtr n = parseOr(0);
        if (m_tok.type != Token::Type::End)
            fail(QStringLiteral("多余的内容“%1”").arg(m_tok.text));
        return n;
    }

    bool usesTotalPages = false;

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // The position in the message counts characters from 1.
        throw std::runtime_error(QStringLiteral("第%1个字符处%2").arg(m_tok.pos + 1).arg(what).toStdString());
    }

    void advance()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        m_tok.pos = m_pos;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        // A number is any run of digits and dots: "1.2.3" becomes one token that Decimal::parse
        // rejects later. A lone "." that is not followed by a digit is an operator used for
        // qualifiers.
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            m_tok.type = Token::Type::Number;
            m_tok.text = m_text.mid(start, m_pos - start).toString();
        } else if (c == u'\'' || c == u'"') {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("文本没有结束引号"));
                if (m_text[m_pos] == c) {
                    // A quote is embedded by doubling it, so 'it''s' reads as it's. Either quote
                    // character works, and the closing quote must match the opening one.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == c) { // doubled quote
                        s.append(c);
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s.append(m_text[m_pos++]);
            }
            m_tok.type = Token::Type::String;
            m_tok.text = s;
        } else if (c == u'[') {
            const qsizetype end = m_text.indexOf(u']', m_pos + 1);
            if (end < 0)
                fail(QStringLiteral("缺少“]”"));
            m_tok.type = Token::Type::Bracket;
            // A bracketed name runs to the first "]" and is trimmed, so it may contain spaces and
            // dots.
            m_tok.text = m_text.mid(m_pos + 1, end - m_pos - 1).toString().trimmed();
            if (m_tok.text.isEmpty())
                fail(QStringLiteral("“[]”中没有名称"));
            m_pos = end + 1;
        } else if (isNameStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isNamePart(m_text[m_pos]))
                ++m_pos;
            m_tok.type = Token::Type::Name;
            m_tok.text = m_text.mid(start, m_pos - start).toString();
        } else {
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            const QString two = m_text.mid(m_pos, 2).toString();
            m_tok.type = Token::Type::Op;
            // Two-character operators are tried first, so "<=" is one token rather than "<"
            // followed by "=".
            if (twoChar.contains(two)) {
                m_tok.text = two;
                m_pos += 2;
            } else if (QStringView(u"+-*/=<>(),.&").contains(c)) {
                m_tok.text = QString(c);
                ++m_pos;
            } else {
                fail(QStringLiteral("无法识别的字符“%1”").arg(c));
            }
        }
    }

    bool isOp(const char16_t *op) const { return m_tok.type == Token::Type::Op && m_tok.text == op; }
    bool isWord(const char *word) const
    {
        return m_tok.type == Token::Type::Name && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char16_t *op)
    {
        if (!isOp(op))
            fail(QStringLiteral("应为“%1”").arg(QString::fromUtf16(op)));
        advance();
    }

    static NodePtr make(Node::Kind kind, const QString &name, QList<NodePtr> args)
    {
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->name = name;
        n->args = std::move(args);
        return n;
    }

    void enter(int depth) const
    {
        // Depth grows by one at each descent and is checked in parseOr, parseNot, parseUnary and
        // parsePrimary. This bounds recursion for deep parentheses or long chains of not or minus.
        if (depth > Expression::MaxDepth)
            fail(QStringLiteral("表达式嵌套过深"));
    }

    // Precedence from loosest to tightest is: or, and, not, comparison, + - &, * /, unary sign,
    // primary.
    NodePtr parseOr(int depth)
    {
        enter(depth);
        NodePtr n = parseAnd(depth + 1);
        while (isWord("or")) {
            advance();
            n = make(Node::Kind::Binary, QStringLiteral("or"), {n, parseAnd(depth + 1)});
        }
        return n;
    }

    NodePtr parseAnd(int depth)
    {
        NodePtr n = parseNot(depth + 1);
        while (isWord("and")) {
            advance();
            n = make(Node::Kind::Binary, QStringLiteral("and"), {n, parseNot(depth + 1)});
        }
        return n;
    }

    NodePtr parseNot(int depth)
    {
        enter(depth);
        if (isWord("not")) {
            advance();
            return make(Node::Kind::Unary, QStringLiteral("not"), {parseNot(depth + 1)});
        }
        return parseCompare(depth + 1);
    }

    NodePtr parseCompare(int depth)
    {
        NodePtr n = parseAdd(depth + 1);
        // At most one comparison is taken. In "a < b < c" the second "<" is left over, so
        // parseAll(), or the ")" of the enclosing parentheses, fails.
        for (const char16_t *op : {u"=", u"<>", u"<", u">", u"<=", u">="}) {
            if (isOp(op)) {
                const QString name = m_tok.text;
                advance();
                return make(Node::Kind::Binary, name, {n, parseAdd(depth + 1)});
            }
        }
        return n;
    }

    NodePtr parseAdd(int depth)
    {
        NodePtr n = parseMul(depth + 1);
        // These operators associate to the left: 10-3-2 is (10-3)-2, which is 5. "&" has the same
        // precedence as + and -.
        while (isOp(u"+") || isOp(u"-") || isOp(u"&")) {
            const QString op = m_tok.text;
            advance();
            n = make(Node::Kind::Binary, op, {n, parseMul(depth + 1)});
        }
        return n;
    }

    NodePtr parseMul(int depth)
    {
        NodePtr n = parseUnary(depth + 1);
        while (isOp(u"*") || isOp(u"/")) {
            const QString op = m_tok.text;
            advance();
            n = make(Node::Kind::Binary, op, {n, parseUnary(depth + 1)});
        }
        return n;
    }

    NodePtr parseUnary(int depth)
    {
        enter(depth);
        if (isOp(u"-") || isOp(u"+")) {
            const QString op = m_tok.text;
            advance();
            NodePtr operand = parseUnary(depth + 1);
            // A unary plus is dropped; a minus becomes a Unary node.
            return op == u"-" ? make(Node::Kind::Unary, op, {operand}) : operand;
        }
        return parsePrimary(depth + 1);
    }

    NodePtr parsePrimary(int depth)
    {
        enter(depth);
        if (m_tok.type == Token::Type::Number) {
            const auto d = db::Decimal::parse(m_tok.text);
            if (!d)
                fail(QStringLiteral("数字“%1”无效").arg(m_tok.text));
            auto n = make(Node::Kind::Literal, {}, {});
            n->literal = *d;
            advance();
            return n;
        }
        if (m_tok.type == Token::Type::String) {
            auto n = make(Node::Kind::Literal, {}, {});
            n->literal = m_tok.text;
            advance();
            return n;
        }
        if (isOp(u"(")) {
            advance();
            NodePtr n = parseOr(depth + 1);
            expectOp(u")");
            return n;
        }
        if (m_tok.type == Token::Type::Bracket || m_tok.type == Token::Type::Name) {
            const bool bracket = m_tok.type == Token::Type::Bracket;
            QString first = m_tok.text;
            advance();
            // The keywords true, false and null and calls are recognised only for unbracketed
            // names, so [true] and [Sum] are fields.
            if (!bracket) {
                if (first.compare(u"true", Qt::CaseInsensitive) == 0 || first.compare(u"false", Qt::CaseInsensitive) == 0) {
                    auto n = make(Node::Kind::Literal, {}, {});
                    n->literal = first.compare(u"true", Qt::CaseInsensitive) == 0;
                    return n;
                }
                if (first.compare(u"null", Qt::CaseInsensitive) == 0)
                    return make(Node::Kind::Literal, {}, {});
                if (isOp(u"("))
                    return parseCall(first, depth + 1);
            }
            QString qualifier;
            // A qualifier comes from "alias.field", and either part may be bracketed, as in
            // [alias].[field].
            if (isOp(u".")) {
                advance();
                if (m_tok.type != Token::Type::Name && m_tok.type != Token::Type::Bracket)
                    fail(QStringLiteral("“.”后应为字段名"));
                qualifier = first;
                first = m_tok.text;
                advance();
            }
            auto n = make(Node::Kind::Name, first, {});
            n->qualifier = qualifier;
            // The flag is raised for an unqualified TotalPages name, whether bracketed or not.
            if (qualifier.isEmpty() && first.compare(u"TotalPages", Qt::CaseInsensitive) == 0)
                usesTotalPages = true;
            return n;
        }
        fail(m_tok.type == Token::Type::End ? QStringLiteral("表达式不完整") : QStringLiteral("不应出现“%1”").arg(m_tok.text));
    }

    NodePtr parseCall(const QString &name, int depth)
    {
        expectOp(u"(");
        QList<NodePtr> args;
        if (!isOp(u")")) {
            for (;;) {
                args.append(parseOr(depth + 1));
                if (!isOp(u","))
                    break;
                advance();
            }
        }
        expectOp(u")");
        auto n = make(Node::Kind::Call, name, args);
        const QString upper = name.toUpper();
        // Built-ins are looked up before ReportFunctions, so a report function with a built-in's
        // name is never reached.
        for (const BuiltinInfo &b : kBuiltins) {
            if (upper == QStringView(b.name)) {
                if (args.size() < b.minArgs || args.size() > b.maxArgs)
                    fail(QStringLiteral("函数%1的参数个数不对").arg(name));
                n->builtin = b.id;
                // An aggregate anywhere inside another aggregate's arguments is rejected, so
                // Sum(Count()) fails while Sum(IIf(a, b, c)) is accepted.
                if (isAggregate(b.id) && containsAggregate(args))
                    fail(QStringLiteral("合计函数%1中不能再用合计函数").arg(name));
                return n;
            }
        }
        const ReportFunction *f = ReportFunctions::find(name);
        if (!f)
            fail(QStringLiteral("未知函数“%1”").arg(name));
        if (args.size() < f->minArgs || args.size() > f->maxArgs)
            fail(QStringLiteral("函数%1的参数个数不对").arg(name));
        n->function = f;
        return n;
    }

    static bool containsAggregate(const QList<NodePtr> &nodes)
    {
        for (const NodePtr &n : nodes) {
            if (n->kind == Node::Kind::Call && isAggregate(n->builtin))
                return true;
            if (containsAggregate(n->args))
                return true;
        }
        return false;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    Token m_tok;
};

// --- evaluation --------------------------------------------------------------

bool isNumber(const db::Value &v)
{
    // Bool counts as a number here, so comparing and testing booleans goes through number().
    const auto t = v.type();
    return t == db::Value::Type::Int || t == db::Value::Type::Decimal || t == db::Value::Type::Double ||
           t == db::Value::Type::Bool;
}

bool isText(const db::Value &v)
{
    return v.type() == db::Value::Type::Text || v.type() == db::Value::Type::Bytes;
}

bool isDateLike(const db::Value &v)
{
    const auto t = v.type();
    return t == db::Value::Type::Date || t == db::Value::Type::DateTime || t == db::Value::Type::Time;
}

db::Decimal number(const db::Value &v)
{
    // Null becomes a default Decimal. Text is accepted when it parses as a decimal, so "12.5"
    // works. Anything else throws EvalError.
    if (v.isNull())
        return db::Decimal();
    if (const auto d = toDecimal(v))
        return *d;
    if (isText(v)) {
        if (const auto d = db::Decimal::parse(v.toString()))
            return *d;
    }
    throw EvalError{QStringLiteral("“%1”不是数字").arg(displayText(v))};
}

bool truth(const db::Value &v)
{
    // Null is false, and a number is true when it is nonzero. Every other type is left to
    // toBool().
    if (v.isNull())
        return false;
    if (isNumber(v))
        return !number(v).isZero();
    return v.toBool();
}

int compareValues(const db::Value &a, const db::Value &b)
{
    // Null equals null and sorts before every other value. Numbers compare numerically. Dates and
    // times compare as date-times, with a plain Date taken at midnight. Everything else compares
    // by display text, so the text "10" sorts before the number 9.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if ((isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull())) {
        const db::Decimal x = number(a), y = number(b);
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    if (isDateLike(a) && isDateLike(b)) {
        const QDateTime x = a.type() == db::Value::Type::Date ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = b.type() == db::Value::Type::Date ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    const int c = displayText(a).compare(displayText(b));
    return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

db::Value eval(const Node &n, ExpressionScope &scope);

db::Value aggregate(const Node &n, ExpressionScope &scope)
{
    // The scope's row is moved over [rangeBegin, rangeEnd) and put back afterwards, even when
    // evaluation throws.
    const int saved = scope.currentRow();
    const int begin = scope.rangeBegin(), end = scope.rangeEnd();
    qint64 count = 0;
    db::Decimal sum;
    db::Value best;
    try {
        for (int row = begin; row < end; ++row) {
            scope.setCurrentRow(row);
            // Count() counts every row, while Count(x) and the other aggregates skip rows where
            // the argument is null.
            if (n.args.isEmpty()) { // Count()
                ++count;
                continue;
            }
            const db::Value v = eval(*n.args.first(), scope);
            if (v.isNull())
                continue;
            ++count;
            switch (n.builtin) {
            case Builtin::Sum:
            case Builtin::Avg:
                sum += number(v);
                break;
            case Builtin::Min:
                if (best.isNull() || compareValues(v, best) < 0)
                    best = v;
                break;
            case Builtin::Max:
                if (best.isNull() || compareValues(v, best) > 0)
                    best = v;
                break;
            default:
                break;
            }
        }
    } catch (...) {
        scope.setCurrentRow(saved);
        throw;
    }
    scope.setCurrentRow(saved);
    switch (n.builtin) {
    case Builtin::Count:
        return db::Decimal::fromInteger(count);
    case Builtin::Sum:
        return sum;
    case Builtin::Avg:
        if (count == 0)
            return {};
        // The average keeps four more decimals than the sum, up to MaxScale. For example, 10.50
        // over 4 rows gives 2.625000. With no non-null values, Avg is null, Min and Max are null,
        // and Sum is a default Decimal.
        return sum.divided(db::Decimal::fromInteger(count), std::min(sum.scale() + 4, db::Decimal::MaxScale));
    default:
        return best;
    }
}

db::Value call(const Node &n, ExpressionScope &scope)
{
    if (isAggregate(n.builtin))
        return aggregate(n, scope);
    if (n.builtin == Builtin::IIf)
        return truth(eval(*n.args[0], scope)) ? eval(*n.args[1], scope) : eval(*n.args[2], scope);
    QList<db::Value> args;
    args.reserve(n.args.size());
    for (const NodePtr &a : n.args)
        args.append(eval(*a, scope));
    switch (n.builtin) {
    case Builtin::FormatFloat:
        // A null value formats as an empty string.
        if (args[1].isNull())
            return QString();
        return formatFloat(args[0].toString(), number(args[1]));
    case Builtin::FormatDateTime: {
        const db::Value &v = args[1];
        if (v.isNull())
            return QString();
        if (v.type() == db::Value::Type::Date)
            return formatDateTime(args[0].toString(), QDateTime(v.toDate(), QTime(0, 0)));
        // A Time is paired with a fixed date so that only its time parts show.
        if (v.type() == db::Value::Type::Time)
            return formatDateTime(args[0].toString(), QDateTime(QDate(2000, 1, 1), v.toTime()));
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            throw EvalError{QStringLiteral("“%1”不是日期").arg(displayText(v))};
        return formatDateTime(args[0].toString(), dt);
    }
    case Builtin::Trim:
        return displayText(args[0]).trimmed();
    case Builtin::Abs:
        return args[0].isNull() ? db::Value() : db::Value(number(args[0]).abs());
    case Builtin::Str:
        return displayText(args[0]);
    default:
        break;
    }
    try {
        // Errors thrown by a report function are rethrown as EvalError with the function's name in
        // front of the message.
        return n.function->call(args);
    } catch (const db::DbError &e) {
        throw EvalError{QStringLiteral("函数%1：%2").arg(n.name, e.message())};
    } catch (const std::exception &e) {
        throw EvalError{QStringLiteral("函数%1：%2").arg(n.name, QString::fromUtf8(e.what()))};
    }
}

db::Value binary(const Node &n, ExpressionScope &scope)
{
    const QString &op = n.name;
    // and and or short-circuit, so the right side is not evaluated when the left side decides the
    // result.
    if (op == u"and")
        return truth(eval(*n.args[0], scope)) && truth(eval(*n.args[1], scope));
    if (op == u"or")
        return truth(eval(*n.args[0], scope)) || truth(eval(*n.args[1], scope));
    const db::Value a = eval(*n.args[0], scope);
    const db::Value b = eval(*n.args[1], scope);
    // "&" always joins display texts. "+" joins them as well when either side is text or a date,
    // so 'A' + 1 gives "A1".
    if (op == u"&" || (op == u"+" && (isText(a) || isText(b) || isDateLike(a) || isDateLike(b))))
        return QString(displayText(a) + displayText(b));
    if (op == u"+")
        return number(a) + number(b);
    if (op == u"-")
        return number(a) - number(b);
    if (op == u"*")
        return number(a) * number(b);
    if (op == u"/") {
        const db::Decimal d = number(b);
        if (d.isZero())
            throw EvalError{QStringLiteral("除数为零")};
        return number(a) / d;
    }
    // Each comparison yields a bool, computed from compareValues().
    const int c = compareValues(a, b);
    if (op == u"=")
        return c == 0;
    if (op == u"<>")
        return c != 0;
    if (op == u"<")
        return c < 0;
    if (op == u">")
        return c > 0;
    if (op == u"<=")
        return c <= 0;
    return c >= 0;
}

db::Value eval(const Node &n, ExpressionScope &scope)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Name:
        // The name is resolved once per scope. If the plain lookup fails and the name has no
        // qualifier, a bracketed "[alias.field]" is split at its first dot and tried again.
        if (n.resolvedBy != &scope) {
            n.slot = scope.resolve(n.qualifier, n.name);
            // "[alias.field]": a bracketed name may carry its data set.
            if (n.slot < 0 && n.qualifier.isEmpty())
                if (const qsizetype dot = n.name.indexOf(u'.'); dot > 0)
                    n.slot = scope.resolve(n.name.left(dot), n.name.mid(dot + 1));
            n.resolvedBy = &scope;
        }
        if (n.slot < 0)
            throw EvalError{QStringLiteral("没有名为“%1”的字段或变量")
                                .arg(n.qualifier.isEmpty() ? n.name : n.qualifier + u'.' + n.name)};
        return scope.value(n.slot);
    case Node::Kind::Unary: {
        const db::Value v = eval(*n.args[0], scope);
        if (n.name == u"not")
            return !truth(v);
        // Negating null stays null.
        return v.isNull() ? db::Value() : db::Value(-number(v));
    }
    case Node::Kind::Binary:
        return binary(n, scope);
    case Node::Kind::Call:
        return call(n, scope);
    }
    return {};
}

} // namespace

std::optional<Expression> Expression::parse(QStringView text, QString *error)
{
    // The length is checked before parsing, so overlong text never reaches the parser.
    if (text.size() > MaxLength) {
        if (error)
            *error = QStringLiteral("表达式过长(最多%1个字符)").arg(MaxLength);
        return std::nullopt;
    }
    try {
        Parser p(text);
        Expression e;
        e.m_root = p.parseAll();
        e.m_usesTotalPages = p.usesTotalPages;
        return e;
    } catch (const std::runtime_error &ex) {
        if (error)
            *error = QString::fromStdString(ex.what());
        return std::nullopt;
    }
}

db::Value Expression::evaluate(ExpressionScope &scope) const
{
    // A default-constructed Expression has no root and evaluates to null.
    if (!m_root)
        return {};
    try {
        return eval(*m_root, scope);
    } catch (const EvalError &e) {
        scope.warn(e.message);
    } catch (const db::DbError &e) {
        scope.warn(e.message());
    }
    return {};
}

} // namespace report
