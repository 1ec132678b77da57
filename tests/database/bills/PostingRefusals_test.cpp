// What the database refuses to book, and how a refusal leaves every figure
// as it was: a stock bill without a warehouse, money lines that settle a
// bill beyond its amount or spend more advance than there is, and a bill
// number another bill of the table carries.

#include "BillFixture.h"

#include "app/core/kit/BillType.h"

#include <vector>

namespace {

using D = db::Decimal;

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

class PostingRefusalsTest : public BillFixture
{
protected:
    QString code(const char *table, int id)
    {
        return tr.selectValue(QStringLiteral("select billcode from %1 where billid = ?").arg(QString::fromLatin1(table)),
                              {id})
            .toString();
    }
    int state(const char *table, int id)
    {
        return tr.selectValue(QStringLiteral("select billstate from %1 where billid = ?").arg(QString::fromLatin1(table)),
                              {id})
            .toInt();
    }
    QString approvalRefusal(const char *table, int id)
    {
        return refusal(QStringLiteral("update %1 set billstate = 1, checkorid = 1 where billid = ?")
                           .arg(QString::fromLatin1(table)),
                       {id});
    }
    D referAmt(const char *table, int id)
    {
        return value(QStringLiteral("select referamt from %1 where billid = ?").arg(QString::fromLatin1(table)), {id});
    }
    D advance(int trader) { return value("select coalesce(suramt, 0) from bas_company where traderid = ?", {trader}); }
    // A receipt, payment or settlement with lines (type, bill, amount) and
    // their sum as its total; saved.
    struct PayLine
    {
        int type;
        int bill;
        const char *amount;
    };
    int moneyBill(const char *table, int kind, int trader, const std::vector<PayLine> &lines, int other = 0)
    {
        const int id = newBill(table, kind, "2024-05-10", 0, trader);
        const QString t = QString::fromLatin1(table);
        if (other != 0)
            tr.execute("update pay_chek set ctraderid = ? where billid = ?", {other, id});
        int item = 1;
        D total;
        for (const PayLine &l : lines) {
            tr.execute(QStringLiteral("insert into %1detail (billid, itemno, referbilltype, referbillid, amount)"
                                      " values (?, ?, ?, ?, ?)")
                           .arg(t),
                       {id, item++, l.type, l.bill, dec(l.amount)});
            total += dec(l.amount);
        }
        tr.execute(QStringLiteral("update %1 set amount = ? where billid = ?").arg(t), {total, id});
        tr.commit();
        return id;
    }
    int advanceReceived(int trader, const char *total)
    {
        const int id = newBill("PAY_IN", 1, "2024-05-03", 0, trader);
        tr.execute("update pay_in set amount = ? where billid = ?", {dec(total), id});
        tr.commit();
        approve("PAY_IN", id);
        return id;
    }
};

// Every bill type that moves stock, its lines and its master without a
// warehouse: the approval is refused naming the bill and the line, and
// nothing is booked.
TEST_F(PostingRefusalsTest, EveryStockBillWithoutAWarehouseIsRefusedAtApproval)
{
    for (const BillType &bt : kBillTypes) {
        if (bt.stock == StockEffect::None)
            continue;
        SCOPED_TRACE(bt.number);
        const QByteArray master = text(bt.billTable).toUpper().toLatin1();
        const QByteArray lines = text(bt.linesTable).toLatin1();
        const int id = newBill(master.constData(), bt.kind, "2024-05-10", 0, C);
        if (bt.stock == StockEffect::Transfer) {
            tr.execute("update depot_inout set instoreid = ? where billid = ?", {S2, id});
            tr.commit();
        }
        addLines(lines.constData(), id, {{G, "2", "3"}});

        const QString why = approvalRefusal(master.constData(), id);
        EXPECT_TRUE(why.contains(code(master.constData(), id))) << qPrintable(why);
        EXPECT_TRUE(why.contains(QStringLiteral("第 1 行没有仓库"))) << qPrintable(why);
        EXPECT_EQ(state(master.constData(), id), 0);
        EXPECT_EQ(tr.selectValue("select count(*) from bas_fullbill").toInt(), 0);
        EXPECT_EQ(tr.selectValue("select count(*) from bas_ondepot").toInt(), 0);
    }
}

TEST_F(PostingRefusalsTest, AWarehouseOfTheLineOrAStoreOptionOffAreEnough)
{
    // A transfer needs the warehouse it goes into as well.
    const int transfer = newBill("DEPOT_INOUT", 1, "2024-05-10");
    addLines("DEPOT_INOUTDETAIL", transfer, {{G, "2", "3"}});
    EXPECT_TRUE(approvalRefusal("DEPOT_INOUT", transfer).contains(QStringLiteral("第 1 行没有调入仓库")));

    // The line's own warehouse serves where the bill names none.
    const int receipt = newBill("DEPOT_OTHERIN", 1, "2024-05-10", 0);
    addLines("DEPOT_OTHERINDETAIL", receipt, {{G, "2", "3"}});
    tr.execute("update depot_otherindetail set storeid = ? where billid = ?", {S2, receipt});
    tr.commit();
    approve("DEPOT_OTHERIN", receipt);
    EXPECT_EQ(onHand(G, S2), dec("2"));

    // Processing bills keep no stock while the store option is "0": no
    // warehouse is right then, and nothing moves.
    tr.execute("update basesysteminfo set datavalue = '0' where name = 'RecNotDepot'");
    tr.commit();
    const int processing = newBill("REC_IN", 1, "2024-05-10", 0, C);
    addLines("REC_INDETAIL", processing, {{G, "2", "3"}});
    approve("REC_IN", processing);
    EXPECT_EQ(state("REC_IN", processing), 1);
    EXPECT_EQ(tr.selectValue("select count(*) from bas_fullbill where billtype = 7039").toInt(), 0);
}

// Money lines never settle a bill beyond its amount, in the direction of
// its sign; the refusal names the bill and books nothing, and what a
// refusal leaves is the same as before: approving what fits and taking it
// back restores every figure.
TEST_F(PostingRefusalsTest, SettlingBeyondTheOpenAmountIsRefused)
{
    openingStock(G, S, "10", "5");
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "10", "10"}});   // 100 receivable
    const int received = postedBill("PUR_BUY", 1, "2024-05-01", {{G, "10", "6"}}, S, V); // 60 payable
    const int sentBack = postedBill("PUR_BUY", 2, "2024-05-02", {{G, "-5", "10"}}, S, V); // -50: a return
    const int paid = moneyBill("PAY_IN", 2, C, {{14, delivery, "96"}});
    approve("PAY_IN", paid); // 4 of the delivery stays open
    advanceReceived(C, "100");

    const struct {
        const char *what;
        const char *table;
        int kind, trader;
        std::vector<PayLine> lines;
        const char *settledTable;
        int settled;
        bool refused;
        const char *settledAfter;
    } cases[] = {
        {"one bill twice in a payment", "PAY_OUT", 2, V, {{4, received, "40"}, {4, received, "40"}}, "PUR_BUY", received,
         true, "0"},
        {"150 of the advance against 4 open", "PAY_CHEK", 1, C, {{14, delivery, "150"}}, "SAL_SELL", delivery, true,
         "96"},
        {"exactly what is open", "PAY_CHEK", 1, C, {{14, delivery, "4"}}, "SAL_SELL", delivery, false, "100"},
        {"a whole payable in two lines", "PAY_OUT", 2, V, {{4, received, "35"}, {4, received, "25"}}, "PUR_BUY",
         received, false, "60"},
        {"a return down to zero", "PAY_IN", 2, V, {{5, sentBack, "-30"}, {5, sentBack, "-20"}}, "PUR_BUY", sentBack,
         false, "-50"},
        {"a return below zero", "PAY_IN", 2, V, {{5, sentBack, "-50.0001"}}, "PUR_BUY", sentBack, true, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int bill = moneyBill(c.table, c.kind, c.trader, c.lines, c.kind == 1 ? c.trader : 0);
        const D before = advance(C);
        if (c.refused) {
            const QString why = approvalRefusal(c.table, bill);
            EXPECT_TRUE(why.contains(code(c.settledTable, c.settled))) << qPrintable(why);
            EXPECT_EQ(state(c.table, bill), 0);
            EXPECT_EQ(advance(C), before);
        } else {
            approve(c.table, bill);
            unapprove(c.table, bill);
            approve(c.table, bill);
        }
        EXPECT_EQ(referAmt(c.settledTable, c.settled), dec(c.settledAfter));
        if (!c.refused) {
            unapprove(c.table, bill);
            EXPECT_EQ(advance(C), before);
        }
    }
}

TEST_F(PostingRefusalsTest, NoApprovalSpendsMoreAdvanceThanThereIs)
{
    const int delivery = postedBill("SAL_SELL", 1, "2024-05-02", {{G, "10", "10"}});
    advanceReceived(C, "30");
    // A settlement of 50 against a 30 advance, and an advance receipt of 20
    // whose lines settle 60: each would leave the advance below zero.
    const int settlement = moneyBill("PAY_CHEK", 1, C, {{14, delivery, "50"}}, C);
    const int receipt = moneyBill("PAY_IN", 1, C, {{14, delivery, "60"}});
    tr.execute("update pay_in set amount = 20 where billid = ?", {receipt});
    tr.commit();
    for (const auto &[table, id] : {std::pair{"PAY_CHEK", settlement}, std::pair{"PAY_IN", receipt}}) {
        SCOPED_TRACE(table);
        const QString why = approvalRefusal(table, id);
        EXPECT_TRUE(why.contains(QStringLiteral("预收预付款余额不足"))) << qPrintable(why);
        EXPECT_EQ(advance(C), dec("30"));
        EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("0"));
    }
    // 30 of it is there to spend.
    tr.execute("update pay_chekdetail set amount = 30 where billid = ?", {settlement});
    tr.execute("update pay_chek set amount = 30 where billid = ?", {settlement});
    tr.commit();
    approve("PAY_CHEK", settlement);
    EXPECT_EQ(advance(C), dec("0"));
    EXPECT_EQ(referAmt("SAL_SELL", delivery), dec("30"));
}

TEST_F(PostingRefusalsTest, ABillNumberIsUniqueWithinItsTable)
{
    const int first = savedBill("SAL_SELL", 1, "2024-05-02", {{G, "1", "8"}});
    const QString taken = code("SAL_SELL", first);
    const int second = newBill("SAL_SELL", 2, "2024-05-02");

    // Typed on a new bill, or on a saved one: refused with the number.
    const QString why = refusal("insert into sal_sell (billid, billcode, billkind, billstate) values (-7, ?, 1, 0)",
                                {taken});
    EXPECT_EQ(why, QStringLiteral("单号 %1 已经存在，不能保存！").arg(taken));
    EXPECT_EQ(refusal("update sal_sell set billcode = ? where billid = ?", {taken, second}), why);

    // Another table may carry it; the bill keeps its own on every save.
    tr.execute("insert into pur_buy (billid, billcode, billkind, billstate) values (-7, ?, 1, 0)", {taken});
    tr.execute("update sal_sell set billcode = ?, remark = 'r' where billid = ?", {taken, first});
    tr.commit();

    // Two workstations typing one number at once: the second save fails.
    db::Transaction other(secondWorkstation());
    tr.execute("update sal_sell set billcode = 'T1' where billid = ?", {second});
    try {
        other.execute("insert into sal_sell (billid, billcode, billkind, billstate) values (-8, 'T1', 1, 0)");
        ADD_FAILURE() << "two bills of one table saved with one number";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.hasEngineCode(db::DbError::LockConflict) || e.sqlCode() == -803) << qPrintable(e.message());
    }
    other.rollback();
    tr.commit();
}

} // namespace
