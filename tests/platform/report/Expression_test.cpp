/*
 * Tests the report expression language end to end: parsing text, evaluating operators, names,
 * functions and totals, and turning failures into a null result with a warning. TestScope takes
 * the renderer's place. resolve turns a name into a slot once, and value reads that slot at the
 * current row. The range and current-row members let totals walk rows and then put the row back.
 * Each case parses with Expression::parse, evaluates against the scope and compares the result's
 * display text.
 */
#include <gtest/gtest.h>

#include "platform/report/DataSource.h"
#include "platform/report/Expression.h"
#include "platform/report/Formatting.h"
#include "platform/report/ReportFunctions.h"

using db::Decimal;
using db::Value;
using report::Expression;

namespace {

// Rows and variables for expressions, as the renderer gives them.
class TestScope : public report::ExpressionScope
{
public:
    report::MemoryDataSource rows{{QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("名称")}};
    QHash<QString, Value> variables;
    int row = 0, begin = 0, end = 0;
    QStringList warnings;

    // Any qualifier other than none or 数据字段 is unknown (-1). Columns win over variables of the
    // same name.
    int resolve(const QString &qualifier, const QString &name) override
    {
        if (!qualifier.isEmpty() && qualifier != u"数据字段")
            return -1;
        if (const int c = rows.columnIndex(name); c >= 0)
            return c;
        // Variables get slots from 1000 up, by their place in the hash's key list; with 公司名称 alone
        // it is 1000. This needs the hash to stay unchanged between resolve and value, since value
        // looks the key up again by that position.
        return variables.contains(name) ? 1000 + int(variables.keys().indexOf(name)) : -1;
    }
    Value value(int slot) override
    {
        return slot >= 1000 ? variables.value(variables.keys().at(slot - 1000)) : rows.value(row, slot);
    }
    int rangeBegin() const override { return begin; }
    int rangeEnd() const override { return end; }
    int currentRow() const override { return row; }
    void setCurrentRow(int r) override { row = r; }
    void warn(const QString &m) override { warnings.append(m); }
};

// A parse failure is recorded as a test failure and returns "<parse error>", so the comparison
// fails too. Results go through displayText, so a null result shows as "".
QString evalText(TestScope &scope, const char *text)
{
    QString error;
    const auto e = Expression::parse(QString::fromUtf8(text), &error);
    EXPECT_TRUE(e) << text << ": " << error.toStdString();
    return e ? report::displayText(e->evaluate(scope)) : QStringLiteral("<parse error>");
}

} // namespace

class ExpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scope.rows.addRow({Decimal::fromString(u"2"), Decimal::fromString(u"1.25"), QStringLiteral("螺丝")});
        scope.rows.addRow({Decimal::fromString(u"3"), Decimal::fromString(u"0.10"), QStringLiteral("螺母")});
        // The third row's quantity is null, which the totals test uses to show that nulls are
        // skipped.
        scope.rows.addRow({Value(), Decimal::fromString(u"4"), QStringLiteral("垫片")});
        // The range is begin inclusive, end exclusive: 0..3 covers all three rows, so Count()
        // gives 3.
        scope.end = 3;
        scope.variables.insert(QStringLiteral("公司名称"), QStringLiteral("五金行"));
    }
    TestScope scope;
};

TEST_F(ExpressionTest, EvaluatesOperatorsNamesAndFunctions)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // The cases pin down mixed types: & and + with a text operand join as text ("1 & 2" gives
    // "12"), a true comparison shows as 1, and null + 1 gives 1.
    const Case cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-[数量] + 10", "8"},
        {"数量 * 单价", "2.5"},
        {"[数据字段.单价] * 4", "5"},
        {"数据字段.名称 + '/' + 公司名称", "螺丝/五金行"},
        {"'合计:' + 数量", "合计:2"},
        {"1 & 2", "12"},
        {"10 / 4", "2.5"},
        {"数量 > 1 and 名称 = '螺丝'", "1"},
        {"not (数量 <> 2) or false", "1"},
        {"IIf(数量 >= 3, 'many', 'few')", "few"},
        {"FormatFloat('#,##0.00', 1234.5)", "1,234.50"},
        {"Trim('  a ')", "a"},
        {"Abs(-1.5)", "1.5"},
        {"'it''s'", "it's"},
        {"\"双引号\"", "双引号"},
        {"null + 1", "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(evalText(scope, c.text), QString::fromUtf8(c.expected)) << c.text;
    EXPECT_TRUE(scope.warnings.isEmpty()) << scope.warnings.join(u';').toStdString();
}

TEST_F(ExpressionTest, TotalsRunOverTheScopeRangeAndSkipNulls)
{
    // The sum is 2×1.25 + 3×0.10 = 2.8, and the null-quantity row adds nothing. Count() counts
    // rows (3), while Count(数量) counts non-null values (2), so Avg is 5/2.
    EXPECT_EQ(evalText(scope, "Sum(数量 * 单价)"), "2.8");
    EXPECT_EQ(evalText(scope, "Sum(数量)"), "5");
    EXPECT_EQ(evalText(scope, "Count()"), "3");
    EXPECT_EQ(evalText(scope, "Count(数量)"), "2");
    EXPECT_EQ(evalText(scope, "Avg(数量)"), "2.5");
    EXPECT_EQ(evalText(scope, "Min(单价)"), "0.1");
    EXPECT_EQ(evalText(scope, "Max(名称)"), "螺母");
    // Narrowing the range to [1, 2) leaves only row 1, so Sum(数量) is 3.
    scope.begin = 1;
    scope.end = 2;
    EXPECT_EQ(evalText(scope, "Sum(数量)"), "3");
    EXPECT_EQ(scope.row, 0) << "the current row is restored after a total";
}

TEST_F(ExpressionTest, FailuresGiveNullAndAWarning)
{
    EXPECT_EQ(evalText(scope, "1 / 0"), "");
    EXPECT_EQ(evalText(scope, "没有的字段 + 1"), "");
    EXPECT_EQ(evalText(scope, "名称 * 2"), "");
    // Division by zero, an unknown name and text times a number each add exactly one warning.
    EXPECT_EQ(scope.warnings.size(), 3);
}

TEST(ExpressionParseTest, RefusesWhatIsNotTheLanguage)
{
    // The inputs are cut-off operands, unclosed brackets and quotes, an unknown function, a nested
    // total, IIf with too few arguments, an unknown operator, a doubled dot and an empty bracket
    // name.
    for (const char *text : {"1 +", "(1", "'open", "[a", "Foo(1)", "Sum(Sum(1))", "IIf(1, 2)", "1 $ 2", "a..b",
                             "[]"}) {
        QString error;
        EXPECT_FALSE(Expression::parse(QString::fromUtf8(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
    // Over-long text and 200 nested parentheses are refused as well.
    EXPECT_FALSE(Expression::parse(QString(5000, u'1')));
    QString deep(200, u'(');
    deep += u'1' + QString(200, u')');
    EXPECT_FALSE(Expression::parse(deep));
}

TEST(ExpressionParseTest, AddedFunctionsAreCalledByName)
{
    report::ReportFunctions::add({QStringLiteral("Twice"), QStringLiteral("d"), QStringLiteral("x"), 1, 1,
                                  [](const QList<Value> &a) { return Value(a[0].toDecimal() * Decimal(2)); }});
    TestScope scope;
    // The lowercase call reaches Twice, so lookup by name ignores case.
    EXPECT_EQ(evalText(scope, "twice(21)"), "42");
    // The function list is global, so the added function is removed again before the test ends.
    EXPECT_FALSE(report::ReportFunctions::add({QStringLiteral("Sum"), {}, {}, 1, 1, [](const QList<Value> &) { return Value(); }}));
    report::ReportFunctions::remove(QStringLiteral("Twice"));
    EXPECT_FALSE(Expression::parse(u"Twice(1)"));
}

TEST(ExpressionParseTest, KnowsWhenItNeedsThePageCount)
{
    EXPECT_TRUE(Expression::parse(u"'第' + Page + '页/共' + TotalPages + '页'")->usesTotalPages());
    EXPECT_FALSE(Expression::parse(u"Page")->usesTotalPages());
}
