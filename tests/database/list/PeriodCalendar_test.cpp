// The list database: the ready account set and the calendar of periods.

#include "../TemplateDatabase.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

class ListDatabaseTest : public ::testing::Test
{
protected:
    // Fills the periods of the given day's year. The tests show twelve month rows, and a year
    // already filled is left as it is.
    void fill(const QString &day)
    {
        // As RunListSQL runs it: pasted date text, committed at once.
        tr.execute(QStringLiteral("execute procedure FIN_FUN0016 '%1'").arg(day));
        tr.commit();
    }

    // Lists a year's periods in month order as text: month number, then first and last day in ISO
    // form, e.g. "2 2024-02-01 2024-02-29". Whole rows can then be compared as strings.
    QList<QString> periods(int year)
    {
        db::Statement st(tr, QStringLiteral("select * from FIN_CYCLE where 1=1  and yearid=%1 order by monthid")
                                 .arg(year));
        st.execute();
        QList<QString> rows;
        while (st.fetch())
            rows << QStringLiteral("%1 %2 %3").arg(st.value(u"MONTHID").toInt())
                        .arg(st.value(u"SDATE").toDate().toString(Qt::ISODate),
                             st.value(u"EDATE").toDate().toString(Qt::ISODate));
        return rows;
    }

    // Declared before tr: members are built in declaration order, so the database exists when the
    // transaction is built on it.
    TemplateDatabase t{TemplateDatabase::Kind::AccountList};
    db::Transaction tr{t.db};
};

TEST_F(ListDatabaseTest, HoldsTheReadyAccountSet)
{
    db::Statement st(tr, QStringLiteral("select * from tbl_zd "));
    st.execute();
    // The list database holds exactly one account set, which the failing fetch below confirms.
    ASSERT_TRUE(st.fetch());
    EXPECT_FALSE(st.value(u"CODE").toString().isEmpty());
    EXPECT_FALSE(st.value(u"ZDNAME").toString().isEmpty());
    EXPECT_TRUE(st.value(u"DATAPATH").toString().isEmpty()); // the program folder's Data\tarvo.Fdb
    // Compared in lower case, so any spelling of localhost passes.
    EXPECT_EQ(st.value(u"SERVERNAME").toString().toLower(), "localhost");
    EXPECT_FALSE(st.fetch());
}

TEST_F(ListDatabaseTest, FillsTheTwelveMonthsOfALeapYearOnce)
{
    fill("2024-02-01");
    const QList<QString> rows = periods(2024);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0], "1 2024-01-01 2024-01-31");
    EXPECT_EQ(rows[1], "2 2024-02-01 2024-02-29");
    EXPECT_EQ(rows[3], "4 2024-04-01 2024-04-30");
    EXPECT_EQ(rows[11], "12 2024-12-01 2024-12-31");

    // Again, in another date format, after a period was changed: nothing changes.
    tr.execute("update fin_cycle set edate = '2024-03-30' where yearid = 2024 and monthid = 3");
    tr.commit();
    QList<QString> expected = periods(2024);
    // The slash form of a day in the same year. The rows must still match the edited ones and stay
    // twelve.
    fill("2024/7/1");
    EXPECT_EQ(periods(2024), expected);
    EXPECT_EQ(tr.selectValue("select count(*) from fin_cycle").toInt(), 12);
}

TEST_F(ListDatabaseTest, FebruaryOfACommonYearEndsOnThe28th)
{
    // 2023 is not divisible by four, so February has 28 days.
    fill("2023-05-01");
    const QList<QString> rows = periods(2023);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[1], "2 2023-02-01 2023-02-28");
}

} // namespace
