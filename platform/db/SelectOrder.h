#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace db {

// One term of a select's ORDER BY.
struct OrderTerm
{
    // The result field the term orders by: a column of the select list
    // (named by its alias when the list gives the term's expression one), a
    // column name with its table alias dropped, or the one column inside a
    // function call ("strLen(code)" orders by CODE); empty for anything else.
    QString field;
    bool descending = false;

    friend bool operator==(const OrderTerm &, const OrderTerm &) = default;
};

// The terms of the select's top-level ORDER BY, in order; none when it has
// none. Text in quotes, comments and parenthesised parts (a derived table,
// a window's own order) are not searched.
[[nodiscard]] QList<OrderTerm> SelectOrder(const QString &select);

} // namespace db
