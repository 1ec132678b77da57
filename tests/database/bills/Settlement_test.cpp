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
        delivery = newBill("SAL_SELL", 1, "2024-05-02");
        addLines("SAL_SELLDETAIL", delivery, {{G, "10", "10"}});
        approve("SAL_SELL", delivery);
        receipt = newBill("PUR_BUY", 1, "2024-05-01", S, V);
        addLines("PUR_BUYDETAIL", receipt, {{G, "10", "6"}});
        approve("PUR_BUY", receipt);
    }

    D referAmt(const char *table, int billId)
    {
        return value(QStringLiteral("select referamt from %1 where billid = ?").arg(QString::fromLatin1(table)),
                     {billId});
    }
    D advance(int trader) { return value("select coalesce(suramt, 0) from bas_company where traderid = ?", {trader}); }
    int settlingTrader(int billId)
    {
        return tr.selectValue("select ctraderid from sal_sell where billid = ?", {billId}).toInt();
    }
    int settlement(int kind, int trader, int other)
    {
        const int id = newBill("PAY_CHEK", kind, "2024-05-05", 0, trader);
        tr.execute("update pay_chek set ctraderid = ? where billid = ?", {other, id});
        tr.commit();
        return id;
    }

    int delivery = 0;
    int receipt = 0;
};

TEST_F(SettlementTest, CashTakenWithTheBillCountsAsSettledWhileItIsApproved)
{
    const int cash = newBill("SAL_SELL", 1, "2024-05-03");
    addLines("SAL_SELLDETAIL", cash, {{G, "1", "30"}});
    tr.execute("update sal_sell set payamt = 30, paymethodid = 1 where billid = ?", {cash});
    tr.commit();
    EXPECT_EQ(referAmt("SAL_SELL", cash), dec("0"));
    approve("SAL_SELL", cash);
    EXPECT_EQ(referAmt("SAL_SELL", cash), dec("30"));
    EXPECT_EQ(tr.selectValue("select count(*) from paychekview where btype = 14 and bid = ?"
                             " and f_doubleabs(f_round(bshouldamt, 6)) >= 0.0001", {cash}).toInt(), 0);
    unapprove("SAL_SELL", cash);
    EXPECT_EQ(referAmt("SAL_SELL", cash), dec("0"));
}

TEST_F(SettlementTest, ReceiptsAndPaymentsSettleTheBillsTheyName)
{
    const int pay = newBill("PAY_OUT", 2, "2024-05-04", 0, V);
    addPayLine("PAY_OUTDETAIL", pay, 1, 4, receipt, "45");
    approve("PAY_OUT", pay);
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("45"));
    EXPECT_EQ(value("select bshouldamt from paychekview where btype = 4 and bid = ?", {receipt}), dec("15"));
    EXPECT_EQ(tr.selectValue("select bioflag from paychekview where btype = 4 and bid = ?", {receipt}).toInt(), -1);
    unapprove("PAY_OUT", pay);
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("0"));
}

TEST_F(SettlementTest, AdvancesAreReceivedThenSetAgainstOpenBills)
{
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
    EXPECT_EQ(advance(C), dec("10"));
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("70"));

    // Taking both back restores everything.
    unapprove("PAY_CHEK", use);
    unapprove("PAY_IN", advanceIn);
    EXPECT_EQ(advance(C), dec("0"));
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("0"));
}

TEST_F(SettlementTest, AReceivableSetAgainstAPayableSettlesBoth)
{
    // Kind 5: the customer's delivery against the supplier's goods received.
    const int offset = settlement(5, C, V);
    addPayLine("PAY_CHEKDETAIL", offset, 1, 14, delivery, "60");
    addPayLine("PAY_CHEKDETAIL", offset, 101, 4, receipt, "60", 1);
    approve("PAY_CHEK", offset);
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("60"));
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("60"));
    // Both bills are in use now.
    refusal("update pur_buy set billstate = 0 where billid = ?", {receipt});
    unapprove("PAY_CHEK", offset);
    EXPECT_EQ(referAmt("PUR_BUY", receipt), dec("0"));
}

TEST_F(SettlementTest, ATransferMovesTheOpenBillToAnotherTrader)
{
    tr.execute("insert into bas_company(traderid, code, name, isclient) values (3, 'C3', '新客户', 1)");
    tr.commit();
    // Kind 4: the receivable of C moves whole to customer 3.
    const int move = settlement(4, C, 3);
    addPayLine("PAY_CHEKDETAIL", move, 1, 14, delivery, "100");
    approve("PAY_CHEK", move);
    EXPECT_EQ(settlingTrader(delivery), 3);
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("0"));

    // A second transfer of the same bill away from C finds it gone.
    const int again = settlement(4, C, V);
    addPayLine("PAY_CHEKDETAIL", again, 1, 14, delivery, "100");
    const QString why = refusal("update pay_chek set billstate = 1 where billid = ?", {again});
    EXPECT_TRUE(why.contains(tr.selectValue("select billcode from sal_sell where billid = ?", {delivery}).toString()));

    unapprove("PAY_CHEK", move);
    EXPECT_EQ(settlingTrader(delivery), C);
}

} // namespace
