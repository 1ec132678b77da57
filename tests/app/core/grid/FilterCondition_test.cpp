/*
 * Checks how FilterCondition turns conditions into filter text, list lines and entry strings, and
 * which comparisons each field type offers. cond builds a condition whose label is its field name.
 * lookup builds one on TRADERNAME whose key field and key value are what the filter compares. The
 * cases fix quoting by field type, LIKE patterns and escaping, and how each condition's connective
 * joins it to the one before.
 */
#include <gtest/gtest.h>

#include "app/core/grid/FilterCondition.h"

using db::FieldType;

namespace {

FilterCondition cond(int connective, int comparison, const QString &field, FieldType type, const QString &value)
{
    FilterCondition c;
    c.connective = connective;
    c.comparison = comparison;
    c.fieldName = field;
    c.displayLabel = field;
    c.type = type;
    c.value = value;
    return c;
}

FilterCondition lookup(int comparison, const QString &key)
{
    // The shown value stays a fixed name; the filter text uses keyFieldName and keyValue, quoted
    // or not by the condition's type.
    FilterCondition c = cond(0, comparison, QStringLiteral("TRADERNAME"), FieldType::VarChar, QStringLiteral("某公司"));
    c.lookup = true;
    c.keyFieldName = QStringLiteral("TRADERID");
    c.keyValue = key;
    return c;
}

} // namespace

TEST(FilterConditionTest, TextOfOneConditionByComparisonAndType)
{
    const QString name = QStringLiteral("NAME");
    struct Case
    {
        FilterCondition c;
        const char *expected;
    };
    // Numeric and Integer values go bare, while BigInt ('7'), Date and text are quoted, and so is
    // the non-number x in a Double. Boolean turns its two words into 0 and 1, and a quote inside a
    // value is doubled (O''Neil).
    const Case cases[] = {
        {cond(0, FilterCondition::Equal, name, FieldType::VarChar, QStringLiteral("扳手")), "NAME = '扳手'"},
        {cond(0, FilterCondition::NotEqual, QStringLiteral("QTY"), FieldType::Numeric, QStringLiteral("10.5")), "QTY <> 10.5"},
        {cond(0, FilterCondition::Greater, QStringLiteral("QTY"), FieldType::Integer, QStringLiteral("3")), "QTY > 3"},
        {cond(0, FilterCondition::GreaterOrEqual, QStringLiteral("ID"), FieldType::BigInt, QStringLiteral("7")), "ID >= '7'"},
        {cond(0, FilterCondition::Less, QStringLiteral("BILLDATE"), FieldType::Date, QStringLiteral("2024-01-31")),
         "BILLDATE < '2024-01-31'"},
        {cond(0, FilterCondition::LessOrEqual, QStringLiteral("QTY"), FieldType::Double, QStringLiteral("x")), "QTY <= 'x'"},
        {cond(0, FilterCondition::BeginsWith, name, FieldType::VarChar, QStringLiteral("A")), "NAME LIKE 'A%'"},
        {cond(0, FilterCondition::NotBeginsWith, name, FieldType::VarChar, QStringLiteral("A")), "NOT NAME LIKE 'A%'"},
        {cond(0, FilterCondition::EndsWith, name, FieldType::VarChar, QStringLiteral("A")), "NAME LIKE '%A'"},
        {cond(0, FilterCondition::NotEndsWith, name, FieldType::VarChar, QStringLiteral("A")), "NOT NAME LIKE '%A'"},
        {cond(0, FilterCondition::Contains, name, FieldType::VarChar, QStringLiteral("O'Neil")), "NAME LIKE '%O''Neil%'"},
        {cond(0, FilterCondition::NotContains, name, FieldType::TextBlob, QStringLiteral("b")), "NOT NAME LIKE '%b%'"},
        {cond(0, FilterCondition::Equal, QStringLiteral("CLOSED"), FieldType::Boolean, QStringLiteral("否")), "CLOSED = 0"},
        {cond(0, FilterCondition::Equal, QStringLiteral("CLOSED"), FieldType::Boolean, QStringLiteral("是")), "CLOSED = 1"},
        {lookup(FilterCondition::Equal, QStringLiteral("12")), "TRADERID = '12'"},
        {lookup(FilterCondition::NotEqual, QStringLiteral("12")), "TRADERID <> '12'"},
        {[] {
             auto c = lookup(FilterCondition::NotEqual, QStringLiteral("12"));
             c.type = FieldType::Integer;
             return c;
         }(),
         "TRADERID <> 12"},
        // A lookup compares its key by the comparison chosen.
        {[] {
             auto c = lookup(FilterCondition::GreaterOrEqual, QStringLiteral("12"));
             c.type = FieldType::Integer;
             return c;
         }(),
         "TRADERID >= 12"},
        // "%" and "_" as typed match themselves.
        {cond(0, FilterCondition::Contains, name, FieldType::VarChar, QStringLiteral("50%")),
         "NAME LIKE '%50\\%%' ESCAPE '\\'"},
        {cond(0, FilterCondition::BeginsWith, name, FieldType::VarChar, QStringLiteral("A_1\\")),
         "NAME LIKE 'A\\_1\\\\%' ESCAPE '\\'"},
        {cond(0, FilterCondition::Contains, name, FieldType::VarChar, QStringLiteral("C:\\x")), "NAME LIKE '%C:\\x%'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterCondition::filterText({c.c}), QString::fromUtf8(c.expected)) << c.expected;
}

// The first condition's connective is never written; each later one joins with its own, 0 as AND
// and 1 as OR, giving A AND B OR NOT C AND TRADERID with no grouping. NOT follows the joining
// word, leaving two spaces, and an empty list gives empty text.
TEST(FilterConditionTest, ConditionsJoinInOrderWithoutParentheses)
{
    const QList<FilterCondition> list = {
        cond(1, FilterCondition::Equal, QStringLiteral("A"), FieldType::Integer, QStringLiteral("1")),
        cond(0, FilterCondition::Equal, QStringLiteral("B"), FieldType::Integer, QStringLiteral("2")),
        cond(1, FilterCondition::NotContains, QStringLiteral("C"), FieldType::VarChar, QStringLiteral("x")),
        lookup(FilterCondition::Equal, QStringLiteral("5")),
    };
    EXPECT_EQ(FilterCondition::filterText(list), QStringLiteral("A = 1 AND B = 2 OR  NOT C LIKE '%x%' AND TRADERID = '5'"));
    EXPECT_EQ(FilterCondition::filterText({}), QString());

    // Each lookup condition keeps the key chosen with it.
    EXPECT_EQ(FilterCondition::filterText({lookup(0, QStringLiteral("5")), [] {
                                               auto c = lookup(0, QStringLiteral("9"));
                                               c.connective = FilterCondition::Or;
                                               return c;
                                           }()}),
              QStringLiteral("TRADERID = '5' OR TRADERID = '9'"));
}

// listText(true) leaves out the connective word as for a first line, and false puts the Or word
// first. entryText is connective;comparison;value, here 1;10;value, with Contains numbered 10.
TEST(FilterConditionTest, ListLinesAndOfferedComparisons)
{
    auto c = cond(1, FilterCondition::Contains, QStringLiteral("NAME"), FieldType::VarChar, QStringLiteral("扳手"));
    c.displayLabel = QStringLiteral("品名");
    EXPECT_EQ(c.listText(true), QStringLiteral("品名 包含 扳手 。"));
    EXPECT_EQ(c.listText(false), QStringLiteral("或者 品名 包含 扳手 。"));
    EXPECT_EQ(c.entryText(), QStringLiteral("1;10;扳手"));

    // Numeric and Date offer six comparisons, Boolean only Equal and NotEqual (0 and 1), Blob
    // none, and VarChar twelve.
    EXPECT_EQ(FilterCondition::comparisonsFor(FieldType::Numeric).size(), 6);
    EXPECT_EQ(FilterCondition::comparisonsFor(FieldType::Date).size(), 6);
    EXPECT_EQ(FilterCondition::comparisonsFor(FieldType::Boolean), QList<int>({0, 1}));
    EXPECT_TRUE(FilterCondition::comparisonsFor(FieldType::Blob).isEmpty());
    EXPECT_EQ(FilterCondition::comparisonsFor(FieldType::VarChar).size(), 12);
}
