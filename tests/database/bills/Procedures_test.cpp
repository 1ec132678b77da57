// The procedures the windows call: default prices, the cost settlement,
// the period close, rights rows, the price tracking of sales.

#include "BillFixture.h"

namespace {

class ProceduresTest : public BillFixture
{
protected:
    db::Value defaultPrice(int kind, int goods, int trader, int store = 0)
    {
        return tr.selectValue(QStringLiteral("select DEFAULTPRICE from fin_fun0139(%1,%2,%3,0,%4)")
                                  .arg(kind).arg(goods).arg(trader).arg(store));
    }
    void option(const char *name, const char *value)
    {
        tr.execute("update basesysteminfo set datavalue = ? where upper(name) = upper(?)",
                   {QString::fromLatin1(value), QString::fromLatin1(name)});
        tr.commit();
    }
    QString option(const char *name)
    {
        return tr.selectValue("select * from fin_fun0026(?)", {QString::fromLatin1(name)}).toString();
    }
};

TEST_F(ProceduresTest, SalesDefaultPriceFollowsThePriceTrackingOption)
{
    option("PriceTrack", "0");
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("9")); // the reference sales price

    const int sold = newBill("SAL_SELL", 1, "2024-05-02");
    addLines("SAL_SELLDETAIL", sold, {{G, "1", "8"}});
    approve("SAL_SELL", sold);
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("8")); // the last deal with C
    EXPECT_EQ(defaultPrice(2, G, 0).toDecimal(), dec("9"));

    const int quote = newBill("SAL_RPICE", 1, "2024-05-01");
    addLines("SAL_RPICEDETAIL", quote, {{G, "", "7.5"}});
    approve("SAL_RPICE", quote);
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("7.5")); // the quotation first

    unapprove("SAL_RPICE", quote);
    option("PriceTrack", "1");
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("9")); // quotation, then reference

    option("PriceTrack", "2");
    const int bought = newBill("PUR_BUY", 1, "2024-05-01", S, V);
    addLines("PUR_BUYDETAIL", bought, {{G, "1", "5"}});
    approve("PUR_BUY", bought);
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("5.5")); // latest purchase + 10%
}

TEST_F(ProceduresTest, PurchaseAndStockDefaultPrices)
{
    EXPECT_EQ(defaultPrice(1, G, V).toDecimal(), dec("4")); // reference purchase price
    tr.execute("insert into bas_traderware(traderid, goodsid, finprice) values (?, ?, 3.8)", {V, G});
    tr.commit();
    EXPECT_EQ(defaultPrice(1, G, V).toDecimal(), dec("3.8")); // the supplier's own price
    const int bought = newBill("PUR_BUY", 1, "2024-05-01", S, V);
    addLines("PUR_BUYDETAIL", bought, {{G, "2", "3.5"}});
    approve("PUR_BUY", bought);
    EXPECT_EQ(defaultPrice(1, G, V).toDecimal(), dec("3.5")); // the last purchase

    EXPECT_EQ(defaultPrice(0, G, 0, S).toDecimal(), dec("3.5")); // running cost in S
    EXPECT_EQ(defaultPrice(0, G, 0, S2).toDecimal(), dec("4")); // nothing in S2: goods' price
    EXPECT_TRUE(defaultPrice(0, G2, 0, S).isNull());
    EXPECT_TRUE(defaultPrice(2, 999, C).isNull());
}

TEST_F(ProceduresTest, CostSettlementFixesTheMonthlyAverageOfGoodsCostedSo)
{
    tr.execute("update bas_wareinf set costtype = 3 where goodsid = ?", {G});
    tr.commit();
    const int in1 = newBill("DEPOT_OTHERIN", 1, "2024-05-01");
    addLines("DEPOT_OTHERINDETAIL", in1, {{G, "10", "5"}});
    approve("DEPOT_OTHERIN", in1);
    const int out1 = newBill("DEPOT_OTHEROUT", 1, "2024-05-02");
    addLines("DEPOT_OTHEROUTDETAIL", out1, {{G, "5", "0"}});
    approve("DEPOT_OTHEROUT", out1);
    const int in2 = newBill("DEPOT_OTHERIN", 1, "2024-05-03");
    addLines("DEPOT_OTHERINDETAIL", in2, {{G, "10", "8"}});
    approve("DEPOT_OTHERIN", in2);
    const int out2 = newBill("DEPOT_OTHEROUT", 1, "2024-05-04");
    addLines("DEPOT_OTHEROUTDETAIL", out2, {{G, "5", "0"}});
    approve("DEPOT_OTHEROUT", out2);
    // Moving average: issued at 5, then at 7.
    EXPECT_EQ(ledger(G, S)[3].price, dec("7"));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        tr.execute("execute procedure caclCb '2024-05-01','2024-05-31',1");
        tr.commit();
        const std::vector<LedgerRow> rows = ledger(G, S);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[1].price, dec("6.5")); // (50 + 80) / 20
        EXPECT_EQ(rows[3].price, dec("6.5"));
        EXPECT_EQ(rows[3].eqty, dec("10"));
        EXPECT_EQ(rows[3].eamount, dec("65"));
        EXPECT_EQ(value("select aprice from bas_wareinf where goodsid = ?", {G}), dec("6.5"));
    }

    // Back to the moving average when the goods changes its method.
    tr.execute("update bas_wareinf set costtype = 1 where goodsid = ?", {G});
    tr.execute("execute procedure caclCb '2024-05-01','2024-05-31',1");
    tr.commit();
    EXPECT_EQ(ledger(G, S)[3].price, dec("7"));
}

TEST_F(ProceduresTest, PeriodCloseMovesOneMonthAndReopenStopsAtTheStart)
{
    option("StartYear", "2024");
    option("StartMonth", "11");
    option("PosYear", "2024");
    option("PosMonth", "11");
    tr.execute(" Execute Procedure STA_FUN0077('T')");
    tr.execute(" Execute Procedure STA_FUN0077('T')");
    tr.commit();
    EXPECT_EQ(option("posyear"), "2025");
    EXPECT_EQ(option("posmonth"), "1");
    tr.execute(" Execute Procedure STA_FUN0077('F')");
    tr.execute(" Execute Procedure STA_FUN0077('F')");
    tr.commit();
    EXPECT_EQ(option("posyear"), "2024");
    EXPECT_EQ(option("posmonth"), "11");
    refusal(" Execute Procedure STA_FUN0077('F')");
}

TEST_F(ProceduresTest, RightsRowsForEveryModuleKeepingThoseThatExist)
{
    tr.execute("insert into bas_opter(opid, opcode, opname) values (5, 'U5', '操作员')");
    tr.execute("insert into bas_right(rightid, operid, modid, act_find) values (1, 5, 101, 1)");
    tr.commit();
    tr.execute("execute procedure ininright 1 ,5");
    tr.execute("execute procedure ininright 1 ,5");
    tr.commit();
    EXPECT_EQ(tr.selectValue("select count(*) from bas_right where rightid = 1 and operid = 5").toInt(),
              tr.selectValue("select count(*) from bas_modname").toInt());
    EXPECT_EQ(tr.selectValue("select act_find from bas_right where rightid = 1 and operid = 5 and modid = 101").toInt(), 1);
    EXPECT_EQ(tr.selectValue("select max(act_add) from bas_right where rightid = 1 and operid = 5").toInt(), 0);
    tr.execute("execute procedure ininright 2 ,5");
    tr.commit();
    EXPECT_EQ(tr.selectValue("select count(*) from bas_right where rightid = 2 and operid = 5").toInt(),
              tr.selectValue("select count(*) from bas_modname").toInt());
}

TEST_F(ProceduresTest, PriceTrackingRecordsEachLineOnce)
{
    const int sold = newBill("SAL_SELL", 1, "2024-05-02");
    addLines("SAL_SELLDETAIL", sold, {{G, "2", "8"}, {G, "1", "9.5"}});
    // As the delivery's approval calls it, once per line, each time it is approved.
    for (int attempt = 0; attempt < 2; ++attempt) {
        tr.execute("execute PROCEDURE GETSALREPORT 1,1,'2024-05-02',?,1,8,2", {sold});
        tr.execute("execute PROCEDURE GETSALREPORT 1,1,'2024-05-02',?,2,9.5,1", {sold});
        tr.commit();
    }
    // Only the line sold below the reference price 9, once.
    EXPECT_EQ(tr.selectValue("select count(*) from sal_report where referbillid = ?", {sold}).toInt(), 1);
    EXPECT_EQ(value("select rate from sal_report where referbillid = ?", {sold}), dec("0.888889"));
    approve("SAL_SELL", sold);
    unapprove("SAL_SELL", sold);
    EXPECT_EQ(tr.selectValue("select count(*) from sal_report where referbillid = ?", {sold}).toInt(), 0);
    tr.execute("execute PROCEDURE GETSALREPORT 1,1,'2024-05-02',?,1,8,2", {sold});
    tr.execute("delete from sal_sell where billid = ?", {sold});
    tr.commit();
    EXPECT_EQ(tr.selectValue("select count(*) from sal_report").toInt(), 0);
}

} // namespace
