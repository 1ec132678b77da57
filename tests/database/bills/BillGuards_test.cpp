// What the database refuses on bills, and what it still lets through: bills
// in use, approved bills and their lines, deleted bills and their lines.

#include "BillFixture.h"

namespace {

class BillGuardsTest : public BillFixture
{
protected:
    int receiveAndDeliver()
    {
        const int receipt = newBill("PUR_BUY", 1, "2024-05-01", S, V);
        addLines("PUR_BUYDETAIL", receipt, {{G, "10", "5"}});
        approve("PUR_BUY", receipt);
        const int delivery = newBill("SAL_SELL", 1, "2024-05-02");
        addLines("SAL_SELLDETAIL", delivery, {{G, "4", "8"}, {G, "1", "8"}});
        approve("SAL_SELL", delivery);
        return delivery;
    }
};

TEST_F(BillGuardsTest, ABillThatAnApprovedBillNamesCannotBeUnapproved)
{
    const int delivery = receiveAndDeliver();
    const int back = newBill("SAL_SELL", 2, "2024-05-03");
    addLines("SAL_SELLDETAIL", back, {{G, "1", "8", 14, delivery, 1}});
    approve("SAL_SELL", back);
    const QString unapproveSql = QStringLiteral("update sal_sell set billstate = 0, checkorid = null where billid = ?");
    const QString code = tr.selectValue("select billcode from sal_sell where billid = ?", {back}).toString();
    QString why = refusal(unapproveSql, {delivery});
    EXPECT_TRUE(why.contains(code)) << qPrintable(why);
    EXPECT_TRUE(why.contains(QStringLiteral("不能反核准"))) << qPrintable(why);
    EXPECT_EQ(onHand(G, S), dec("6")); // nothing was taken back

    // Money: a receipt that settles the delivery blocks it the same way.
    unapprove("SAL_SELL", back);
    const int pay = newBill("PAY_IN", 2, "2024-05-04");
    addPayLine("PAY_INDETAIL", pay, 1, 14, delivery, "10");
    approve("PAY_IN", pay);
    why = refusal(unapproveSql, {delivery});
    EXPECT_TRUE(why.contains(tr.selectValue("select billcode from pay_in where billid = ?", {pay}).toString()));

    // Once the later bills are unapproved the delivery can go back too.
    unapprove("PAY_IN", pay);
    unapprove("SAL_SELL", delivery);
    EXPECT_EQ(onHand(G, S), dec("10"));
}

TEST_F(BillGuardsTest, ApprovedBillsKeepWhatTheyPostedButLineFlagsStayWritable)
{
    const int delivery = receiveAndDeliver();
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
    refusal("insert into sal_selldetail(billid, itemno, goodsid, salqty) values (?, 9, 1, 1)", {delivery});

    // Remarks and the program's own flags still change.
    tr.execute("update sal_selldetail set remark = '已送达' where billid = ?", {delivery});
    tr.execute("update sal_sell set remark = '月底结' where billid = ?", {delivery});
    tr.commit();

    // Line-complete flags of approved orders.
    const int order = newBill("SAL_ORDER", 1, "2024-05-01");
    addLines("SAL_ORDERDETAIL", order, {{G, "5", "8"}});
    approve("SAL_ORDER", order);
    tr.execute("update sal_orderdetail set closed = 1 where billid = ?", {order});
    tr.commit();
    EXPECT_EQ(tr.selectValue("select closed from sal_orderdetail where billid = ?", {order}).toInt(), 1);
}

TEST_F(BillGuardsTest, AFinishedBillCannotBeUnapproved)
{
    const int order = newBill("SAL_ORDER", 1, "2024-05-01");
    addLines("SAL_ORDERDETAIL", order, {{G, "5", "8"}});
    approve("SAL_ORDER", order);
    tr.execute("update sal_order set closed = 1 where billid = ?", {order});
    tr.commit();
    refusal("update sal_order set billstate = 0 where billid = ?", {order});
    tr.execute("update sal_order set closed = 0 where billid = ?", {order});
    tr.commit();
    unapprove("SAL_ORDER", order);
}

TEST_F(BillGuardsTest, DeletingASavedBillDeletesItsLines)
{
    const int order = newBill("PUR_ORDER", 1, "2024-05-01", S, V);
    addLines("PUR_ORDERDETAIL", order, {{G, "5", "4"}, {G2, "1", "4"}});
    tr.execute("delete from pur_order where billid = ?", {order});
    tr.commit();
    EXPECT_EQ(tr.selectValue("select count(*) from pur_orderdetail where billid = ?", {order}).toInt(), 0);
}

TEST_F(BillGuardsTest, TheProgramCannotWriteWhatTheDatabaseKeeps)
{
    const int delivery = receiveAndDeliver();
    const int back = newBill("SAL_SELL", 2, "2024-05-03");
    addLines("SAL_SELLDETAIL", back, {{G, "1", "8", 14, delivery, 1}});
    approve("SAL_SELL", back);
    // A window saving what it read earlier does not undo the database's sums.
    tr.execute("update sal_selldetail set referqty = 0, remark = 'x' where billid = ?", {delivery});
    tr.execute("update sal_sell set referamt = 99, ctraderid = 2, remark = 'x' where billid = ?", {delivery});
    tr.commit();
    EXPECT_EQ(value("select referqty from sal_selldetail where billid = ? and itemno = 1", {delivery}), dec("1"));
    EXPECT_EQ(value("select referamt from sal_sell where billid = ?", {delivery}), dec("0"));
    EXPECT_EQ(tr.selectValue("select ctraderid from sal_sell where billid = ?", {delivery}).toInt(), C);
}

TEST_F(BillGuardsTest, GoodsAndWarehousesInUseCannotBeDeleted)
{
    receiveAndDeliver();
    for (const char *sql : {"delete from bas_wareinf where goodsid = 1", "delete from bas_depot where storeid = 1"}) {
        SCOPED_TRACE(sql);
        try {
            tr.execute(QString::fromLatin1(sql));
            ADD_FAILURE() << "deleted";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.sqlCode(), -530);
        }
        tr.rollback();
    }
}

} // namespace
