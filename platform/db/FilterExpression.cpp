/*
 * Turns a filter text into a tree of Nodes and tests rows against it. tokenize() splits the text
 * into tokens with their offsets, and Parser builds the tree by recursive descent: OR over AND,
 * over NOT and parentheses, over comparisons. bind() resolves each field name to a column index
 * and type and converts each literal to the type it meets; matches() then walks the tree for one
 * row read through the RowReader. The calls must come in that order, since before bind() a field
 * operand's index is still -1. Every syntax, name or conversion problem throws DbError.
 */
#include "platform/db/FilterExpression.h"

#include "platform/db/DbError.h"

#include <vector>

namespace db {

namespace {

enum class Tok { End, Name, String, Number, Null, Op, Like, Not, And, Or, Is, LParen, RParen };

struct Token
{
    Tok kind = Tok::End;
    QString text;
    // Offset of the token in the text; syntaxError() reports it 1-based, and the End token sits at
    // the text's length.
    qsizetype pos = 0;
};

[[noreturn]] void syntaxError(const QString &text, qsizetype pos, const QString &what)
{
    // SQL code -104 with the 1-based position and the reason, then the whole text on its own line.
    throw DbError::make(-104, DbError::DsqlError,
                        QStringLiteral("filter expression error at %1: %2\n%3").arg(pos + 1).arg(what, text));
}

bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
// '.' is a name character, so A.B is one name token; digits may follow but not start a name.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; }

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // True at the start and after an operator, '(', AND, OR, NOT or LIKE: there a sign or point
    // begins a number, so QTY>-5 reads "-5", while after a name, as in QTY -5, the '-' is an
    // unexpected character.
    const auto operandExpected = [&out] {
        return out.empty() || out.back().kind == Tok::Op || out.back().kind == Tok::LParen
               || out.back().kind == Tok::And || out.back().kind == Tok::Or || out.back().kind == Tok::Not
               || out.back().kind == Tok::Like;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'\'') {
            QString v;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    syntaxError(s, i, QStringLiteral("unterminated text"));
                // Two quotes in a row stand for one: 'x''y' gives x'y. An unterminated text is
                // reported at its opening quote.
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        v += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                v += s[j];
            }
            t.kind = Tok::String;
            t.text = v;
            i = j + 1;
        } else if (c == u'"' || c == u'[') {
            const QChar close = c == u'"' ? u'"' : u']';
            // No escaping inside: the name runs to the first closing mark and may hold blanks.
            const qsizetype end = s.indexOf(close, i + 1);
            if (end < 0)
                syntaxError(s, i, QStringLiteral("unterminated name"));
            t.kind = Tok::Name;
            t.text = s.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && operandExpected() && i + 1 < n
                                   && (s[i + 1].isDigit() || s[i + 1] == u'.'))) {
            // Only digits and points follow, so a leading sign or point stays in the text ("-5",
            // ".5"), and "5abc" ends the number before "abc".
            qsizetype j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'(' || c == u')') {
            t.kind = c == u'(' ? Tok::LParen : Tok::RParen;
            ++i;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            qsizetype j = i + 1;
            // Only "<=", ">=", "==", "!=" and "<>" take two characters; "=>" reads as "=" then
            // ">", which the parser rejects where an operand is expected. A lone "!" is rejected
            // here.
            if (j < n && (s[j] == u'=' || (c == u'<' && s[j] == u'>')))
                ++j;
            t.kind = Tok::Op;
            t.text = s.mid(i, j - i);
            if (t.text == QLatin1String("!"))
                syntaxError(s, i, QStringLiteral("unknown operator"));
            i = j;
        } else if (isNameStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            t.text = s.mid(i, j - i);
            // Keywords match without case, so a field called AND or NULL must be quoted or
            // bracketed.
            const QString upper = t.text.toUpper();
            t.kind = upper == QLatin1String("AND")    ? Tok::And
                     : upper == QLatin1String("OR")   ? Tok::Or
                     : upper == QLatin1String("NOT")  ? Tok::Not
                     : upper == QLatin1String("LIKE") ? Tok::Like
                     : upper == QLatin1String("IS")   ? Tok::Is
                     : upper == QLatin1String("NULL") ? Tok::Null
                                                      : Tok::Name;
            i = j;
        } else {
            syntaxError(s, i, QStringLiteral("unexpected character '%1'").arg(c));
        }
        out.push_back(t);
    }
    out.push_back(Token{Tok::End, {}, n});
    return out;
}

} // namespace

struct FilterExpression::Node
{
    // And and Or use left and right, Not only left; Compare and Like use a and b, IsNull only a.
    enum class Kind { And, Or, Not, Compare, Like, IsNull };
    enum class Op { Eq, Ne, Gt, Ge, Lt, Le };
    struct Operand
    {
        enum class Kind { Field, Literal, Null } kind = Kind::Null;
        QString name; // field name, or the literal as written
        bool numeric = false; // a number literal (unquoted)
        FieldRef field;
        Value value; // the literal converted to the type of the field it meets
    };

    Kind kind = Kind::Compare;
    Op op = Op::Eq;
    std::unique_ptr<Node> left, right;
    Operand a, b;
    QChar escape; // LIKE ... ESCAPE 'c'; null: none
};

namespace {

using Node = FilterExpression::Node;
using Operand = Node::Operand;

class Parser
{
public:
    // m_text is a reference: the parser must not outlive the text it was given, as in parse(),
    // where it is a temporary.
    Parser(const QString &text) : m_text(text), m_tokens(tokenize(text)) {}

    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        if (peek().kind != Tok::End)
            syntaxError(m_text, peek().pos, QStringLiteral("unexpected '%1'").arg(peek().text));
        return n;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    // Taking the End token is always followed by a syntax error, so m_pos never moves past the
    // last token.
    Token take() { return m_tokens[m_pos++]; }

    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    std::unique_ptr<Node> parseOr()
    {
        // Left-associative: A OR B OR C builds Or(Or(A, B), C); parseAnd() does the same one level
        // down.
        auto n = parseAnd();
        while (peek().kind == Tok::Or) {
            take();
            n = binary(Node::Kind::Or, std::move(n), parseAnd());
        }
        return n;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto n = parseNot();
        while (peek().kind == Tok::And) {
            take();
            n = binary(Node::Kind::And, std::move(n), parseNot());
        }
        return n;
    }

    std::unique_ptr<Node> parseNot()
    {
        // NOT recurses into itself, so NOT NOT X parses, and it applies to a whole parenthesised
        // group or a single comparison, which is why NOT binds tighter than AND.
        if (peek().kind == Tok::Not) {
            take();
            return binary(Node::Kind::Not, parseNot(), nullptr);
        }
        if (peek().kind == Tok::LParen) {
            take();
            auto n = parseOr();
            if (take().kind != Tok::RParen)
                syntaxError(m_text, m_tokens[m_pos - 1].pos, QStringLiteral("')' expected"));
            return n;
        }
        return parseComparison();
    }

    Operand operand()
    {
        const Token t = take();
        Operand o;
        o.name = t.text;
        switch (t.kind) {
        case Tok::Name: o.kind = Operand::Kind::Field; break;
        case Tok::String: o.kind = Operand::Kind::Literal; break;
        case Tok::Number:
            o.kind = Operand::Kind::Literal;
            o.numeric = true;
            break;
        case Tok::Null: o.kind = Operand::Kind::Null; break;
        default: syntaxError(m_text, t.pos, QStringLiteral("a field or a value expected"));
        }
        return o;
    }

    std::unique_ptr<Node> parseComparison()
    {
        // The left side may be a literal or NULL too: 1 = FLAG and NULL = X parse.
        auto n = std::make_unique<Node>();
        n->a = operand();
        const Token t = take();
        if (t.kind == Tok::Is) {
            n->kind = Node::Kind::IsNull;
            bool negate = false;
            if (peek().kind == Tok::Not) {
                take();
                negate = true;
            }
            if (take().kind != Tok::Null)
                syntaxError(m_text, t.pos, QStringLiteral("NULL expected after IS"));
            // X IS NOT NULL becomes Not(IsNull(X)), just as X NOT LIKE 'a%' becomes Not(Like)
            // below.
            return negate ? binary(Node::Kind::Not, std::move(n), nullptr) : std::move(n);
        }
        bool negate = false;
        Token op = t;
        if (op.kind == Tok::Not && peek().kind == Tok::Like) {
            negate = true;
            op = take();
        }
        if (op.kind == Tok::Like) {
            n->kind = Node::Kind::Like;
        } else if (op.kind == Tok::Op) {
            n->kind = Node::Kind::Compare;
            const QString &o = op.text;
            // Any other text, "<=" or "==", maps to Le; "==" is then rejected on the next line.
            n->op = o == QLatin1String("=")                                 ? Node::Op::Eq
                    : (o == QLatin1String("<>") || o == QLatin1String("!=")) ? Node::Op::Ne
                    : o == QLatin1String(">")                                ? Node::Op::Gt
                    : o == QLatin1String(">=")                               ? Node::Op::Ge
                    : o == QLatin1String("<")                                ? Node::Op::Lt
                                                                             : Node::Op::Le;
            if (o == QLatin1String("=<") || o == QLatin1String("=>") || o == QLatin1String("=="))
                syntaxError(m_text, op.pos, QStringLiteral("unknown operator '%1'").arg(o));
        } else {
            syntaxError(m_text, op.pos, QStringLiteral("a comparison expected"));
        }
        n->b = operand();
        // ESCAPE is a plain name token, recognized in any case only right after a LIKE pattern; it
        // needs a one-character text literal.
        if (n->kind == Node::Kind::Like && peek().kind == Tok::Name
            && peek().text.compare(QLatin1String("ESCAPE"), Qt::CaseInsensitive) == 0) {
            take();
            const Token e = take();
            if (e.kind != Tok::String || e.text.size() != 1)
                syntaxError(m_text, e.pos, QStringLiteral("one character expected after ESCAPE"));
            n->escape = e.text.at(0);
        }
        return negate ? binary(Node::Kind::Not, std::move(n), nullptr) : std::move(n);
    }

    const QString &m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

bool isNumericType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt
           || t == FieldType::Numeric || t == FieldType::Float || t == FieldType::Double;
}

// The literal as the field's type.
Value convertLiteral(const Operand &lit, FieldType type)
{
    // For a numeric field the text must parse as a decimal, or the conversion fails with -413
    // before convertedTo is tried.
    if (isNumericType(type) && !Decimal::parse(lit.name))
        throw DbError::make(-413, DbError::ConversionError,
                            QStringLiteral("conversion error from string \"%1\" to a number").arg(lit.name));
    return Value(lit.name).convertedTo(type, -1);
}

void bindOperand(Operand &o, const FilterExpression::Resolver &resolve)
{
    if (o.kind != Operand::Kind::Field)
        return;
    const auto ref = resolve(o.name);
    // An unknown name throws SQL code -206; the resolver decides how names match.
    if (!ref)
        throw DbError::make(-206, 335544578, QStringLiteral("Column unknown: %1").arg(o.name));
    o.field = *ref;
}

void bindNode(Node &n, const FilterExpression::Resolver &resolve)
{
    if (n.left)
        bindNode(*n.left, resolve);
    if (n.right)
        bindNode(*n.right, resolve);
    // Children are bound first; logical nodes have no operands of their own.
    if (n.kind == Node::Kind::And || n.kind == Node::Kind::Or || n.kind == Node::Kind::Not)
        return;
    bindOperand(n.a, resolve);
    bindOperand(n.b, resolve);
    for (auto [self, other] : {std::pair{&n.a, &n.b}, std::pair{&n.b, &n.a}}) {
        if (self->kind != Operand::Kind::Literal)
            continue;
        // Under LIKE both literals stay as written text, so '%5%' is never read as a number.
        if (n.kind == Node::Kind::Like) {
            self->value = self->name;
            continue;
        }
        // A literal takes the type of the field it meets; two literals compare
        // as numbers when both are numbers, else as text.
        const FieldType type = other->kind == Operand::Kind::Field ? other->field.type
                               : (self->numeric && other->numeric) ? FieldType::Numeric
                                                                    : FieldType::VarChar;
        // E.g. QTY >= 10.5 with QTY NUMERIC converts 10.5 to NUMERIC; 1 = 1.0 compares as numbers;
        // '1' = 1 compares as text on both sides. A NULL operand is not a literal and keeps a null
        // value.
        self->value = convertLiteral(*self, type);
    }
}

Value operandValue(const Operand &o, const FilterExpression::RowReader &row)
{
    switch (o.kind) {
    // The index set by bind(); without bind() it is -1.
    case Operand::Kind::Field: return row(o.field.index);
    case Operand::Kind::Literal: return o.value;
    case Operand::Kind::Null: return {};
    }
    return {};
}

bool evaluate(const Node &n, const FilterExpression::RowReader &row, bool ci)
{
    switch (n.kind) {
    // && and || short-circuit, so the right side is not evaluated once the left decides.
    case Node::Kind::And: return evaluate(*n.left, row, ci) && evaluate(*n.right, row, ci);
    case Node::Kind::Or: return evaluate(*n.left, row, ci) || evaluate(*n.right, row, ci);
    case Node::Kind::Not: return !evaluate(*n.left, row, ci);
    case Node::Kind::IsNull: return operandValue(n.a, row).isNull();
    case Node::Kind::Like: {
        const Value text = operandValue(n.a, row);
        const Value pattern = operandValue(n.b, row);
        // A NULL text or pattern never matches, so X NOT LIKE 'a%' is true when X is NULL.
        if (text.isNull() || pattern.isNull())
            return false;
        return FilterExpression::like(text.toString(), pattern.toString(), ci, n.escape);
    }
    case Node::Kind::Compare: {
        const auto c = Value::compare(operandValue(n.a, row), operandValue(n.b, row), ci);
        // When Value::compare gives no order, only <> holds.
        if (!c)
            return n.op == Node::Op::Ne;
        switch (n.op) {
        case Node::Op::Eq: return *c == 0;
        case Node::Op::Ne: return *c != 0;
        case Node::Op::Gt: return *c > 0;
        case Node::Op::Ge: return *c >= 0;
        case Node::Op::Lt: return *c < 0;
        case Node::Op::Le: return *c <= 0;
        }
    }
    }
    return false;
}

bool sameChar(QChar a, QChar b, bool ci)
{
    // Case folding rather than upper-casing, applied only when asked.
    return a == b || (ci && a.toCaseFolded() == b.toCaseFolded());
}

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

FilterExpression FilterExpression::parse(const QString &text)
{
    FilterExpression f;
    f.m_text = text;
    // A blank or whitespace-only text has no tree: isEmpty() is true and every row matches, yet
    // text() keeps the text as given.
    if (!text.trimmed().isEmpty())
        f.m_root = Parser(text).parseAll();
    return f;
}

bool FilterExpression::isEmpty() const
{
    return !m_root;
}

const QString &FilterExpression::text() const
{
    return m_text;
}

void FilterExpression::bind(const Resolver &resolver, bool caseInsensitive)
{
    // The flag is kept even for an empty expression, whose resolver is never called.
    m_caseInsensitive = caseInsensitive;
    if (m_root)
        bindNode(*m_root, resolver);
}

bool FilterExpression::matches(const RowReader &row) const
{
    return !m_root || evaluate(*m_root, row, m_caseInsensitive);
}

bool FilterExpression::like(QStringView text, QStringView pattern, bool caseInsensitive, QChar escape)
{
    // Greedy matching with one back-track point for the last '%'. The escape
    // character makes the character after it match only itself.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    // Trace of "abc" against "a%c": 'a' matches; '%' sets starP=2, starT=1; 'b' fails against 'c',
    // so p returns to 2 and t to 2; 'c' matches; the pattern is used up, so it matches.
    while (t < text.size()) {
        // An escape character as the last pattern character has nothing to escape and is compared
        // as itself; with escape '\', "50\%" matches only "50%".
        const bool escaped = !escape.isNull() && p + 1 < pattern.size() && pattern[p] == escape;
        const qsizetype literal = escaped ? p + 1 : p;
        if (!escaped && p < pattern.size() && pattern[p] == u'%') {
            starP = ++p;
            starT = t;
        } else if (literal < pattern.size()
                   && ((!escaped && pattern[p] == u'_') || sameChar(pattern[literal], text[t], caseInsensitive))) {
            p = literal + 1;
            ++t;
        } else if (starP >= 0) {
            // Back-track: the last '%' absorbs one more text character and matching resumes after
            // it.
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Once the text is used up, only '%' may remain: empty text matches "" and "%%" but not "_".
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace db
