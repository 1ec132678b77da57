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

// Most goods of the monthly average are settled in one pass over their
// month, the rest row by row; either way the ledger must hold to the last
// digit what recomputing every balance row by row gives: halves rounded
// away from zero on both sides of zero, products beyond the range of a plain scaled product,
// receipts without an amount, returns, packages, a transfer to another
// warehouse, a later month, a value row, the moving average.
TEST_F(ProceduresTest, CostSettlementLeavesWhatTheRowByRowRecomputationGives)
{
    struct Row
    {
        int goods, store;
        const char *date;
        int io;
        const char *qty, *price, *amount; // nullptr: none
        int billType = 23, billId = 0, costMode = 0;
        const char *pack = "0", *ls = "0", *setPrice = nullptr;
    };
    const struct { int goods, costType; } goods[] = {{11, 3}, {12, 3}, {13, 3}, {14, 3}, {15, 3}, {16, 1}};
    for (const auto &g : goods)
        tr.execute("insert into bas_wareinf (goodsid, code, name, unitid, pernum, costtype) "
                   "values (?, 'T' || ?, 'T' || ?, 1, 1, ?)", {g.goods, g.goods, g.goods, g.costType});
    const Row rows[] = {
        // Cost 0.5: halves of the fourth place, then below zero.
        {11, S, "2024-05-02", 1, "2", "0.5", "1"},
        {11, S, "2024-05-03", -1, "1.9999", nullptr, nullptr},
        {11, S, "2024-05-04", -1, "0.0002", nullptr, nullptr},
        {11, S, "2024-05-05", -1, "0.00015", nullptr, nullptr},
        // A cost of six places on a million, issued far below zero; a
        // receipt with only a price; a return at cost; a row in June.
        {12, S, "2024-04-20", 1, "1000000.5", "3.333333", nullptr},
        {12, S, "2024-05-01", 1, "3", "3.333333", "10"},
        {12, S, "2024-05-02", -1, "4999999.999999", nullptr, nullptr},
        {12, S, "2024-05-03", 1, "0.5", nullptr, nullptr, 15, 0, 1},
        {12, S, "2024-05-04", 1, "1", "100", "100"},
        {12, S, "2024-06-01", -1, "1", nullptr, nullptr},
        // Packages and odd quantities, a receipt without an amount, all issued.
        {13, S, "2024-05-01", 1, "7", "1.1", "7.7", 23, 0, 0, "2", "1"},
        {13, S, "2024-05-02", 1, "3", "0.7", nullptr, 23, 0, 0, "1", "0"},
        {13, S, "2024-05-03", -1, "10", nullptr, nullptr, 23, 0, 0, "3", "1"},
        // A transfer to S2 in the month.
        {14, S, "2024-04-10", 1, "10", "2", "20"},
        {14, S, "2024-05-04", -1, "4", nullptr, nullptr, 26, 900},
        {14, S2, "2024-05-04", 1, "4", nullptr, nullptr, 26, 900, 2},
        {14, S, "2024-05-06", 1, "6", "3", "18"},
        // A value row in the month: settled row by row.
        {15, S, "2024-05-01", 1, "5", "2", "10"},
        {15, S, "2024-05-02", 0, nullptr, nullptr, nullptr, 31, 0, 3, "0", "0", "3"},
        {15, S, "2024-05-03", -1, "1", nullptr, nullptr},
        // The moving average.
        {16, S, "2024-05-01", 1, "3", "1", "1"},
        {16, S, "2024-05-02", -1, "1", nullptr, nullptr},
        {16, S, "2024-05-03", 1, "1", "0.1", "0.1"},
    };
    auto opt = [](const char *v) { return v ? db::Value(QString::fromLatin1(v)) : db::Value(); };
    for (const Row &r : rows) {
        // Outside a posting, the ledger trigger books the row and its balances.
        tr.execute("insert into bas_fullbill (id, billid, itemno, billtype, billdate, goodsid, storeid, ioflag, "
                   "quantity, price, amount, packnum, lsnum, costmode, setprice) "
                   "values (gen_id(gen_bas_fullbill, 1), ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {r.billId, r.billType, QString::fromLatin1(r.date), r.goods, r.store, r.io, opt(r.qty),
                    opt(r.price), opt(r.amount), opt(r.pack), opt(r.ls), r.costMode, opt(r.setPrice)});
    }
    tr.commit();

    auto snapshot = [this] {
        QStringList all;
        db::Statement q(tr, "select goodsid, storeid, id, quantity, price, amount, eqty, eprice, eamount, "
                            "epacknum, elsnum, setprice from bas_fullbill order by goodsid, storeid, billdate, id");
        q.execute();
        while (q.fetch()) {
            QStringList row;
            for (int c = 0; c < 12; ++c)
                row << (q.value(c).isNull() ? QStringLiteral("-") : q.value(c).toString());
            all << row.join(u' ');
        }
        return all;
    };
    tr.execute("execute procedure caclCb '2024-05-01','2024-05-31',1");
    tr.commit();
    const QStringList settled = snapshot();

    tr.execute("execute block as declare g int; declare s int; begin "
               "rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', '1'); "
               "for select distinct goodsid, storeid from bas_fullbill into :g, :s do "
               "execute procedure stock_mark (:g, :s, '2000-01-01', 0); "
               "execute procedure stock_recalc_pending; "
               "rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', null); end");
    tr.commit();
    EXPECT_EQ(snapshot(), settled);

    // The settlement did its work on the figures above.
    const std::vector<LedgerRow> halves = ledger(11, S);
    ASSERT_EQ(halves.size(), 4u);
    EXPECT_EQ(halves[2].eqty, dec("-0.0001"));
    EXPECT_EQ(halves[2].eamount, dec("-0.0001"));
    EXPECT_EQ(halves[3].amount, dec("0.0001"));
    EXPECT_EQ(halves[3].eamount, dec("-0.0001"));
    EXPECT_EQ(ledger(14, S2).at(0).price, dec("2.375")); // (20 + 18) / 16
    // June's issue at May's cost, no longer at the 100 of the last receipt.
    EXPECT_EQ(ledger(12, S).at(5).price, ledger(12, S).at(4).eprice);
    EXPECT_EQ(ledger(12, S).at(5).price, dec("3.33343"));
    EXPECT_EQ(value("select aprice from bas_wareinf where goodsid = 12"), dec("3.33343"));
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
