// Two workstations posting at once: an approval and a change of the same
// bill's lines, and approvals that value the same goods and warehouse,
// never both commit; the second waits or fails with the database's lock
// conflict and, tried again, gives the figures of the two in turn.

#include "BillFixture.h"

namespace {

class ConcurrencyTest : public BillFixture
{
protected:
    using D = db::Decimal;

    // What the program does with a statement the server refuses for a
    // concurrent change: the transaction is rolled back and nothing is kept.
    static void expectConflict(db::Transaction &tr, const QString &sql, std::initializer_list<db::Value> values)
    {
        try {
            tr.execute(sql, values);
            ADD_FAILURE() << "went through beside an uncommitted change: " << qPrintable(sql);
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.hasEngineCode(db::DbError::LockConflict) || e.hasEngineCode(db::DbError::UpdateConflict))
                << qPrintable(e.message());
        }
        tr.rollback();
    }

    static QString approveSql(const char *table)
    {
        return QStringLiteral("update %1 set billstate = 1, checkorid = 1 where billid = ?").arg(QString::fromLatin1(table));
    }

    // 10 at 5 in S.
    void SetUp() override
    {
        postedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "10", "5"}});
    }
};

TEST_F(ConcurrencyTest, TheLinesOfABillBeingApprovedCannotChange)
{
    const int bill = savedBill("DEPOT_OTHEROUT", 1, "2024-05-02", {{G, "4", "0"}});
    db::Transaction other(secondWorkstation());

    // Workstation 1 approves and has not committed yet.
    tr.execute(approveSql("DEPOT_OTHEROUT"), {bill});
    expectConflict(other, "update depot_otheroutdetail set quantity = 9 where billid = ?", {bill});
    expectConflict(other, "delete from depot_otheroutdetail where billid = ?", {bill});
    expectConflict(other, "insert into depot_otheroutdetail (billid, itemno, goodsid, quantity) values (?, 2, 1, 5)",
                   {bill});
    // A remark posts nothing and may change meanwhile.
    other.execute("update depot_otheroutdetail set remark = '备注' where billid = ?", {bill});
    other.commit();
    tr.commit();
    EXPECT_EQ(onHand(G, S), dec("6"));

    // Once approved, the line is refused outright.
    db::Transaction again(secondWorkstation());
    try {
        again.execute("update depot_otheroutdetail set quantity = 9 where billid = ?", {bill});
        ADD_FAILURE() << "changed an approved line";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.sqlCode(), -836);
    }
}

TEST_F(ConcurrencyTest, AnApprovalWaitsForALineChangeNotYetCommitted)
{
    const int bill = savedBill("DEPOT_OTHEROUT", 1, "2024-05-02", {{G, "4", "0"}});
    db::Transaction other(secondWorkstation());

    // Workstation 2 saves a new quantity; workstation 1 approves meanwhile.
    other.execute("update depot_otheroutdetail set quantity = 7 where billid = ?", {bill});
    expectConflict(tr, approveSql("DEPOT_OTHEROUT"), {bill});
    other.commit();
    // Tried again, the approval posts the lines as saved.
    approve("DEPOT_OTHEROUT", bill);
    EXPECT_EQ(onHand(G, S), dec("3"));
}

TEST_F(ConcurrencyTest, ACostAdjustmentAndAReceiptOfTheSameGoodsPostOneAfterTheOther)
{
    const int receipt = savedBill("DEPOT_OTHERIN", 1, "2024-05-03", {{G, "10", "6"}});
    const int adjust = savedBill("DEPOT_ADPRICE", 1, "2024-05-03", {{G, "20", "8"}});
    db::Transaction other(secondWorkstation());

    tr.execute(approveSql("DEPOT_OTHERIN"), {receipt});
    expectConflict(other, approveSql("DEPOT_ADPRICE"), {adjust});
    tr.commit();
    other.execute(approveSql("DEPOT_ADPRICE"), {adjust});
    other.commit();

    // 10 at 5 + 10 at 6 = 110; revalued to 8: 160.
    const std::vector<LedgerRow> rows = ledger(G, S);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].eamount, dec("110"));
    EXPECT_EQ(rows[2], (LedgerRow{31, adjust, 1, 0, dec("20"), dec("2.5"), dec("50"), dec("20"), dec("8"), dec("160")}));
}

TEST_F(ConcurrencyTest, ADeliveryBesideAnUncommittedCostAdjustmentGoesOutAtTheNewCost)
{
    const int adjust = savedBill("DEPOT_ADPRICE", 1, "2024-05-03", {{G, "10", "8"}});
    const int delivery = savedBill("SAL_SELL", 1, "2024-05-03", {{G, "4", "9"}});
    db::Transaction other(secondWorkstation());

    other.execute(approveSql("DEPOT_ADPRICE"), {adjust});
    expectConflict(tr, approveSql("SAL_SELL"), {delivery});
    other.commit();
    approve("SAL_SELL", delivery);
    const std::vector<LedgerRow> rows = ledger(G, S);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].price, dec("8"));
    EXPECT_EQ(rows[2].eamount, dec("48"));
}

TEST_F(ConcurrencyTest, TheCostSettlementAndAnApprovalOfTheSameGoodsDoNotOverlap)
{
    tr.execute("update bas_wareinf set costtype = 3 where goodsid = ?", {G});
    tr.commit();
    const int issue = savedBill("DEPOT_OTHEROUT", 1, "2024-05-04", {{G, "2", "0"}});
    db::Transaction other(secondWorkstation());

    other.execute("execute procedure caclCb '2024-05-01','2024-05-31',1");
    expectConflict(tr, approveSql("DEPOT_OTHEROUT"), {issue});
    other.commit();
    approve("DEPOT_OTHEROUT", issue);
    EXPECT_EQ(onHand(G, S), dec("8"));
}

TEST_F(ConcurrencyTest, TwoReceiptsSettlingTheLastOfOneBillAtOnceCannotBothPass)
{
    // A delivery of 100 with 90 received: 10 open, which two receipts each
    // settle whole.
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "10", "10"}});
    int receipts[3];
    const char *amounts[] = {"90", "10", "10"};
    for (int i = 0; i < 3; ++i) {
        receipts[i] = newBill("PAY_IN", 2, "2024-05-03");
        addPayLine("PAY_INDETAIL", receipts[i], 1, 14, delivery, amounts[i]);
    }
    approve("PAY_IN", receipts[0]);
    db::Transaction other(secondWorkstation());

    // Workstation 1 approves the one, workstation 2 the other meanwhile.
    tr.execute(approveSql("PAY_IN"), {receipts[1]});
    expectConflict(other, approveSql("PAY_IN"), {receipts[2]});
    tr.commit();
    // Tried again, nothing is open any more.
    try {
        other.execute(approveSql("PAY_IN"), {receipts[2]});
        ADD_FAILURE() << "settled beyond the bill's amount";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.sqlCode(), -836);
        EXPECT_TRUE(e.textAfterFirstColon().contains(
            tr.selectValue("select billcode from sal_sell where billid = ?", {delivery}).toString()));
    }
    other.rollback();
    EXPECT_EQ(value("select referamt from sal_sell where billid = ?", {delivery}), dec("100"));
    EXPECT_EQ(tr.selectValue("select billstate from pay_in where billid = ?", {receipts[2]}).toInt(), 0);
}

} // namespace
