// Settled amounts and the trader of open bills: cash taken with a bill,
// receipts, payments, advances and the six kinds of settlement.

#include "BillFixture.h"

namespace {

class SettlementTest : public BillFixture
{
protected:
    using D = db::Decimal;

    // An approved delivery to C of 100 and goods received from V of 60.
    void SetUp() override
    {
        // Each bill's total is the product of its line's two numbers: 10 × 10 = 100 for the
        // delivery and 10 × 6 = 60 for the goods received. Later remainders such as 60 − 45 = 15
        // rest on these totals.
        delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "10", "10"}});
        receipt = postedBill("PUR_BUY", 1, "2024-05-01", {{G, "10", "6"}}, S, V);
    }

    // Reads the settled amount of any bill table. The table name is pasted into the query text
    // while the bill id is bound, so callers pass only fixed table names.
    D referAmt(const char *table, int billId)
    {
        return value(QStringLiteral("select referamt from %1 where billid = ?").arg(QString::fromLatin1(table)),
                     {billId});
    }
    // A trader with no advance value reads as 0 through coalesce, so tests can compare with 0
    // before any money arrives and after all of it is taken back.
    D advance(int trader) { return value("select coalesce(suramt, 0) from bas_company where traderid = ?", {trader}); }
    // Only sales bills are looked up, which is where the transfers in these tests move the
    // receivable.
    int settlingTrader(int billId)
    {
        return tr.selectValue("select ctraderid from sal_sell where billid = ?", {billId}).toInt();
    }
    // Creates an unapproved settlement of the given kind for trader, then writes other as its
    // counterpart trader and commits. Callers add the lines and approve. For kinds 1 and 2 the
    // tests pass the same trader twice.
    int settlement(int kind, int trader, int other)
    {
        const int id = newBill("PAY_CHEK", kind, "2024-05-05", 0, trader);
        tr.execute("update pay_chek set ctraderid = ? where billid = ?", {other, id});
        tr.commit();
        return id;
    }
    // An approved receipt (62) or payment (61) of that kind and total.
    int money(const char *table, int kind, int trader, const char *total)
    {
        // Created with a zero total, then given the total in a separate update and committed.
        // Callers add any lines and approve it themselves.
        const int id = newBill(table, kind, "2024-05-03", 0, trader);
        tr.execute(QStringLiteral("update %1 set amount = ? where billid = ?").arg(QString::fromLatin1(table)),
                   {dec(total), id});
        tr.commit();
        return id;
    }
    // Same update as in money, for bills whose lines are already added. It is committed before the
    // caller approves.
    void setTotal(const char *table, int id, const char *total)
    {
        tr.execute(QStringLiteral("update %1 set amount = ? where billid = ?").arg(QString::fromLatin1(table)),
                   {dec(total), id});
        tr.commit();
    }
    // Refusal messages name bills by this code, so tests look for it in the text refusal returns.
    QString code(const char *table, int id)
    {
        return tr.selectValue(QStringLiteral("select billcode from %1 where billid = ?").arg(QString::fromLatin1(table)),
                              {id})
            .toString();
    }

    // Ids of the two bills SetUp posts for every test. Each test starts with both unsettled.
    int delivery = 0;
    int receipt = 0;
};

TEST_F(SettlementTest, CashTakenWithTheBillCountsAsSettledWhileItIsApproved)
{
    // Saved but not approved, with one line of 1 at 30, so the cash of 30 covers the whole bill.
    const int cash = savedBill("SAL_SELL", 1, "2024-05-03", {{G, "1", "30"}});
    tr.execute("update sal_sell set payamt = 30, paymethodid = 1 where billid = ?", {cash});
    tr.commit();
    EXPECT_EQ(referAmt("SAL_SELL", cash), dec("0"));
    approve("SAL_SELL", cash);
    EXPECT_EQ(referAmt("SAL_SELL", cash), dec("30"));
    // No type 14 settlement row for this bill owes more than 0.0001 after rounding to six places.
    // A bill paid in full at entry never offers itself for settlement.
    EXPECT_EQ(tr.selectValue("select count(*) from paychekview where btype = 14 and bid = ?"
                             " and f_doubleabs(f_round(bshouldamt, 6)) >= 0.0001", {cash}).toInt(), 0);
    unapprove("SAL_SELL", cash);
    EXPECT_EQ(referAmt("SAL_SELL", cash), dec("0"));
}

TEST_F(SettlementTest, ReceiptsAndPaymentsSettleTheBillsTheyName)
{
    // A kind 2 payment to V whose line settles 45 of the goods received's 60.
    const int pay = newBill("PAY_OUT", 2, "2024-05-04", 0, V);
    addPayLine("PAY_OUTDETAIL", pay, 1, 4, receipt, "45");
    approve("PAY_OUT", pay);
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("45"));
    // The view's open amount is the rest: 60 − 45 = 15.
    EXPECT_EQ(value("select bshouldamt from paychekview where btype = 4 and bid = ?", {receipt}), dec("15"));
    EXPECT_EQ(tr.selectValue("select bioflag from paychekview where btype = 4 and bid = ?", {receipt}).toInt(), -1);
    unapprove("PAY_OUT", pay);
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("0"));
}

TEST_F(SettlementTest, AdvancesAreReceivedThenSetAgainstOpenBills)
{
    // A receipt with no lines, so its whole 80 becomes C's advance.
    const int advanceIn = newBill("PAY_IN", 1, "2024-05-03");
    tr.execute("update pay_in set amount = 80 where billid = ?", {advanceIn});
    tr.commit();
    approve("PAY_IN", advanceIn);
    EXPECT_EQ(advance(C), dec("80"));

    const int use = settlement(1, C, C);
    addPayLine("PAY_CHEKDETAIL", use, 1, 14, delivery, "70");
    tr.execute("update pay_chek set amount = 70 where billid = ?", {use});
    tr.commit();
    approve("PAY_CHEK", use);
    // 80 − 70 = 10 of the advance is left, and the delivery counts the 70 as settled.
    EXPECT_EQ(advance(C), dec("10"));
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("70"));

    // Taking both back restores everything.
    unapprove("PAY_CHEK", use);
    // The settlement is withdrawn first, because an advance that a settlement has spent cannot be
    // taken back, as a later test checks.
    unapprove("PAY_IN", advanceIn);
    EXPECT_EQ(advance(C), dec("0"));
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("0"));
}

TEST_F(SettlementTest, AReceivableSetAgainstAPayableSettlesBoth)
{
    // Kind 5: the customer's delivery against the supplier's goods received.
    const int offset = settlement(5, C, V);
    // The delivery line of 60 matches the receipt line of 60, so both bills settle by the same
    // amount and 40 of the delivery stays open.
    addPayLine("PAY_CHEKDETAIL", offset, 1, 14, delivery, "60");
    // The line numbered 101 with the trailing 1 is the second-grid line, the one naming the
    // payable.
    addPayLine("PAY_CHEKDETAIL", offset, 101, 4, receipt, "60", 1);
    approve("PAY_CHEK", offset);
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("60"));
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("60"));
    // Both bills are in use now.
    refusal("update pur_buy set billstate = 0 where billid = ?", {receipt});
    // Only after the offset is withdrawn can the goods received be released.
    unapprove("PAY_CHEK", offset);
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("0"));
}

TEST_F(SettlementTest, ATransferMovesTheOpenBillToAnotherTrader)
{
    tr.execute("insert into bas_company(traderid, code, name, isclient) values (3, 'C3', '新客户', 1)");
    tr.commit();
    // Kind 4: the receivable of C moves whole to customer 3.
    const int move = settlement(4, C, 3);
    // The line carries the whole 100 of the delivery.
    addPayLine("PAY_CHEKDETAIL", move, 1, 14, delivery, "100");
    approve("PAY_CHEK", move);
    // The trader changes but nothing is settled: the receivable moves, not the money.
    EXPECT_EQ(settlingTrader(delivery), 3);
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("0"));

    // A second transfer of the same bill away from C finds it gone.
    const int again = settlement(4, C, V);
    addPayLine("PAY_CHEKDETAIL", again, 1, 14, delivery, "100");
    // Approving by writing billstate directly runs the same checks, and the refusal names the
    // sales bill C no longer holds.
    const QString why = refusal("update pay_chek set billstate = 1 where billid = ?", {again});
    EXPECT_TRUE(why.contains(tr.selectValue("select billcode from sal_sell where billid = ?", {delivery}).toString()));

    unapprove("PAY_CHEK", move);
    EXPECT_EQ(settlingTrader(delivery), C);
}

TEST_F(SettlementTest, AnAdvanceWithLinesCreditsItsTotalOnce)
{
    // Kind 1 with lines: the lines settle, only the rest is advance.
    const struct { const char *line; const char *referAmt; const char *advance; } cases[] = {
        {"25", "25", "0"}, // 25 received gives 25 of credit, not 50
        {"10", "10", "15"},
    };
    // Each round withdraws its receipt, so the next starts with nothing settled and no advance.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const int pay = money("PAY_IN", 1, C, "25");
        addPayLine("PAY_INDETAIL", pay, 1, 14, delivery, c.line);
        approve("PAY_IN", pay);
        EXPECT_EQ(referAmt("SAL_SELL", delivery), dec(c.referAmt));
        // The advance is the total less the lines: 25 − 25 = 0, or 25 − 10 = 15.
        EXPECT_EQ(advance(C), dec(c.advance));
        unapprove("PAY_IN", pay);
        EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("0"));
        EXPECT_EQ(advance(C), dec("0"));
    }
}

TEST_F(SettlementTest, ASettlementPostsOnlyTheGridItsKindShows)
{
    // Trader 3 is both customer and vendor, so kind 3 can pay it and kind 4 can move a receivable
    // to it.
    tr.execute("insert into bas_company(traderid, code, name, isclient, isvendor) values (3, 'T3', '新单位', 1, 1)");
    tr.commit();
    // The advances that kinds 1 and 2 spend.
    approve("PAY_IN", money("PAY_IN", 1, C, "20"));
    approve("PAY_OUT", money("PAY_OUT", 1, V, "20"));
    // Each kind with a first-grid line and a second-grid line left from an
    // earlier kind 5 or 6, which the kind hides.
    const struct { int kind; int trader, other; int firstType; int hiddenType; } cases[] = {
        {1, C, C, 14, 4}, {2, V, V, 4, 14}, {3, V, 3, 4, 14}, {4, C, 3, 14, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The first-grid line names the bill of its type, the delivery for 14 and the goods
        // received for 4. The hidden line names the other bill.
        const int first = c.firstType == 14 ? delivery : receipt;
        const int hidden = c.hiddenType == 14 ? delivery : receipt;
        const char *hiddenTable = c.hiddenType == 14 ? "SAL_SELL" : "PUR_BUY";
        const int check = settlement(c.kind, c.trader, c.other);
        addPayLine("PAY_CHEKDETAIL", check, 1, c.firstType, first, "20");
        addPayLine("PAY_CHEKDETAIL", check, 101, c.hiddenType, hidden, "20", 1);
        setTotal("PAY_CHEK", check, "20");
        approve("PAY_CHEK", check);
        // The hidden line neither settles its bill nor moves it: the settled amount stays 0 and
        // the trader stays C or V.
        EXPECT_EQ(referAmt(hiddenTable, hidden), dec("0"));
        EXPECT_EQ(tr.selectValue(QStringLiteral("select ctraderid from %1 where billid = ?").arg(QString::fromLatin1(hiddenTable)),
                                 {hidden}).toInt(),
                  c.hiddenType == 14 ? C : V);
        // The hidden line does not hold its bill either.
        unapprove(hiddenTable, hidden);
        // Taking the hidden bill's approval back and giving it again both pass, which a bill held
        // by a settlement would refuse.
        approve(hiddenTable, hidden);
        // Withdrawing the settlement returns the advance it spent before the next kind runs.
        unapprove("PAY_CHEK", check);
    }
}

TEST_F(SettlementTest, AnAdvanceASettlementHasSpentCannotBeTakenBack)
{
    const int big = money("PAY_IN", 1, C, "80");
    approve("PAY_IN", big);
    const int small = money("PAY_IN", 1, C, "50");
    approve("PAY_IN", small);
    const int use = settlement(1, C, C);
    addPayLine("PAY_CHEKDETAIL", use, 1, 14, delivery, "70");
    setTotal("PAY_CHEK", use, "70");
    approve("PAY_CHEK", use);
    // 80 + 50 received, less the 70 spent, leaves 60.
    EXPECT_EQ(advance(C), dec("60"));

    // 80 back would leave -20: refused, naming the settlement; 50 is free.
    const QString why = refusal("update pay_in set billstate = 0, checkorid = null where billid = ?", {big});
    EXPECT_TRUE(why.contains(code("PAY_CHEK", use))) << qPrintable(why);
    EXPECT_EQ(advance(C), dec("60"));
    unapprove("PAY_IN", small);
    // Taking back the free 50 leaves 60 − 50 = 10, still too little for the 80 to go back.
    EXPECT_EQ(advance(C), dec("10"));
    refusal("update pay_in set billstate = 0 where billid = ?", {big});

    // Once the settlement is taken back the advance goes too.
    unapprove("PAY_CHEK", use);
    // With the settlement gone, the full 80 is free again.
    unapprove("PAY_IN", big);
    EXPECT_EQ(advance(C), dec("0"));
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("0"));
}

TEST_F(SettlementTest, ATransferStaysOnceTheNewTraderHasSettledTheBill)
{
    tr.execute("insert into bas_company(traderid, code, name, isclient) values (3, 'C3', '新客户', 1)");
    tr.commit();
    // C pays 30 before the receivable moves to customer 3: no hindrance.
    const int early = money("PAY_IN", 2, C, "30");
    addPayLine("PAY_INDETAIL", early, 1, 14, delivery, "30");
    approve("PAY_IN", early);
    const int move = settlement(4, C, 3);
    // Only the open 70 of the 100 moves.
    addPayLine("PAY_CHEKDETAIL", move, 1, 14, delivery, "70");
    approve("PAY_CHEK", move);
    // Withdrawing and approving again passes while customer 3 has paid nothing on the bill.
    unapprove("PAY_CHEK", move);
    approve("PAY_CHEK", move);

    // Customer 3 pays 40 of it: the transfer can no longer be taken back.
    const int late = money("PAY_IN", 2, 3, "40");
    addPayLine("PAY_INDETAIL", late, 1, 14, delivery, "40");
    approve("PAY_IN", late);
    const QString why = refusal("update pay_chek set billstate = 0 where billid = ?", {move});
    EXPECT_TRUE(why.contains(code("PAY_IN", late))) << qPrintable(why);
    EXPECT_EQ(settlingTrader(delivery), 3);

    // The late receipt goes first; only then can the transfer be withdrawn.
    unapprove("PAY_IN", late);
    unapprove("PAY_CHEK", move);
    EXPECT_EQ(settlingTrader(delivery), C);
    // C's early 30 still counts after the bill comes back.
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("30"));
}

} // namespace
