// Posting by the database when bills are approved and unapproved: stock on
// hand, the stock ledger with its running balances, executed quantities and
// settled amounts.

#include "BillFixture.h"

namespace {

using D = db::Decimal;

class PostingTest : public BillFixture
{
protected:
    struct Figures
    {
        D onHandS, onHandS2;
        std::vector<LedgerRow> ledgerS, ledgerS2;
        D deliveryReferQty, deliveryReferAmt;
        bool operator==(const Figures &) const = default;
    };

    Figures figures(int delivery)
    {
        return {onHand(G, S), onHand(G, S2), ledger(G, S), ledger(G, S2),
                value("select referqty from sal_selldetail where billid = ? and itemno = 1", {delivery}),
                value("select referamt from sal_sell where billid = ?", {delivery})};
    }

    // Ledger rows of bills lose their keys when reposted; compare the rest.
    static std::vector<LedgerRow> withoutBillIds(std::vector<LedgerRow> rows)
    {
        for (LedgerRow &r : rows)
            r.billId = 0;
        return rows;
    }
};

TEST_F(PostingTest, TradeScenarioPostsAndUnpostsExactly)
{
    // Goods received: 10 at 5 into S.
    const int receipt = postedBill("PUR_BUY", 1, "2024-05-01", {{G, "10", "5"}}, S, V);
    EXPECT_EQ(onHand(G, S), dec("10"));
    ASSERT_EQ(ledger(G, S).size(), 1u);
    EXPECT_EQ(ledger(G, S)[0], (LedgerRow{4, receipt, 1, 1, dec("10"), dec("5"), dec("50"), dec("10"), dec("5"), dec("50")}));

    // Delivery: 4 at 8, issued at the cost of 5; the plain columns of the
    // sales line come from the ones the window writes.
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "4", "8"}});
    EXPECT_EQ(onHand(G, S), dec("6"));
    EXPECT_EQ(ledger(G, S).back(), (LedgerRow{14, delivery, 1, -1, dec("4"), dec("5"), dec("20"), dec("6"), dec("5"), dec("30")}));
    db::Statement line(tr, "select quantity, price, amount, goodsamt from sal_selldetail where billid = ?");
    line.bind(0, delivery).execute();
    ASSERT_TRUE(line.fetch());
    EXPECT_EQ(line.value(0).toDecimal(), dec("4"));
    EXPECT_EQ(line.value(1).toDecimal(), dec("8"));
    EXPECT_EQ(line.value(2).toDecimal(), dec("32"));
    EXPECT_EQ(line.value(3).toDecimal(), dec("32"));
    line.close();
    EXPECT_EQ(tr.selectValue("select ctraderid from sal_sell where billid = ?", {delivery}).toInt(), C);

    // A return of 1 against the delivery line comes back at cost.
    const int back = postedBill("SAL_SELL", 2, "2024-05-03", {{G, "1", "8", 14, delivery, 1}});
    EXPECT_EQ(value("select referqty from sal_selldetail where billid = ? and itemno = 1", {delivery}), dec("1"));
    EXPECT_EQ(onHand(G, S), dec("7"));
    EXPECT_EQ(ledger(G, S).back(), (LedgerRow{15, back, 1, 1, dec("1"), dec("5"), dec("5"), dec("7"), dec("5"), dec("35")}));

    // A receipt of 20 against the delivery.
    const int pay = newBill("PAY_IN", 2, "2024-05-04");
    addPayLine("PAY_INDETAIL", pay, 1, 14, delivery, "20");
    approve("PAY_IN", pay);
    EXPECT_EQ(value("select referamt from sal_sell where billid = ?", {delivery}), dec("20"));
    EXPECT_EQ(value("select f_round(amount - referamt, 6) from sal_sell where billid = ?", {delivery}), dec("12"));

    // Unapproving everything leaves nothing; approving again gives the same.
    const Figures first = figures(delivery);
    unapprove("PAY_IN", pay);
    unapprove("SAL_SELL", back);
    unapprove("SAL_SELL", delivery);
    unapprove("PUR_BUY", receipt);
    EXPECT_FALSE(hasStockRow(G, S));
    EXPECT_TRUE(ledger(G, S).empty());
    EXPECT_EQ(value("select referqty from sal_selldetail where billid = ? and itemno = 1", {delivery}), dec("0"));
    EXPECT_EQ(value("select referamt from sal_sell where billid = ?", {delivery}), dec("0"));
    approve("PUR_BUY", receipt);
    approve("SAL_SELL", delivery);
    approve("SAL_SELL", back);
    approve("PAY_IN", pay);
    EXPECT_EQ(figures(delivery), first);

    // A transfer of 3 from S to S2 moves the stock at its cost.
    const int transfer = newBill("DEPOT_INOUT", 1, "2024-05-05");
    tr.execute("update depot_inout set instoreid = ? where billid = ?", {S2, transfer});
    tr.commit();
    addLines("DEPOT_INOUTDETAIL", transfer, {{G, "3", "0"}});
    approve("DEPOT_INOUT", transfer);
    EXPECT_EQ(onHand(G, S), dec("4"));
    EXPECT_EQ(onHand(G, S2), dec("3"));
    EXPECT_EQ(ledger(G, S2), (std::vector<LedgerRow>{{26, transfer, 1, 1, dec("3"), dec("5"), dec("15"), dec("3"), dec("5"), dec("15")}}));

    // Issuing all that is left leaves zero, with no amount left over.
    const int issue = postedBill("DEPOT_OTHEROUT", 1, "2024-05-06", {{G, "4", "0"}});
    EXPECT_EQ(onHand(G, S), dec("0"));
    EXPECT_EQ(ledger(G, S).back(), (LedgerRow{23, issue, 1, -1, dec("4"), dec("5"), dec("20"), dec("0"), dec("5"), dec("0")}));
}

TEST_F(PostingTest, ABackDatedReceiptRevaluesLaterRowsInEveryWarehouse)
{
    const int receipt = postedBill("PUR_BUY", 1, "2024-05-01", {{G, "10", "5"}}, S, V);
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "4", "8"}});
    const int transfer = newBill("DEPOT_INOUT", 1, "2024-05-03");
    tr.execute("update depot_inout set instoreid = ? where billid = ?", {S2, transfer});
    tr.commit();
    addLines("DEPOT_INOUTDETAIL", transfer, {{G, "2", "0"}});
    approve("DEPOT_INOUT", transfer);

    // 10 at 8 a month earlier: the later rows move up by 10 and the average
    // becomes 6.5 from the first receipt on, in S and in S2.
    const int earlier = postedBill("PUR_BUY", 1, "2024-04-01", {{G, "10", "8"}}, S, V);
    const std::vector<LedgerRow> expected{
        {4, earlier, 1, 1, dec("10"), dec("8"), dec("80"), dec("10"), dec("8"), dec("80")},
        {4, receipt, 1, 1, dec("10"), dec("5"), dec("50"), dec("20"), dec("6.5"), dec("130")},
        {14, delivery, 1, -1, dec("4"), dec("6.5"), dec("26"), dec("16"), dec("6.5"), dec("104")},
        {26, transfer, 1, -1, dec("2"), dec("6.5"), dec("13"), dec("14"), dec("6.5"), dec("91")},
    };
    EXPECT_EQ(ledger(G, S), expected);
    EXPECT_EQ(ledger(G, S2), (std::vector<LedgerRow>{{26, transfer, 1, 1, dec("2"), dec("6.5"), dec("13"), dec("2"), dec("6.5"), dec("13")}}));
    EXPECT_EQ(onHand(G, S), dec("14"));

    // Taking it back restores the figures before it.
    unapprove("PUR_BUY", earlier);
    EXPECT_EQ(ledger(G, S2), (std::vector<LedgerRow>{{26, transfer, 1, 1, dec("2"), dec("5"), dec("10"), dec("2"), dec("5"), dec("10")}}));
    EXPECT_EQ(ledger(G, S).back().eqty, dec("4"));
    EXPECT_EQ(ledger(G, S).back().eamount, dec("20"));
}

TEST_F(PostingTest, NegativeAndEmptyStockNeverDivideByZero)
{
    // Issue before any receipt: negative stock at the reference purchase
    // price of G (4); the receipt that brings it to exactly zero, then one
    // more receipt, which sets the cost to its own.
    postedBill("DEPOT_OTHEROUT", 1, "2024-05-01", {{G, "2", "0"}});
    EXPECT_EQ(onHand(G, S), dec("-2"));
    postedBill("DEPOT_OTHERIN", 1, "2024-05-02", {{G, "2", "3"}, {G, "5", "4"}});
    const std::vector<LedgerRow> rows = ledger(G, S);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].eqty, dec("-2"));
    EXPECT_EQ(rows[0].eamount, dec("-8"));
    EXPECT_EQ(rows[1].eqty, dec("0"));
    EXPECT_EQ(rows[1].eamount, dec("0"));
    EXPECT_EQ(rows[2].eqty, dec("5"));
    EXPECT_EQ(rows[2].eamount, dec("20"));
    EXPECT_EQ(rows[2].eprice, dec("4"));
}

TEST_F(PostingTest, AReceiptAfterAnIssueFromNothingValuesWhatItBringsBackAtItsOwnPrice)
{
    // G has a reference purchase price of 4, G2 none: the issue goes out at
    // it or at 0; either way 10 received at 4 leave 5 on hand at 4.
    const struct { int goods; const char *issuedAt; } cases[] = {{G, "4"}, {G2, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.goods);
        postedBill("DEPOT_OTHEROUT", 1, "2024-05-01", {{c.goods, "5", "0"}});
        EXPECT_EQ(ledger(c.goods, S).back().price, dec(c.issuedAt));
        postedBill("DEPOT_OTHERIN", 1, "2024-05-02", {{c.goods, "10", "4"}});
        const LedgerRow last = ledger(c.goods, S).back();
        EXPECT_EQ(last.eqty, dec("5"));
        EXPECT_EQ(last.eprice, dec("4"));
        EXPECT_EQ(last.eamount, dec("20"));
    }
}

TEST_F(PostingTest, AReturnIntoAWarehouseWithoutCostComesBackAtTheCostItWentOutAt)
{
    postedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "10", "5"}});
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "4", "8"}});

    // Returned into S2, which has never held G: at the delivery's cost 5;
    // a return naming no delivery at the reference purchase price 4.
    const int back = postedBill("SAL_SELL", 2, "2024-05-03", {{G, "1", "8", 14, delivery, 1}}, S2);
    EXPECT_EQ(ledger(G, S2).back().price, dec("5"));
    unapprove("SAL_SELL", back);
    postedBill("SAL_SELL", 2, "2024-05-03", {{G, "1", "8"}}, S2);
    EXPECT_EQ(ledger(G, S2).back().price, dec("4"));
}

TEST_F(PostingTest, ProductionReceiptsEnterStockAtThePriceTheirWindowsShow)
{
    // These windows keep the unit price in APRICE and PRICE at 0.
    const struct { const char *master; const char *lines; int type; const char *printView; } cases[] = {
        {"DEPOT_PRODUCTINOUT", "DEPOT_PRODUCTINOUTDETAIL", 76, "DEPOTPRODUCTINOUTREPORT"},
        {"DEPOT_PRODUCEINOUT", "DEPOT_PRODUCEINOUTDETAIL", 7077, "DEPOTPRODUCEINOUTREPORT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const int goods = c.type == 76 ? G : G2;
        const int first = newBill(c.master, 1, "2024-05-01");
        addLines(c.lines, first, {{goods, "10", "5"}});
        approve(c.master, first);
        const int second = newBill(c.master, 1, "2024-05-02");
        addLines(c.lines, second, {{goods, "10", "7"}});
        approve(c.master, second);
        EXPECT_EQ(ledger(goods, S).back(),
                  (LedgerRow{c.type, second, 1, 1, dec("10"), dec("7"), dec("70"), dec("20"), dec("6"), dec("120")}));

        // The views and the print view show the same price.
        EXPECT_EQ(value("select price from departinoutsum where billid = ? and goodsid = ?", {second, goods}),
                  dec("7"));
        EXPECT_EQ(value("select price from alldetail where billcode = ?",
                        {tr.selectValue(QStringLiteral("select billcode from %1 where billid = ?")
                                            .arg(QString::fromLatin1(c.master)),
                                        {second})}),
                  dec("7"));
        EXPECT_EQ(value(QStringLiteral("select \"单价\" from %1 where \"单据ID\" = ?").arg(QString::fromLatin1(c.printView)),
                        {second}),
                  dec("7"));
    }
    // The requisition shows its price in the department view and its print view too.
    const int requisition = postedBill("DEPOT_WAREINOUT", 1, "2024-05-03", {{G, "2", "6"}});
    EXPECT_EQ(value("select price from departinoutsum where billid = ?", {requisition}), dec("6"));
    EXPECT_EQ(value("select \"单价\" from depotwareinoutreport where \"单据ID\" = ?", {requisition}), dec("6"));
}

TEST_F(PostingTest, AStocktakeKeepsTheCountedPackagesOfAnUnchangedQuantity)
{
    // 24 received as 2 packages of 12; counted as 1 package and 12 loose.
    const int receipt = savedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "24", "5"}});
    tr.execute("update depot_otherindetail set d_pakage = 2, pakageqty = 12, modqty = 0 where billid = ?", {receipt});
    tr.commit();
    approve("DEPOT_OTHERIN", receipt);
    const int count = savedBill("DEPOT_CHECK", 1, "2024-05-02", {{G, "0", "5"}});
    tr.execute("update depot_checkdetail set accqty = 24, accdpage = 2, accmodqty = 0,"
               " d_pakage = -1, pakageqty = 12, modqty = 12 where billid = ?",
               {count});
    tr.commit();
    const auto packs = [this] {
        db::Statement q(tr, "select quantity, packnum, lsnum from bas_ondepot where goodsid = ? and storeid = ?");
        q.bindAll(G, S).execute();
        EXPECT_TRUE(q.fetch());
        return std::vector<D>{q.value(0).toDecimal(), q.value(1).toDecimal(), q.value(2).toDecimal()};
    };
    EXPECT_EQ(packs(), (std::vector<D>{dec("24"), dec("2"), dec("0")}));
    approve("DEPOT_CHECK", count);
    EXPECT_EQ(packs(), (std::vector<D>{dec("24"), dec("1"), dec("12")}));
    EXPECT_EQ(ledger(G, S).back().eamount, dec("120"));
    unapprove("DEPOT_CHECK", count);
    EXPECT_EQ(packs(), (std::vector<D>{dec("24"), dec("2"), dec("0")}));
}

TEST_F(PostingTest, LargeQuantitiesTimesPricesDoNotOverflow)
{
    // 9 999 999 x 99 999.99: the scaled product of two 6-place decimals would overflow.
    postedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "9999999", "99999.99"}});
    EXPECT_EQ(ledger(G, S).at(0).amount, dec("999999800000.01"));
    EXPECT_EQ(value("select f_mulamount(123456.789012, 7654321.123456) from rdb$database"),
              dec("944977907968.6022"));
}

TEST_F(PostingTest, StocktakeCostAdjustmentAndProcessingBills)
{
    postedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "10", "5"}});

    // Stocktake: counted 12 of G (+2), valued at its line price.
    postedBill("DEPOT_CHECK", 1, "2024-05-02", {{G, "2", "5"}});
    EXPECT_EQ(onHand(G, S), dec("12"));

    // Cost adjustment to 6: a value row, no quantity moved.
    const int adjust = postedBill("DEPOT_ADPRICE", 1, "2024-05-03", {{G, "12", "6"}});
    EXPECT_EQ(onHand(G, S), dec("12"));
    EXPECT_EQ(ledger(G, S).back(), (LedgerRow{31, adjust, 1, 0, dec("12"), dec("1"), dec("12"), dec("12"), dec("6"), dec("72")}));

    // Processing bills move stock only while the option says so.
    tr.execute("update basesysteminfo set datavalue = '0' where name = 'SenNotDepot'");
    tr.commit();
    const int sent = postedBill("SEN_OUT", 1, "2024-05-04", {{G, "3", "1"}}, S, V);
    EXPECT_EQ(onHand(G, S), dec("12"));
    tr.execute("update basesysteminfo set datavalue = '1' where name = 'SenNotDepot'");
    tr.commit();
    postedBill("SEN_OUT", 1, "2024-05-04", {{G, "3", "1"}}, S, V);
    EXPECT_EQ(onHand(G, S), dec("9"));
    // Taking back what was posted under the other setting stays exact.
    unapprove("SEN_OUT", sent);
    EXPECT_EQ(onHand(G, S), dec("9"));
}

TEST_F(PostingTest, OpeningRowsOfTheOpeningStockWindowCountAsStock)
{
    // As the opening-stock window writes them: the balance copied from the row.
    const int id = openingStock(G, S, "5", "2");
    EXPECT_EQ(onHand(G, S), dec("5"));
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "1", "8"}});
    EXPECT_EQ(ledger(G, S).back().price, dec("2"));

    // Editing the opening row revalues the later rows; deleting it takes its stock away.
    tr.execute("update bas_fullbill set quantity = 10, amount = 30, price = 3 where id = ?", {id});
    tr.commit();
    EXPECT_EQ(onHand(G, S), dec("9"));
    EXPECT_EQ(ledger(G, S).back().price, dec("3"));
    unapprove("SAL_SELL", delivery);
    tr.execute("delete from bas_fullbill where id = ?", {id});
    tr.commit();
    EXPECT_FALSE(hasStockRow(G, S));
}

} // namespace
