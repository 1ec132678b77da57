#pragma once

#include "platform/db/Statement.h"
#include "platform/db/Value.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace db {

// A client-side filter over the rows of a data set, in the notation the
// condition filter dialog writes:
//   NAME = 'x''y'   QTY >= 10.5   BILLDATE < '2024-01-31'   BillID=12
//   NAME LIKE '%扳手%'   NOT CODE LIKE 'A_1%'   FLAG = 1   NAME IS NULL
//   NAME LIKE '%50\%%' ESCAPE '\'
// combined with AND, OR, NOT and parentheses (NOT binds tighter than AND,
// AND tighter than OR). Comparison operators: = <> != > >= < <=. Field names
// are matched without case; "quoted" or [bracketed] names may hold blanks.
//
// A literal is compared as the type of the field it meets: numbers exactly
// as decimals, dates from 'yyyy-MM-dd' (or 'yyyy/M/d', with an optional time),
// text as text, case-sensitively unless asked otherwise. LIKE takes % for any
// run of characters and _ for one, and compares text forms; after ESCAPE a
// character that makes the next one match only itself. A field that is
// NULL satisfies only "<>" and "IS NULL".
//
// parse() and bind() throw DbError for a text that is not an expression
// (SQL code -104), a field that does not exist (-206) or a literal that does
// not suit its field (-413).
class FilterExpression
{
public:
    struct FieldRef
    {
        int index = -1;
        FieldType type = FieldType::Unknown;
    };
    using Resolver = std::function<std::optional<FieldRef>(const QString &name)>;
    using RowReader = std::function<Value(int fieldIndex)>;

    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    static FilterExpression parse(const QString &text);

    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] const QString &text() const;
    // Resolves the field names and converts each literal to its field's type.
    void bind(const Resolver &resolver, bool caseInsensitive = false);
    // Whether the row passes; bind() first. An empty expression passes all.
    [[nodiscard]] bool matches(const RowReader &row) const;

    // LIKE with % and _; a null escape: no escape character.
    [[nodiscard]] static bool like(QStringView text, QStringView pattern, bool caseInsensitive,
                                   QChar escape = {});

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
    bool m_caseInsensitive = false;
};

} // namespace db
