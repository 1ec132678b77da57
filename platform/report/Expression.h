#pragma once

#include "platform/db/Value.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace report {

// Where an expression reads its names and rows. The renderer supplies one per
// band it lays out.
class ExpressionScope
{
public:
    virtual ~ExpressionScope();

    // A name's slot (any number >= 0 of the scope's choosing), or -1 when
    // nothing has that name. `qualifier` is the data-set alias of "alias.name",
    // empty for a plain name. The result is cached by the expression.
    virtual int resolve(const QString &qualifier, const QString &name) = 0;
    // The value of a slot at the current row.
    virtual db::Value value(int slot) = 0;

    // The rows a total (Sum, Count, ...) runs over, and moving the current
    // row while it does.
    virtual int rangeBegin() const = 0;
    virtual int rangeEnd() const = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;

    // A problem met while evaluating (a division by zero, an unknown name);
    // the value concerned is null.
    virtual void warn(const QString &message) = 0;
};

// An expression of the report language, parsed once and evaluated per row.
//
//   names      单号  [数量]  [数据字段.单号]  数据字段.金额  公司名称  Page  TotalPages  Line  Date  Now
//   literals   12  3.50  '文本'  "文本"  true  false  null
//   operators  + - * /  (+ joins texts when either side is text; & always joins)
//              = <> < > <= >=  and or not  ( )
//   functions  Sum(x) Count() Count(x) Avg(x) Min(x) Max(x)  over the rows of the
//              band's group (the whole report outside groups);
//              IIf(c, a, b)  FormatFloat(fmt, x)  FormatDateTime(fmt, d)
//              Trim(s)  Abs(x)  Str(x)  and the functions of ReportFunctions.
//
// Numbers are exact decimals (db::Decimal); null counts as 0 in arithmetic and
// as empty text when joined. Evaluation never throws: a failing part is null
// and the scope gets a warning.
class Expression
{
public:
    struct Node;

    Expression() = default;

    // Parses text; nullopt and *error (a sentence for the user) when it is not
    // an expression of the language or calls an unknown function.
    static std::optional<Expression> parse(QStringView text, QString *error = nullptr);

    [[nodiscard]] db::Value evaluate(ExpressionScope &scope) const;
    [[nodiscard]] bool isValid() const { return bool(m_root); }
    // Whether the value depends on the number of pages (known only at the end).
    [[nodiscard]] bool usesTotalPages() const { return m_usesTotalPages; }

    static constexpr int MaxLength = 4000;
    static constexpr int MaxDepth = 64;

private:
    std::shared_ptr<const Node> m_root;
    bool m_usesTotalPages = false;
};

} // namespace report
