// What the database refuses on bills, and what it still lets through: bills
// in use, approved bills and their lines, deleted bills and their lines.

#include "BillFixture.h"

namespace {

// Adds one shared setup to the bill fixture: stock received and then delivered.
class BillGuardsTest : public BillFixture
{
protected:
    int receiveAndDeliver()
    {
        postedBill("PUR_BUY", 1, "2024-05-01", {{G, "10", "5"}}, S, V);
        const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "4", "8"}, {G, "1", "8"}});
        return delivery;
    }
};

TEST_F(BillGuardsTest, ABillThatAnApprovedBillNamesCannotBeUnapproved)
{
    const int delivery = receiveAndDeliver();
    const int back = postedBill("SAL_SELL", 2, "2024-05-03", {{G, "1", "8", 14, delivery, 1}});
    const QString unapproveSql = QStringLiteral("update sal_sell set billstate = 0, checkorid = null where billid = ?");
    const QString code = tr.selectValue("select billcode from sal_sell where billid = ?", {back}).toString();
    // The refusal must name the return that blocks it, by its bill code.
    QString why = refusal(unapproveSql, {delivery});
    EXPECT_TRUE(why.contains(code)) << qPrintable(why);
    EXPECT_TRUE(why.contains(QStringLiteral("不能反核准"))) << qPrintable(why);
    EXPECT_EQ(onHand(G, S), dec("6")); // nothing was taken back

    // Money: a receipt that settles the delivery blocks it the same way.
    unapprove("SAL_SELL", back);
    // The return is unapproved first, so only the receipt can be what blocks the delivery now.
    const int pay = newBill("PAY_IN", 2, "2024-05-04");
    addPayLine("PAY_INDETAIL", pay, 1, 14, delivery, "10");
    approve("PAY_IN", pay);
    why = refusal(unapproveSql, {delivery});
    EXPECT_TRUE(why.contains(tr.selectValue("select billcode from pay_in where billid = ?", {pay}).toString()));

    // Once the later bills are unapproved the delivery can go back too.
    unapprove("PAY_IN", pay);
    unapprove("SAL_SELL", delivery);
    // With both later bills unapproved, the delivery goes back: 10 received and nothing out.
    EXPECT_EQ(onHand(G, S), dec("10"));
}

TEST_F(BillGuardsTest, ApprovedBillsKeepWhatTheyPostedButLineFlagsStayWritable)
{
    const int delivery = receiveAndDeliver();
    // Each change touches a posted value or removes rows. refusal rolls back after each one, so
    // every change is tried on the same posted delivery.
    const char *const changes[] = {
        "update sal_selldetail set salqty = 5 where billid = ?",
        "update sal_selldetail set goodsid = 2 where billid = ?",
        "delete from sal_selldetail where billid = ?",
        "update sal_sell set billdate = '2024-06-01' where billid = ?",
        "update sal_sell set storeid = 2 where billid = ?",
        "delete from sal_sell where billid = ?",
    };
    for (const char *sql : changes) {
        SCOPED_TRACE(sql);
        refusal(QString::fromLatin1(sql), {delivery});
    }
    // Adding a line to the approved bill is refused the same way.
    refusal("insert into sal_selldetail(billid, itemno, goodsid, salqty) values (?, 9, 1, 1)", {delivery});

    // Remarks and the program's own flags still change.
    tr.execute("update sal_selldetail set remark = '已送达' where billid = ?", {delivery});
    tr.execute("update sal_sell set remark = '月底结' where billid = ?", {delivery});
    // The commit going through is the check that these columns stay writable.
    tr.commit();

    // Line-complete flags of approved orders.
    const int order = postedBill("SAL_ORDER", 1, "2024-05-01", {{G, "5", "8"}});
    tr.execute("update sal_orderdetail set closed = 1 where billid = ?", {order});
    tr.commit();
    EXPECT_EQ(tr.selectValue("select closed from sal_orderdetail where billid = ?", {order}).toInt(), 1);
}

TEST_F(BillGuardsTest, AFinishedBillCannotBeUnapproved)
{
    const int order = postedBill("SAL_ORDER", 1, "2024-05-01", {{G, "5", "8"}});
    tr.execute("update sal_order set closed = 1 where billid = ?", {order});
    tr.commit();
    // The approved order cannot be unapproved while it is closed. Once CLOSED is cleared, the
    // plain unapprove must go through, or its exception ends the test.
    refusal("update sal_order set billstate = 0 where billid = ?", {order});
    tr.execute("update sal_order set closed = 0 where billid = ?", {order});
    tr.commit();
    unapprove("SAL_ORDER", order);
}

TEST_F(BillGuardsTest, DeletingASavedBillDeletesItsLines)
{
    const int order = savedBill("PUR_ORDER", 1, "2024-05-01", {{G, "5", "4"}, {G2, "1", "4"}}, S, V);
    // The order is only saved, so the delete is allowed and its two lines go with it.
    tr.execute("delete from pur_order where billid = ?", {order});
    tr.commit();
    EXPECT_EQ(tr.selectValue("select count(*) from pur_orderdetail where billid = ?", {order}).toInt(), 0);
}

TEST_F(BillGuardsTest, TheProgramCannotWriteWhatTheDatabaseKeeps)
{
    const int delivery = receiveAndDeliver();
    postedBill("SAL_SELL", 2, "2024-05-03", {{G, "1", "8", 14, delivery, 1}});
    // A window saving what it read earlier does not undo the database's sums.
    tr.execute("update sal_selldetail set referqty = 0, remark = 'x' where billid = ?", {delivery});
    tr.execute("update sal_sell set referamt = 99, ctraderid = 2, remark = 'x' where billid = ?", {delivery});
    tr.commit();
    EXPECT_EQ(value("select referqty from sal_selldetail where billid = ? and itemno = 1", {delivery}), dec("1"));
    EXPECT_EQ(value("select referamt from sal_sell where billid = ?", {delivery}), dec("0"));
    EXPECT_EQ(tr.selectValue("select ctraderid from sal_sell where billid = ?", {delivery}).toInt(), C);
}

TEST_F(BillGuardsTest, ABillIsApprovedOnlyWhileTheBillItNamesIsApproved)
{
    const int delivery = receiveAndDeliver();
    const QString deliveryCode = tr.selectValue("select billcode from sal_sell where billid = ?", {delivery}).toString();
    // The return and the receipt are only saved, so unapproving the delivery is still allowed.
    const int back = savedBill("SAL_SELL", 2, "2024-05-03", {{G, "1", "8", 14, delivery, 1}});
    const int pay = newBill("PAY_IN", 2, "2024-05-04");
    addPayLine("PAY_INDETAIL", pay, 1, 14, delivery, "10");
    unapprove("SAL_SELL", delivery);

    // Neither the return nor the receipt of a saved delivery is approved.
    for (const char *table : {"SAL_SELL", "PAY_IN"}) {
        SCOPED_TRACE(table);
        // The same approving update is run for both tables, with the id chosen by table, and each
        // refusal must name the delivery by its code.
        const QString why = refusal(QStringLiteral("update %1 set billstate = 1, checkorid = 1 where billid = ?")
                                        .arg(QString::fromLatin1(table)),
                                    {qstrcmp(table, "PAY_IN") == 0 ? pay : back});
        EXPECT_TRUE(why.contains(deliveryCode)) << qPrintable(why);
    }
    // The return was never approved, so nothing is counted as returned on the delivery's line.
    EXPECT_EQ(value("select referqty from sal_selldetail where billid = ? and itemno = 1", {delivery}), dec("0"));

    // Nor one that names a bill no longer there.
    tr.execute("delete from sal_sell where billid = ?", {delivery});
    tr.commit();
    // The delivery was only saved, so it deletes with its lines; approving the return must then be
    // refused with a text saying the bill is not there.
    EXPECT_TRUE(refusal("update sal_sell set billstate = 1 where billid = ?", {back}).contains(QStringLiteral("不存在")));
}

TEST_F(BillGuardsTest, ASavedBillThatAnApprovedBillNamesCannotBeDeleted)
{
    // An account set from before the rule: an approved return naming a
    // delivery that is only saved (written with the triggers off).
    const int delivery = savedBill("SAL_SELL", 1, "2024-05-02", {{G, "1", "8"}});
    const int back = savedBill("SAL_SELL", 2, "2024-05-03", {{G, "1", "8", 14, delivery, 1}});
    // With sal_sell_state off, the return can be approved while the delivery is only saved; the
    // trigger is on again, and committed, before the delete is tried.
    tr.execute("alter trigger sal_sell_state inactive");
    tr.commit();
    approve("SAL_SELL", back);
    tr.execute("alter trigger sal_sell_state active");
    tr.commit();
    // The refusal must name the approved return by its code.
    const QString why = refusal("delete from sal_sell where billid = ?", {delivery});
    EXPECT_TRUE(why.contains(tr.selectValue("select billcode from sal_sell where billid = ?", {back}).toString()))
        << qPrintable(why);
}

TEST_F(BillGuardsTest, CompletedOrdersAndQuotationsFollowTheirOwnRule)
{
    // Only the sales order (and the processing receipt and dispatch) keep a
    // completed bill approved; the purchase order and the quotations let it go.
    const struct { const char *master; const char *lines; bool refused; } cases[] = {
        {"SAL_ORDER", "SAL_ORDERDETAIL", true},
        {"PUR_ORDER", "PUR_ORDERDETAIL", false},
        {"SAL_RPICE", "SAL_RPICEDETAIL", false},
        {"PUR_RPICE", "PUR_RPICEDETAIL", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.master);
        // Each bill is saved, approved, then closed and committed before the unapprove is tried.
        const int id = newBill(c.master, 1, "2024-05-01");
        addLines(c.lines, id, {{G, "5", "8"}});
        approve(c.master, id);
        tr.execute(QStringLiteral("update %1 set closed = 1 where billid = ?").arg(QString::fromLatin1(c.master)), {id});
        tr.commit();
        const QString sql = QStringLiteral("update %1 set billstate = 0 where billid = ?").arg(QString::fromLatin1(c.master));
        // The unapprove is refused for the sales order; for the others it commits and the bill
        // keeps CLOSED = 1.
        if (c.refused) {
            refusal(sql, {id});
        } else {
            tr.execute(sql, {id});
            tr.commit();
            EXPECT_EQ(tr.selectValue(QStringLiteral("select closed from %1 where billid = ?")
                                         .arg(QString::fromLatin1(c.master)),
                                     {id})
                          .toInt(),
                      1);
        }
    }
}

TEST_F(BillGuardsTest, BasicFileRowsThatBillsNameCannotBeDeleted)
{
    // Adds rows with id 7 in each basic file, plus customer 8, and commits them before any bill
    // names them.
    tr.execute("insert into bas_company(traderid, code, name, isclient) values (7, 'C7', '客户七', 1)");
    tr.execute("insert into bas_company(traderid, code, name, isclient) values (8, 'C8', '客户八', 1)");
    tr.execute("insert into bas_depot(storeid, code, name) values (7, 'S7', '七号仓')");
    tr.execute("insert into bas_dept(departmentid, code, name) values (7, 'D7', '七部')");
    tr.execute("insert into bas_emp(empid, code, name) values (7, 'E7', '老七')");
    tr.execute("insert into bas_paymode(paymethodid, code, name) values (7, 'P7', '七付')");
    tr.execute("insert into cas_account(accountid, name) values (7, '七号户')");
    tr.execute("insert into bas_iotype(iotypeid, code, name, ioflag) values (7, 'T7', '七入', 1)");
    tr.execute("insert into bas_datalib(id, kind, code, name) values (7, 100, '7', '快递')");
    tr.commit();
    // Saved bills only, none approved: a delivery, an order with a shipping
    // mode, a settlement whose second trader is customer 8.
    const int delivery = newBill("SAL_SELL", 1, "2024-05-02", 7, 7);
    tr.execute("update sal_sell set departmentid = 7, empid = 7, paymethodid = 7, accountid = 7 where billid = ?",
               {delivery});
    const int receipt = newBill("DEPOT_OTHERIN", 1, "2024-05-02", S);
    tr.execute("update depot_otherin set iotypeid = 7 where billid = ?", {receipt});
    const int order = newBill("SAL_ORDER", 1, "2024-05-02");
    tr.execute("update sal_order set shiptype = 7 where billid = ?", {order});
    // A store of 0 means newBill writes no STOREID for the settlement; customer 8 is only its
    // second trader.
    const int check = newBill("PAY_CHEK", 4, "2024-05-02", 0, C);
    tr.execute("update pay_chek set ctraderid = 8 where billid = ?", {check});
    tr.commit();

    const char *const deletes[] = {
        "delete from bas_company where traderid = 7",  "delete from bas_company where traderid = 8",
        "delete from bas_depot where storeid = 7",     "delete from bas_dept where departmentid = 7",
        "delete from bas_emp where empid = 7",         "delete from bas_paymode where paymethodid = 7",
        "delete from cas_account where accountid = 7", "delete from bas_iotype where iotypeid = 7",
        "delete from bas_datalib where id = 7 and kind = 100",
    };
    // Each delete must fail as a foreign key does. expectInUse rolls back, so every row is still
    // there for the next delete.
    for (const char *sql : deletes)
        expectInUse(sql);
    // Once the bills are gone the rows go too; an entry of another list
    // kind with the same id never counted.
    tr.execute("insert into bas_datalib(id, kind, code, name) values (7, 20, '7', '规格')");
    tr.execute("delete from bas_datalib where id = 7 and kind = 20");
    // The bills are only saved, so each of these tables can be emptied, after which every delete
    // in the list goes through.
    for (const char *table : {"SAL_SELL", "DEPOT_OTHERIN", "SAL_ORDER", "PAY_CHEK"})
        tr.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
    for (const char *sql : deletes)
        tr.execute(QString::fromLatin1(sql));
    tr.commit();
}

TEST_F(BillGuardsTest, GoodsAndWarehousesInUseCannotBeDeleted)
{
    receiveAndDeliver();
    // The goods G and the warehouse S were received and delivered, so neither can be deleted.
    for (const char *sql : {"delete from bas_wareinf where goodsid = 1", "delete from bas_depot where storeid = 1"})
        expectInUse(sql);
}

} // namespace
