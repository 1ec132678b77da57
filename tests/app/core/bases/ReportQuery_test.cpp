/*
 * Checks ReportQuery::build, which joins a report's head, the clause of each filled condition in
 * the record's order, and its tail into SQL with ? markers plus a list of bound values. It also
 * checks literal, which writes those values back into the text for reading.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "app/core/bases/ReportQuery.h"

namespace {

using R = ReportDescriptor;

// The list's items: the first picks " and S=0", and the second has no clause.
constexpr const char16_t *kStates[] = {u"已保存", u"已审核"};
constexpr const char16_t *kStateClauses[] = {u" and S=0", nullptr};

// Condition a binds a contains pattern, b a begins pattern and d one or two dates with a clause
// for each case, s picks a fixed clause, and w binds its text as it is.
constexpr R::Condition kConditions[] = {
    {.label = u"名称:", .name = u"a", .clause = {u" and NAME like ? escape '\\'", nullptr, nullptr, R::Bind::Contains}},
    {.label = u"代号:", .control = R::Control::Edit, .name = u"b", .clause = {u" and CODE like ? escape '\\'", nullptr,
                                                                               nullptr, R::Bind::Begins}},
    {.label = u"日期:", .control = R::Control::Date, .name = u"d1", .name2 = u"d2",
     .clause = {u" and D>=? and D<=?", u" and D>=?", u" and D<=?", R::Bind::Date}},
    {.label = u"状态:", .control = R::Control::List, .name = u"s", .items = kStates, .choices = kStateClauses},
    {.label = u"仓库:", .name = u"w", .clause = {u" and W=?"}}};

constexpr R kRecord{.className = u"Tfrm_Test", .caption = u"测试", .reportId = u"1", .conditions = kConditions,
                    .head = u"select 1 from T where 1=1", .tail = u" group by 1"};

// An input holding only a text, for the conditions that take one.
ReportQuery::Input text(const char *s) { return {QString::fromUtf8(s)}; }

} // namespace

TEST(ReportQuery, EmptyConditionsGiveHeadThenTail)
{
    // With no inputs at all, the head is followed straight by the tail and nothing is bound.
    const ReportQuery q = ReportQuery::build(kRecord, {});
    EXPECT_EQ(q.sql(), QStringLiteral("select 1 from T where 1=1 group by 1"));
    EXPECT_TRUE(q.values().isEmpty());
}

// Each filled condition adds its clause in the record's order and binds its
// value: LIKE patterns keep the operator's "%", "_" and "\" as characters;
// a typed text ("T" below) binds as CAST(? AS VARCHAR(4000)), a date as it is.
TEST(ReportQuery, ClausesBindTheirValues)
{
    struct Case
    {
        QList<ReportQuery::Input> inputs;
        const char *sql;
        QList<db::Value> values;
    };
    const QDate d1(2024, 3, 1), d2(2024, 3, 31);
    const Case cases[] = {
        {{text("张")}, " and NAME like T escape '\\'", {QStringLiteral("%张%")}},
        {{text("50%_\\")}, " and NAME like T escape '\\'", {QStringLiteral("%50\\%\\_\\\\%")}},
        {{{}, text("A1")}, " and CODE like T escape '\\'", {QStringLiteral("A1%")}},
        {{{}, {}, {d1, d2}}, " and D>=? and D<=?", {d1, d2}},
        {{{}, {}, {d1, {}}}, " and D>=?", {d1}},
        {{{}, {}, {{}, d2}}, " and D<=?", {d2}},
        {{{}, {}, {}, {{}, {}, 0}}, " and S=0", {}},
        {{{}, {}, {}, {{}, {}, 1}}, "", {}}, // an item without a clause adds nothing
        {{{}, {}, {}, {}, text(" ")}, " and W=T", {QStringLiteral(" ")}}, // a blank counts as filled
        {{text("x"), {}, {}, {}, text("'")}, " and NAME like T escape '\\' and W=T", {QStringLiteral("%x%"), QStringLiteral("'")}},
    };
    for (const Case &c : cases) {
        const ReportQuery q = ReportQuery::build(kRecord, c.inputs);
        // The clause texts hold no other capital T, so the replace only turns each T marker into
        // the cast.
        const QString clauses = QString::fromUtf8(c.sql).replace(u'T', QStringLiteral("CAST(? AS VARCHAR(4000))"));
        EXPECT_EQ(q.sql(), QStringLiteral("select 1 from T where 1=1") + clauses + QStringLiteral(" group by 1"));
        EXPECT_EQ(q.values(), c.values) << c.sql;
    }
    // Read back, the widths are left out.
    EXPECT_EQ(ReportQuery::build(kRecord, {text("O'B")}).literal(),
              QStringLiteral("select 1 from T where 1=1 and NAME like '%O''B%' escape '\\' group by 1"));
}

TEST(ReportQuery, LiteralWritesValuesInWithQuotesDoubled)
{
    // The ? inside quotes is no marker; the five bare ones take the values in order. The null is
    // written as NULL, and the decimal keeps its scale as 1.50.
    const ReportQuery q(QStringLiteral("select '?' from T where A=? and B=? and C=? and D=? and E=?"),
                        {QStringLiteral("O'Brien"), QDate(2024, 3, 31), 7, db::Value(), db::Decimal::fromString(QStringLiteral("1.50"))});
    EXPECT_EQ(q.literal(),
              QStringLiteral("select '?' from T where A='O''Brien' and B='2024-03-31' and C=7 and D=NULL and E=1.50"));
}
