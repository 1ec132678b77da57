#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/Statement.h"

// One condition of the condition filter dialog: a field, a comparison and a
// value, joined to the conditions before it by "and" or "or".
struct FilterCondition
{
    enum Connective { And = 0, Or = 1 };
    // The twelve comparisons, numbered as the dialog lists them.
    enum Comparison {
        Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual, BeginsWith, NotBeginsWith, EndsWith,
        NotEndsWith, Contains, NotContains
    };

    int connective = And;
    int comparison = Equal;
    QString value;          // as typed or chosen; dates as yyyy-MM-dd, flags "是" or "否"
    QString fieldName;
    QString displayLabel;
    db::FieldType type = db::FieldType::VarChar;
    // A lookup field filters its key field by the key chosen with this
    // condition; `type` is then the key field's type.
    bool lookup = false;
    QString keyFieldName;
    QString keyValue;

    // "0;10;abc": connective, comparison and value as the dialog lists them.
    [[nodiscard]] QString entryText() const;
    // A line of the condition list: "并且 名称 包含 abc 。" (no connective on
    // the first line).
    [[nodiscard]] QString listText(bool first) const;

    // The names "等于" ... "不包含", in their order.
    [[nodiscard]] static const QStringList &comparisonNames();
    // The comparisons a field of this type offers, in their order (none for
    // binary fields); a lookup field offers those of its key's type.
    [[nodiscard]] static QList<int> comparisonsFor(db::FieldType type);

    // The data set's filter expression for the conditions, joined in order by
    // " AND " / " OR " without parentheses. Quoted values have their quotes
    // doubled; a value that is not a number stays quoted on a number field,
    // so the data set refuses it as a conversion error. "%", "_" and "\" of
    // a value compared by LIKE match themselves. A lookup field compares its
    // key field with the key chosen, by the comparison chosen.
    [[nodiscard]] static QString filterText(const QList<FilterCondition> &conditions);
};
