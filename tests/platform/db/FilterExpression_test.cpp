/*
 * Runs FilterExpression over four in-memory rows. run() parses the text, binds field names to
 * column positions and types through a resolver that ignores case, then keeps the ids of the rows
 * that match. The cases cover comparisons with literals converted to the field's type, LIKE with
 * wildcards and escapes, NULL handling, AND binding before OR, quoted names, and the SQL codes of
 * refused expressions.
 */
#include "platform/db/FilterExpression.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// A small table: the rows the expressions below are run over.
const QStringList Fields = {"BILLID", "NAME", "QTY", "BILLDATE", "FLAG", "单据ID"};
const FieldType Types[] = {FieldType::Integer, FieldType::VarChar, FieldType::Numeric, FieldType::Date,
                           FieldType::SmallInt, FieldType::Integer};

struct Row
{
    QList<Value> values;
};

// Row 3 has a NULL flag, and row 4 a NULL name, quantity and date, for the NULL cases.
const QList<Row> Rows = {
    {{1, "扳手 10mm", Decimal::fromString(u"2.50"), QDate(2024, 1, 5), 1, 101}},
    {{2, "Hammer O'Neil", Decimal::fromString(u"10"), QDate(2024, 1, 31), 0, 102}},
    {{3, "hammer small", Decimal::fromString(u"-1.25"), QDate(2024, 2, 1), Value(), 103}},
    {{4, Value(), Value(), Value(), 1, 104}},
};

// The ids of the rows that pass.
QList<int> run(const QString &text, bool ci = false)
{
    FilterExpression f = FilterExpression::parse(text);
    f.bind(
        [](const QString &name) -> std::optional<FilterExpression::FieldRef> {
            for (int i = 0; i < Fields.size(); ++i) {
                if (Fields[i].compare(name, Qt::CaseInsensitive) == 0)
                    return FilterExpression::FieldRef{i, Types[i]};
            }
            return std::nullopt;
        },
        ci);
    QList<int> ids;
    for (const Row &r : Rows) {
        // matches reads each value through the accessor by its bound index.
        if (f.matches([&r](int i) { return r.values[i]; }))
            ids << r.values[0].toInt();
    }
    return ids;
}

} // namespace

TEST(FilterExpression, SelectsTheRowsTheDialogsExpressionsDescribe)
{
    // A comparison with NULL fails, yet <> and NOT of a failed test let the NULL row pass, as row
    // 4 shows for NAME <> 'x' and row 3 for NOT (FLAG = 1). Quoted text is converted to the
    // field's type: '2.50' becomes a number, and '2024/1/5' or a date with a time becomes a date.
    const struct { const char *expr; QList<int> ids; } cases[] = {
        {"BillID=2", {2}},
        {"billid <> 2", {1, 3, 4}},
        {"QTY >2.5", {2}},
        {"QTY >= 2.5", {1, 2}},
        {"QTY < 0", {3}},
        {"QTY <= '2.50'", {1, 3}},
        {"NAME = 'Hammer O''Neil'", {2}},
        {"NAME LIKE 'ham%'", {3}},
        {"NAME LIKE '%mm%'", {1, 2, 3}},
        {"NAME LIKE '扳手%'", {1}},
        {"NAME LIKE '_ammer%'", {2, 3}},
        {" NOT NAME LIKE 'h%'", {1, 2, 4}}, // a NULL name does not start with "h"
        {"NOT NAME LIKE '%l'", {1, 4}},
        {"BILLDATE >= '2024-01-31'", {2, 3}},
        {"BILLDATE = '2024/1/5'", {1}},
        {"BILLDATE < '2024-02-01 00:00'", {1, 2}},
        {"FLAG = 1 AND QTY > 0 OR BILLID = 3", {1, 3}},
        {"FLAG = 1 AND (QTY > 0 OR BILLID = 4)", {1, 4}},
        {"NOT (FLAG = 1)", {2, 3}},
        {"FLAG = 0 OR FLAG = 1 AND BILLID = 4", {2, 4}}, // AND before OR
        {"NAME IS NULL", {4}},
        {"NAME IS NOT NULL AND QTY <> 10", {1, 3}},
        {"NAME <> 'x'", {1, 2, 3, 4}}, // NULL differs from everything
        {"\"单据ID\" = 103", {3}},
        {"单据ID >= 103", {3, 4}},
        {"[NAME] = 'hammer small'", {3}},
        {"", {1, 2, 3, 4}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.expr)), c.ids) << c.expr;
}

TEST(FilterExpression, CaseInsensitiveOptionCoversEqualityAndLike)
{
    // With ci set, equality and LIKE ignore case, so HAM% matches both Hammer and hammer.
    EXPECT_EQ(run("NAME LIKE 'HAM%'", true), (QList<int>{2, 3}));
    EXPECT_EQ(run("NAME = 'HAMMER SMALL'", true), (QList<int>{3}));
}

TEST(FilterExpression, BadExpressionsAreRefusedWithAClearError)
{
    // -104 for syntax, -206 for an unknown field, and -413 for a literal that does not convert to
    // the field's type, empty text to a number included.
    const struct { const char *expr; int sqlCode; } cases[] = {
        {"NAME = 'open", -104},
        {"NAME = ", -104},
        {"(QTY > 1", -104},
        {"QTY > 1 1", -104},
        {"NAME == 'x'", -104},
        {"NOPE = 1", -206},
        {"QTY > 'abc'", -413},
        {"QTY > ''", -413},
        {"BILLDATE = '31/01/2024'", -413},
    };
    for (const auto &c : cases) {
        try {
            run(QString::fromUtf8(c.expr));
            ADD_FAILURE() << "accepted: " << c.expr;
        } catch (const DbError &e) {
            EXPECT_EQ(e.sqlCode(), c.sqlCode) << c.expr << ": " << e.what();
        }
    }
}

TEST(FilterExpression, LikeWildcards)
{
    // % matches any run of characters, including none, and _ exactly one; the third argument makes
    // the match ignore case.
    EXPECT_TRUE(FilterExpression::like(u"abcabc", u"%abc", false));
    EXPECT_TRUE(FilterExpression::like(u"a%c", u"a%", false));
    EXPECT_TRUE(FilterExpression::like(u"", u"%", false));
    EXPECT_FALSE(FilterExpression::like(u"ab", u"a_c", false));
    EXPECT_TRUE(FilterExpression::like(u"xAyBz", u"%a%b%", true));
    EXPECT_FALSE(FilterExpression::like(u"xAyBz", u"%a%b%", false));
}

// A typed search text keeps its % and _ as plain characters.
TEST(FilterExpression, LikeEscapeMakesWildcardsPlain)
{
    // With backslash as the escape, \% is a literal percent, so the pattern means 50% followed by
    // anything, and 500off fails.
    EXPECT_TRUE(FilterExpression::like(u"50%off", u"50\\%%", false, u'\\'));
    EXPECT_FALSE(FilterExpression::like(u"500off", u"50\\%%", false, u'\\'));
    EXPECT_FALSE(FilterExpression::like(u"ab", u"a\\_", false, u'\\'));
    // A doubled escape stands for one backslash.
    EXPECT_TRUE(FilterExpression::like(u"a\\b", u"a\\\\b", false, u'\\'));
    EXPECT_EQ(run("NAME LIKE '%O''Neil%' ESCAPE '\\'"), (QList<int>{2}));
    // No name contains an underscore, so only BILLID = 3 passes.
    EXPECT_EQ(run("NAME LIKE '%\\_%' escape '\\' OR BILLID = 3"), (QList<int>{3}));
    // The escape must be a single character.
    EXPECT_THROW(run("NAME LIKE 'x' ESCAPE 'ab'"), DbError);
}
