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

    postedBill("SAL_SELL", 1, "2024-05-02", {{G, "1", "8"}});
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("8")); // the last deal with C
    EXPECT_EQ(defaultPrice(2, G, 0).toDecimal(), dec("9"));

    const int quote = postedBill("SAL_RPICE", 1, "2024-05-01", {{G, "", "7.5"}});
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("7.5")); // the quotation first

    unapprove("SAL_RPICE", quote);
    option("PriceTrack", "1");
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("9")); // quotation, then reference

    option("PriceTrack", "2");
    postedBill("PUR_BUY", 1, "2024-05-01", {{G, "1", "5"}}, S, V);
    EXPECT_EQ(defaultPrice(2, G, C).toDecimal(), dec("5.5")); // latest purchase + 10%
}

TEST_F(ProceduresTest, PurchaseAndStockDefaultPrices)
{
    EXPECT_EQ(defaultPrice(1, G, V).toDecimal(), dec("4")); // reference purchase price
    tr.execute("insert into bas_traderware(traderid, goodsid, finprice) values (?, ?, 3.8)", {V, G});
    tr.commit();
    EXPECT_EQ(defaultPrice(1, G, V).toDecimal(), dec("3.8")); // the supplier's own price
    postedBill("PUR_BUY", 1, "2024-05-01", {{G, "2", "3.5"}}, S, V);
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
    postedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "10", "5"}});
    postedBill("DEPOT_OTHEROUT", 1, "2024-05-02", {{G, "5", "0"}});
    postedBill("DEPOT_OTHERIN", 1, "2024-05-03", {{G, "10", "8"}});
    postedBill("DEPOT_OTHEROUT", 1, "2024-05-04", {{G, "5", "0"}});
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

TEST_F(ProceduresTest, CostSettlementGivesTheSameLedgerEveryRunAndNoNegativeAmountForStock)
{
    tr.execute("update bas_wareinf set costtype = 3 where goodsid = ?", {G});
    tr.commit();
    // April leaves 10 at 1. In May: 9 delivered, 2 of them returned, 100
    // received at 10, 50 issued. The month's cost: (10 + 1000) / 110.
    postedBill("DEPOT_OTHERIN", 1, "2024-04-20", {{G, "10", "1"}});
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "9", "12"}});
    postedBill("SAL_SELL", 2, "2024-05-03", {{G, "2", "12", 14, delivery, 1}});
    postedBill("DEPOT_OTHERIN", 1, "2024-05-04", {{G, "100", "10"}});
    postedBill("DEPOT_OTHEROUT", 1, "2024-05-05", {{G, "50", "0"}});

    std::vector<LedgerRow> first;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        tr.execute("execute procedure caclCb '2024-05-01','2024-05-31',1");
        tr.commit();
        const std::vector<LedgerRow> rows = ledger(G, S);
        ASSERT_EQ(rows.size(), 5u);
        if (run == 0)
            first = rows;
        EXPECT_EQ(rows, first);
        for (const LedgerRow &r : rows)
            EXPECT_FALSE(r.eqty > dec("0") && r.eamount < dec("0")) << r.billType << " " << r.billId;
        EXPECT_EQ(rows[1].price, dec("9.181818")); // the delivery
        EXPECT_EQ(rows[2].price, dec("9.181818")); // the return, at the month's cost
        EXPECT_EQ(rows[4].price, dec("9.181818"));
        EXPECT_EQ(rows[4].eqty, dec("53"));
        EXPECT_EQ(rows[4].eamount, dec("486.6364"));
        EXPECT_EQ(value("select aprice from bas_wareinf where goodsid = ?", {G}), dec("9.181818"));
    }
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
    const int sold = savedBill("SAL_SELL", 1, "2024-05-02", {{G, "2", "8"}, {G, "1", "9.5"}});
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
