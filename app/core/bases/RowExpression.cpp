/*
 * Parses an arithmetic text into a tree of Node values by recursive descent, resolves the tree's
 * field names to indexes once per result, then evaluates the tree for each row as decimals. Parser
 * reads sum, product and factor in order of binding and folds each level to the left. bindNode
 * must visit the whole tree before evaluation, since value() reads each field node's resolved
 * index. Syntax and binding failures throw std::invalid_argument, while arithmetic errors raised
 * as db::DbError become no value at evaluation.
 */
#include "app/core/bases/RowExpression.h"

#include <stdexcept>
#include <vector>

#include "platform/db/DbError.h"

// Number uses number; Field uses name and, after bind, field; Negate uses only left; the four
// operators use left and right.
struct RowExpression::Node
{
    enum class Kind { Number, Field, Negate, Add, Subtract, Multiply, Divide };
    Kind kind = Kind::Number;
    db::Decimal number;
    QString name;
    int field = -1;
    std::unique_ptr<Node> left, right;
};

namespace {

using Node = RowExpression::Node;

// Every syntax error carries the whole text and the offset where reading stopped.
[[noreturn]] void fail(const QString &text, qsizetype at)
{
    throw std::invalid_argument(QStringLiteral("bad expression at %1: %2").arg(at).arg(text).toStdString());
}

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // The whole text must be consumed: after the top sum only blanks may remain, so "a b" fails at
    // the offset of b.
    std::unique_ptr<Node> parse()
    {
        auto n = sum();
        skipBlanks();
        if (m_at != m_text.size())
            fail(m_text, m_at);
        return n;
    }

private:
    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(left);
        n->right = std::move(right);
        return n;
    }

    // Loops rather than recursing to the right so operators of one level group to the left: 10 - 4
    // - 3 gives 3, not 9.
    std::unique_ptr<Node> sum()
    {
        auto n = product();
        while (true) {
            if (take(u'+'))
                n = binary(Node::Kind::Add, std::move(n), product());
            else if (take(u'-'))
                n = binary(Node::Kind::Subtract, std::move(n), product());
            else
                return n;
        }
    }

    std::unique_ptr<Node> product()
    {
        auto n = factor();
        while (true) {
            if (take(u'*'))
                n = binary(Node::Kind::Multiply, std::move(n), factor());
            else if (take(u'/'))
                n = binary(Node::Kind::Divide, std::move(n), factor());
            else
                return n;
        }
    }

    // A minus in operand position is unary and may repeat, so "--a" negates twice; it binds
    // tighter than * and /, so -a*b is (-a)*b.
    std::unique_ptr<Node> factor()
    {
        if (take(u'-')) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Negate;
            n->left = factor();
            return n;
        }
        // Parentheses restart at sum, so any expression may sit inside them.
        if (take(u'(')) {
            auto n = sum();
            if (!take(u')'))
                fail(m_text, m_at);
            return n;
        }
        skipBlanks();
        auto n = std::make_unique<Node>();
        const qsizetype start = m_at;
        // A number is any run of digits and dots; db::Decimal::parse decides whether it is valid,
        // so "1.2.3" is read whole and then rejected at its start.
        if (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.')) {
            while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
                ++m_at;
            const auto number = db::Decimal::parse(QStringView(m_text).mid(start, m_at - start));
            if (!number)
                fail(m_text, start);
            n->number = *number;
            return n;
        }
        n->kind = Node::Kind::Field;
        // A quoted name runs to the next quote and may hold any other character; a plain name is
        // letters, digits and underscores.
        if (m_at < m_text.size() && m_text[m_at] == u'"') {
            const qsizetype close = m_text.indexOf(u'"', m_at + 1);
            if (close < 0)
                fail(m_text, m_at);
            n->name = m_text.mid(m_at + 1, close - m_at - 1);
            m_at = close + 1;
        } else {
            while (m_at < m_text.size() && (m_text[m_at].isLetterOrNumber() || m_text[m_at] == u'_'))
                ++m_at;
            n->name = m_text.mid(start, m_at - start);
        }
        // An empty name means no operand was found: an operator where an operand belongs, the end
        // of the text, or empty quotes.
        if (n->name.isEmpty())
            fail(m_text, start);
        return n;
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    // Skips blanks before testing, so spaces are allowed around every token.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // The text is held by reference, so a Parser may be used only while the string it was given
    // lives.
    const QString &m_text;
    qsizetype m_at = 0;
};

// Resolves every field node, depth first; the first unknown name throws, and nodes already visited
// keep their indexes.
void bindNode(Node *n, const std::function<int(const QString &)> &resolver)
{
    if (!n)
        return;
    if (n->kind == Node::Kind::Field) {
        n->field = resolver(n->name);
        if (n->field < 0)
            throw std::invalid_argument(QString(QStringLiteral("no field ") + n->name).toStdString());
    }
    bindNode(n->left.get(), resolver);
    bindNode(n->right.get(), resolver);
}

db::Decimal value(const Node &n, const std::function<db::Value(int)> &row)
{
    switch (n.kind) {
    case Node::Kind::Number:
        return n.number;
    case Node::Kind::Field: {
        const db::Value v = row(n.field);
        // A Null field becomes a default-constructed Decimal rather than converting the Null.
        return v.isNull() ? db::Decimal() : v.toDecimal();
    }
    case Node::Kind::Negate:
        return -value(*n.left, row);
    case Node::Kind::Add:
        return value(*n.left, row) + value(*n.right, row);
    case Node::Kind::Subtract:
        return value(*n.left, row) - value(*n.right, row);
    case Node::Kind::Multiply:
        return value(*n.left, row) * value(*n.right, row);
    case Node::Kind::Divide:
        return value(*n.left, row) / value(*n.right, row);
    }
    return {};
}

} // namespace

RowExpression::RowExpression() = default;
RowExpression::~RowExpression() = default;
RowExpression::RowExpression(RowExpression &&) noexcept = default;
RowExpression &RowExpression::operator=(RowExpression &&) noexcept = default;

RowExpression RowExpression::parse(const QString &text)
{
    RowExpression e;
    e.m_root = Parser(text).parse();
    return e;
}

void RowExpression::bind(const std::function<int(const QString &)> &resolver) { bindNode(m_root.get(), resolver); }

// A default-constructed expression, as open() stores for a rejected one, has no tree and gives no
// value.
std::optional<db::Decimal> RowExpression::evaluate(const std::function<db::Value(int)> &row) const
{
    if (!m_root)
        return std::nullopt;
    try {
        // The result is normalized, so 2.50 and 2.5 come out alike.
        return value(*m_root, row).normalized();
    } catch (const db::DbError &) { // a division by zero, an overflow
        return std::nullopt;
    }
}
