// The cost settlement caclCb with bills as the windows post them, every
// figure computed by hand: the monthly average with a cost adjustment, two
// warehouses linked by transfers both ways, the moving average untouched.
// After every step each warehouse's ledger adds up: its balance is the sum
// of its rows, and the stock list shows that balance.

#include "BillFixture.h"

namespace {

using D = db::Decimal;

class CostingTest : public BillFixture
{
protected:
    using Rows = std::vector<LedgerRow>;

    void costType(int goods, int type)
    {
        tr.execute("update bas_wareinf set costtype = ? where goodsid = ?", {type, goods});
        tr.commit();
    }
    // Settles the month of the warehouse; the names of the warehouses it settled.
    QString settle(int store, const char *first, const char *last)
    {
        const QString stores = tr.selectValue("execute procedure caclCb ?, ?, ?",
                                              {QString::fromLatin1(first), QString::fromLatin1(last), store})
                                   .toString();
        tr.commit();
        return stores;
    }
    QString settleMay(int store) { return settle(store, "2024-05-01", "2024-05-31"); }
    QString settleJune(int store) { return settle(store, "2024-06-01", "2024-06-30"); }
    int transfer(const char *date, int from, int to, const char *qty)
    {
        const int id = newBill("DEPOT_INOUT", 1, date, from);
        tr.execute("update depot_inout set instoreid = ? where billid = ?", {to, id});
        tr.commit();
        addLines("DEPOT_INOUTDETAIL", id, {{G, qty, "0"}});
        approve("DEPOT_INOUT", id);
        return id;
    }
    // The balance is the sum of the rows, in quantity and amount, and the
    // stock on hand and the stock list show it.
    void expectConsistent(int goods, int store)
    {
        SCOPED_TRACE(store);
        const Rows rows = ledger(goods, store);
        ASSERT_FALSE(rows.empty());
        D q, a;
        for (const LedgerRow &r : rows) {
            q += D(r.ioFlag) * r.qty;
            a += r.ioFlag == 0 ? r.amount : D(r.ioFlag) * r.amount;
        }
        EXPECT_EQ(rows.back().eqty, q);
        EXPECT_EQ(rows.back().eamount, a);
        EXPECT_EQ(onHand(goods, store), q);
        EXPECT_EQ(value("select amount from v_bas_ondepot where goodsid = ? and storeid = ?", {goods, store}), a);
    }
};

// ---- (a) the monthly average with a cost adjustment --------------------------
//
// G in S, costed by the monthly average; May and June:
//   04-20 other receipt   10 at 5      = 50      (April: the opening 10, 50)
//   05-02 goods received  20 at 8      = 160
//   05-03 delivery         6
//   05-05 return           1 of the delivery
//   05-08 transfer         5 to S2
//   05-10 cost adjustment  to 9, on the 20 then on hand (10 + 20 - 6 + 1 - 5)
//   05-12 other issue      4
//   05-20 other receipt   10 at 6      = 60
//   06-03 other issue      6
//   06-10 goods received   4 at 9      = 36
// May without the adjustment: C = (50 + 160 + 60) / (10 + 20 + 10) = 270 / 40
// = 6.75; the month ends at 26 x 6.75 = 175.5.
// May with it: the adjustment takes its 20 out of the pool at C and puts
// them back at 9, so C = (270 + 20 x 9) / (40 + 20) = 450 / 60 = 7.5, and its
// own row changes 20 x (9 - 7.5) = 30; the month ends at 26 x 7.5 = 195
// (= 50 + 160 - 45 + 7.5 - 37.5 + 30 - 30 + 60). S2 receives 5 at C.
// June: C = (May's 195 + 36) / (26 + 4) = 231 / 30 = 7.7, ending at
// 24 x 7.7 = 184.8; without the adjustment (175.5 + 36) / 30 = 7.05, 169.2.
struct Sequence
{
    const char *name;
    bool approveFirst; // approve the adjustment before any settlement
    friend void PrintTo(const Sequence &s, std::ostream *os) { *os << s.name; }
};

class MonthlyAverageTest : public CostingTest, public ::testing::WithParamInterface<Sequence>
{
protected:
    void SetUp() override
    {
        costType(G, 3);
        in1 = postedBill("DEPOT_OTHERIN", 1, "2024-04-20", {{G, "10", "5"}});
        buy = postedBill("PUR_BUY", 1, "2024-05-02", {{G, "20", "8"}}, S, V);
        sold = postedBill("SAL_SELL", 1, "2024-05-03", {{G, "6", "12"}});
        back = postedBill("SAL_SELL", 2, "2024-05-05", {{G, "1", "12", 14, sold, 1}});
        moved = transfer("2024-05-08", S, S2, "5");
        adjust = savedBill("DEPOT_ADPRICE", 1, "2024-05-10", {{G, "20", "9"}});
        out1 = postedBill("DEPOT_OTHEROUT", 1, "2024-05-12", {{G, "4", "0"}});
        in2 = postedBill("DEPOT_OTHERIN", 1, "2024-05-20", {{G, "10", "6"}});
        out2 = postedBill("DEPOT_OTHEROUT", 1, "2024-06-03", {{G, "6", "0"}});
        buy2 = postedBill("PUR_BUY", 1, "2024-06-10", {{G, "4", "9"}}, S, V);
    }

    // The ledger of S (May, then June) with May's cost c, its rows by hand.
    Rows expectedS(bool adjusted)
    {
        const char *c = adjusted ? "7.5" : "6.75";
        Rows rows{
            {22, in1, 1, 1, dec("10"), dec("5"), dec("50"), dec("10"), dec("5"), dec("50")},
            {4, buy, 1, 1, dec("20"), dec("8"), dec("160"), dec("30"), dec(c), dec(adjusted ? "225" : "202.5")},
            {14, sold, 1, -1, dec("6"), dec(c), dec(adjusted ? "45" : "40.5"), dec("24"), dec(c),
             dec(adjusted ? "180" : "162")},
            {15, back, 1, 1, dec("1"), dec(c), dec(c), dec("25"), dec(c), dec(adjusted ? "187.5" : "168.75")},
            {26, moved, 1, -1, dec("5"), dec(c), dec(adjusted ? "37.5" : "33.75"), dec("20"), dec(c),
             dec(adjusted ? "150" : "135")},
        };
        if (adjusted)
            rows.push_back({31, adjust, 1, 0, dec("20"), dec("1.5"), dec("30"), dec("20"), dec("9"), dec("180")});
        const char *june = adjusted ? "7.7" : "7.05";
        const Rows rest{
            {23, out1, 1, -1, dec("4"), dec(c), dec(adjusted ? "30" : "27"), dec("16"), dec(c),
             dec(adjusted ? "120" : "108")},
            {22, in2, 1, 1, dec("10"), dec("6"), dec("60"), dec("26"), dec(c), dec(adjusted ? "195" : "175.5")},
            {23, out2, 1, -1, dec("6"), dec(june), dec(adjusted ? "46.2" : "42.3"), dec("20"), dec(june),
             dec(adjusted ? "154" : "141")},
            {4, buy2, 1, 1, dec("4"), dec("9"), dec("36"), dec("24"), dec(june), dec(adjusted ? "184.8" : "169.2")},
        };
        rows.insert(rows.end(), rest.begin(), rest.end());
        return rows;
    }
    Rows expectedS2(bool adjusted)
    {
        const char *c = adjusted ? "7.5" : "6.75";
        const char *a = adjusted ? "37.5" : "33.75";
        return {{26, moved, 1, 1, dec("5"), dec(c), dec(a), dec("5"), dec(c), dec(a)}};
    }
    void expectFigures(bool adjusted)
    {
        SCOPED_TRACE(adjusted ? "adjusted" : "not adjusted");
        EXPECT_EQ(ledger(G, S), expectedS(adjusted));
        EXPECT_EQ(ledger(G, S2), expectedS2(adjusted));
        expectConsistent(G, S);
        expectConsistent(G, S2);
    }

    int in1 = 0, buy = 0, sold = 0, back = 0, moved = 0, adjust = 0, out1 = 0, in2 = 0, out2 = 0, buy2 = 0;
};

TEST_P(MonthlyAverageTest, AnAdjustmentIsPartOfTheMonthsAverageHoweverTheSettlementsFallAroundIt)
{
    if (GetParam().approveFirst) {
        // Approved into an unsettled month; June settled before May.
        approve("DEPOT_ADPRICE", adjust);
        EXPECT_EQ(settleJune(S), QStringLiteral("主仓"));
        EXPECT_EQ(settleMay(S), QStringLiteral("主仓、分仓"));
        expectFigures(true);
    } else {
        // Both months settled, then the adjustment approved into May: May
        // and June are settled again at once.
        EXPECT_EQ(settleMay(S), QStringLiteral("主仓、分仓"));
        settleJune(S);
        expectFigures(false);
        approve("DEPOT_ADPRICE", adjust);
        expectFigures(true);
    }
    // Settling again changes nothing; the receiving warehouse settles both.
    settleMay(S);
    expectFigures(true);
    EXPECT_EQ(settleMay(S2), QStringLiteral("分仓、主仓"));
    settleJune(S);
    expectFigures(true);
    EXPECT_EQ(value("select aprice from bas_wareinf where goodsid = ?", {G}), dec("7.7"));

    // Taking the adjustment back takes its value out of both months.
    unapprove("DEPOT_ADPRICE", adjust);
    expectFigures(false);
}

INSTANTIATE_TEST_SUITE_P(Sequences, MonthlyAverageTest,
                         ::testing::Values(Sequence{"SettledThenApproved", false}, Sequence{"ApprovedThenSettled", true}),
                         [](const ::testing::TestParamInfo<Sequence> &info) { return std::string(info.param.name); });

// ---- (b) two warehouses with transfers both ways ------------------------------
//
//   S:  04-20 opening 10 at 5 = 50; 05-02 received 6 at 9 = 54;
//       05-04 5 to S2; 05-06 4 from S2; 05-09 delivery 7.
//   S2: 04-20 opening 10 at 3 = 30; 05-07 other issue 3.
// Each warehouse's cost counts what came in from the other at the other's
// cost:
//   C(S)  = (50 + 54 + 4 x C(S2)) / (10 + 6 + 4) = (104 + 4 C(S2)) / 20
//   C(S2) = (30 + 5 x C(S)) / (10 + 5)           = (30 + 5 C(S)) / 15
// so 20 C(S) = 104 + 4 (2 + C(S) / 3), 56/3 C(S) = 112: C(S) = 6, C(S2) = 4.
// S ends at 8 x 6 = 48 (= 50 + 54 - 30 + 16 - 42), S2 at 8 x 4 = 32
// (= 30 + 30 - 16 - 12).
// The parameter: the main warehouse S is settled first.
class TwoWarehousesTest : public CostingTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TwoWarehousesTest, TransfersBothWaysSettleBothWarehousesAlikeInEitherOrder)
{
    costType(G, 3);
    const int openS = postedBill("DEPOT_OTHERIN", 1, "2024-04-20", {{G, "10", "5"}});
    const int openS2 = postedBill("DEPOT_OTHERIN", 1, "2024-04-20", {{G, "10", "3"}}, S2);
    const int buy = postedBill("PUR_BUY", 1, "2024-05-02", {{G, "6", "9"}}, S, V);
    const int there = transfer("2024-05-04", S, S2, "5");
    const int back = transfer("2024-05-06", S2, S, "4");
    const int issued = postedBill("DEPOT_OTHEROUT", 1, "2024-05-07", {{G, "3", "0"}}, S2);
    const int sold = postedBill("SAL_SELL", 1, "2024-05-09", {{G, "7", "12"}});
    const Rows s{
        {22, openS, 1, 1, dec("10"), dec("5"), dec("50"), dec("10"), dec("5"), dec("50")},
        {4, buy, 1, 1, dec("6"), dec("9"), dec("54"), dec("16"), dec("6"), dec("96")},
        {26, there, 1, -1, dec("5"), dec("6"), dec("30"), dec("11"), dec("6"), dec("66")},
        {26, back, 1, 1, dec("4"), dec("4"), dec("16"), dec("15"), dec("6"), dec("90")},
        {14, sold, 1, -1, dec("7"), dec("6"), dec("42"), dec("8"), dec("6"), dec("48")},
    };
    const Rows s2{
        {22, openS2, 1, 1, dec("10"), dec("3"), dec("30"), dec("10"), dec("3"), dec("30")},
        {26, there, 1, 1, dec("5"), dec("6"), dec("30"), dec("15"), dec("4"), dec("60")},
        {26, back, 1, -1, dec("4"), dec("4"), dec("16"), dec("11"), dec("4"), dec("44")},
        {23, issued, 1, -1, dec("3"), dec("4"), dec("12"), dec("8"), dec("4"), dec("32")},
    };
    const int first = GetParam() ? S : S2, second = GetParam() ? S2 : S;
    for (const int store : {first, second, first}) {
        SCOPED_TRACE(store);
        EXPECT_EQ(settleMay(store), store == S ? QStringLiteral("主仓、分仓") : QStringLiteral("分仓、主仓"));
        EXPECT_EQ(ledger(G, S), s);
        EXPECT_EQ(ledger(G, S2), s2);
        expectConsistent(G, S);
        expectConsistent(G, S2);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoWarehousesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "MainFirst" : "BranchFirst");
                         });

// ---- (c) the moving average ---------------------------------------------------
//
//   05-01 received 10 at 5 = 50; 05-03 adjusted to 6: 10 x (6 - 5) = +10,
//   60; 05-04 issued 4 at 6 = 24, 6 left, 36; 05-05 received 10 at 8 = 80:
//   16 for 116, 7.25. The settlement leaves it all as it is.
TEST_F(CostingTest, MovingAverageGoodsKeepTheirAdjustmentThroughTheSettlement)
{
    costType(G, 1);
    const int in1 = postedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "10", "5"}});
    const int adjust = postedBill("DEPOT_ADPRICE", 1, "2024-05-03", {{G, "10", "6"}});
    const int out = postedBill("DEPOT_OTHEROUT", 1, "2024-05-04", {{G, "4", "0"}});
    const int in2 = postedBill("DEPOT_OTHERIN", 1, "2024-05-05", {{G, "10", "8"}});
    const Rows expected{
        {22, in1, 1, 1, dec("10"), dec("5"), dec("50"), dec("10"), dec("5"), dec("50")},
        {31, adjust, 1, 0, dec("10"), dec("1"), dec("10"), dec("10"), dec("6"), dec("60")},
        {23, out, 1, -1, dec("4"), dec("6"), dec("24"), dec("6"), dec("6"), dec("36")},
        {22, in2, 1, 1, dec("10"), dec("8"), dec("80"), dec("16"), dec("7.25"), dec("116")},
    };
    EXPECT_EQ(ledger(G, S), expected);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(settleMay(S), QStringLiteral("主仓"));
        EXPECT_EQ(ledger(G, S), expected);
        expectConsistent(G, S);
    }
    EXPECT_EQ(value("select aprice from bas_wareinf where goodsid = ?", {G}), dec("7.25"));
}

} // namespace
