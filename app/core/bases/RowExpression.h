#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"

// An arithmetic expression over the fields of a result row, computed exactly
// as decimals: numbers ("2.5"), field names (plain, or "quoted" when they hold
// other characters), + - * /, unary minus and parentheses, * and / binding
// tighter than + and -.
//
//     RowExpression e = RowExpression::parse(u"期初应收款 + 本期新增应收款 - 本期已收款");
//     e.bind([&](const QString &name) { return result.fieldIndex(name); });
//     std::optional<db::Decimal> v = e.evaluate([&](int field) { return row[field]; });
//
// An empty field counts as 0 (the way a sum of nothing reads); a division by
// zero, or a value too large for a decimal, gives no value.
class RowExpression
{
public:
    RowExpression();
    ~RowExpression();
    RowExpression(RowExpression &&) noexcept;
    RowExpression &operator=(RowExpression &&) noexcept;

    // Throws std::invalid_argument for a text that is not an expression.
    static RowExpression parse(const QString &text);
    // Resolves each field name to its index; throws std::invalid_argument
    // for a name the resolver does not know (-1).
    void bind(const std::function<int(const QString &name)> &resolver);
    [[nodiscard]] std::optional<db::Decimal> evaluate(const std::function<db::Value(int field)> &row) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
