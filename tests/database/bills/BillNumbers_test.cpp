// Bill numbers from FIN_FUN0140: prefix, date part, running number per
// bill table and prefix; never a number twice, nor one its table holds.

#include "../TemplateDatabase.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// Each test gets its own TemplateDatabase and a transaction on it. `t` is declared before `tr`, so
// the database exists before the transaction is built on `t.db` and outlives it on destruction.
class BillNumbersTest : public ::testing::Test
{
protected:
    TemplateDatabase t;
    db::Transaction tr{t.db};

    // As GetBillCode draws it: in a transaction of its own, committed at once.
    static QString draw(db::Transaction &tr, int billType, const char *date)
    {
        // The procedure returns the finished bill number as the first column of its result.
        db::Statement st(tr, "execute procedure FIN_FUN0140 ?, ?, ?");
        st.bindAll(1, billType, QString::fromLatin1(date)).execute();
        const QString code = st.value(0).toString();
        // The commit follows at once, so the number is final before the next draw. The test at the
        // rollback case shows the counter moves on even when the drawing transaction is rolled
        // back.
        tr.commit();
        return code;
    }
    // Draws on the fixture's own transaction, for bill type 14 unless another type is given.
    QString draw(const char *date, int billType = 14) { return draw(tr, billType, date); }

    void rule(const char *mode, const char *code, const char *sepa = "")
    {
        // Sets only bill type 14's rule, always with head 'XS'. `mode` picks the date part (年
        // year, 月 month, 日 day, 自定义 custom, i.e. none). `code` gives the first running number and
        // its width, and `sepa` goes between the date part and the number.
        tr.execute("update bas_billtype set head = 'XS', mode = ?, code = ?, sepa = ? where id = 14",
                   {QString::fromUtf8(mode), QString::fromUtf8(code), QString::fromUtf8(sepa)});
        tr.commit();
    }
};

// Worked case: mode 年月 on 2024-05-24 gives XS + 2405 + 0001. Code "1000" starts at 1000. Code "9"
// has one digit, and after 9 it grows to "10" rather than wrapping.
TEST_F(BillNumbersTest, EachNumberFormatOfTheOptionsWindow)
{
    // Each case on a bill type of its own, so that every counter starts anew.
    const struct { int type; const char *mode; const char *code; const char *sepa; const char *first; const char *second; } cases[] = {
        {14, "年", "0001", "", "XS240001", "XS240002"},
        {15, "年月", "0001", "", "XS24050001", "XS24050002"},
        {4, "年月日", "0001", "", "XS2405240001", "XS2405240002"},
        {5, "月年", "0001", "", "XS05240001", "XS05240002"},
        {12, "月日年", "0001", "", "XS0524240001", "XS0524240002"},
        {2, "自定义", "0001", "", "XS0001", "XS0002"},
        {22, "年月", "001", "-", "XS2405-001", "XS2405-002"},
        {23, "年", "1000", "", "XS241000", "XS241001"},
        {25, "年", "9", "", "XS249", "XS2410"},
    };
    // Each case rewrites and commits its type's rule before drawing twice on the same date, so the
    // second number shows the increment.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        tr.execute("update bas_billtype set head = 'XS', mode = ?, code = ?, sepa = ? where id = ?",
                   {QString::fromUtf8(c.mode), QString::fromUtf8(c.code), QString::fromUtf8(c.sepa), c.type});
        tr.commit();
        EXPECT_EQ(draw("2024-05-24", c.type), QString::fromLatin1(c.first));
        EXPECT_EQ(draw("2024-05-24", c.type), QString::fromLatin1(c.second));
    }
}

// May 31 continues May's count and June restarts at 0001. Going back to May 2 gives 0003, so each
// period keeps its own counter, not just the latest one.
TEST_F(BillNumbersTest, TheRunningNumberStartsAgainInEachPeriodAndTypesCountApart)
{
    rule("年月", "0001");
    EXPECT_EQ(draw("2024-05-24"), "XS24050001");
    EXPECT_EQ(draw("2024-05-31"), "XS24050002");
    EXPECT_EQ(draw("2024-06-01"), "XS24060001");
    EXPECT_EQ(draw("2024-05-02"), "XS24050003");
    // The purchase return has a counter of its own (the seeded rule: yymmdd).
    EXPECT_EQ(draw("2024-05-24", 5), "CT2405240001");
}

// XS240001 is drawn and its transaction rolled back, yet the next draw gives XS240002, so the
// number is not handed back.
TEST_F(BillNumbersTest, ANumberOnceGivenIsNeverGivenAgain)
{
    rule("年", "0001");
    db::Statement st(tr, "execute procedure FIN_FUN0140 ?, ?, ?");
    st.bindAll(1, 14, QStringLiteral("2024-05-24")).execute();
    const QString rolledBack = st.value(0).toString();
    tr.rollback();
    EXPECT_EQ(rolledBack, "XS240001");
    EXPECT_EQ(draw("2024-05-24"), "XS240002");

    // Another workstation, another attachment.
    db::Attachment other;
    // A second attachment to the same database file shares the same counter, so the two
    // attachments alternate 0003 and 0004.
    other.open(db::ConnectionString::parse(t.path));
    db::Transaction otherTr(other);
    EXPECT_EQ(draw(otherTr, 14, "2024-05-24"), "XS240003");
    EXPECT_EQ(draw("2024-05-24"), "XS240004");
}

// Four threads, each with its own attachment and transaction, draw 40 numbers each under a
// five-digit code.
TEST_F(BillNumbersTest, WorkstationsDrawingAtOnceGetDifferentNumbers)
{
    rule("年", "00001");
    constexpr int workers = 4, each = 40;
    std::vector<std::vector<QString>> drawn(workers);
    // One slot per worker; an empty string means that worker hit no DbError.
    std::vector<std::string> errors(workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            try {
                db::Attachment a;
                a.open(db::ConnectionString::parse(t.path));
                db::Transaction wt(a);
                for (int i = 0; i < each; ++i)
                    drawn[w].push_back(draw(wt, 14, "2024-05-24"));
            } catch (const db::DbError &e) {
                errors[w] = e.message().toStdString();
            }
        });
    for (std::thread &th : threads)
        th.join();
    std::set<QString> all;
    for (int w = 0; w < workers; ++w) {
        EXPECT_EQ(errors[w], "");
        all.insert(drawn[w].begin(), drawn[w].end());
    }
    // The set drops duplicates, so 160 entries means no two draws gave the same number.
    EXPECT_EQ(all.size(), size_t(workers * each));
    // With one prefix and a fixed width, the largest string is the largest number. XS2400160 means
    // the 160 draws used 1 to 160 with no gap.
    EXPECT_EQ(*all.rbegin(), QStringLiteral("XS2400160"));
}

// Types 14 and 15 both write SAL_SELL and get the same head and mode, so they draw from one shared
// sequence: 0001, 0002, 0003 alternating.
TEST_F(BillNumbersTest, TypesThatShareATableAndALayoutNeverDrawTheSameNumber)
{
    // The delivery and the return in SAL_SELL with one head and mode.
    tr.execute("update bas_billtype set head = 'XS', mode = '年', code = '0001', sepa = '' where id in (14, 15)");
    tr.commit();
    EXPECT_EQ(draw("2024-05-24", 14), "XS240001");
    EXPECT_EQ(draw("2024-05-24", 15), "XS240002");
    EXPECT_EQ(draw("2024-05-24", 14), "XS240003");
}

// 0002 and 0003 already exist in SAL_SELL, whatever their bill kind, so after 0001 the next draw
// skips to 0004. The 0004 in PUR_BUY does not block it, and the draw after that gives 0005.
TEST_F(BillNumbersTest, ANumberABillOfTheTableCarriesIsPassedOver)
{
    rule("年", "0001");
    // Typed by hand on a delivery, and on a return sharing the table.
    tr.execute("insert into sal_sell (billid, billcode, billkind, billstate) values (1, 'XS240002', 1, 0)");
    tr.execute("insert into sal_sell (billid, billcode, billkind, billstate) values (2, 'XS240003', 2, 0)");
    // The same number in another table does not count.
    tr.execute("insert into pur_buy (billid, billcode, billkind, billstate) values (1, 'XS240004', 1, 0)");
    tr.commit();
    EXPECT_EQ(draw("2024-05-24"), "XS240001");
    EXPECT_EQ(draw("2024-05-24"), "XS240004");
    EXPECT_EQ(draw("2024-05-24"), "XS240005");
}

// An unknown type is refused with SQL code -836, and the text after the first colon names the
// type. FAIL() runs only if no exception was raised.
TEST_F(BillNumbersTest, ATypeWithoutARuleIsRefused)
{
    try {
        draw("2024-05-24", 99);
        FAIL() << "a number for an unknown bill type";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.sqlCode(), -836);
        EXPECT_TRUE(e.textAfterFirstColon().contains(QStringLiteral("99")));
    }
}

} // namespace
