// What the database refuses to book, and how a refusal leaves every figure
// as it was: a stock bill without a warehouse or without a date, a line
// below zero, a line beyond what its source line still holds, an issue
// that takes stock below zero under the option that forbids it, money
// lines that settle a bill beyond its amount or below nothing or spend
// more advance than there is, a bill number another bill of the table
// carries, and a second opening row of one goods and warehouse.

#include "BillFixture.h"

#include "app/core/kit/BillType.h"

#include <map>
#include <vector>

#include <QSet>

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
    // The error of a statement another workstation runs; the transaction
    // stays open to try again.
    static db::DbError failure(db::Transaction &other, const QString &sql, std::initializer_list<db::Value> values)
    {
        try {
            other.execute(sql, values);
        } catch (const db::DbError &e) {
            return e;
        }
        ADD_FAILURE() << "went through: " << qPrintable(sql);
        return {};
    }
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
    const int sentBack = postedBill("PUR_BUY", 2, "2024-05-02", {{G, "5", "-10"}}, S, V); // -50: a credit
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
        {"taking back more than was settled", "PAY_IN", 2, C, {{14, delivery, "-96.0001"}}, "SAL_SELL", delivery, true,
         "96"},
        {"taking back exactly what was settled", "PAY_IN", 2, C, {{14, delivery, "-96"}}, "SAL_SELL", delivery, false,
         "0"},
        {"a credit settled above nothing", "PAY_IN", 2, V, {{5, sentBack, "0.0001"}}, "PUR_BUY", sentBack, true, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int bill = moneyBill(c.table, c.kind, c.trader, c.lines, c.kind == 1 ? c.trader : 0);
        const D before = advance(C);
        const D settledBefore = referAmt(c.settledTable, c.settled);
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
        EXPECT_EQ(referAmt(c.settledTable, c.settled), settledBefore);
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

// Under ZeroOnhand "0" no approval leaves stock taken out below zero, each
// bill type refusing in its window's words; the exact stock passes, and
// under "1" stock may go below zero. The sales delivery and the purchase
// return check only where stock is kept by warehouse (CompanyKind "2").
TEST_F(PostingRefusalsTest, AnIssueBeyondTheStockIsRefusedUnderTheOption)
{
    const std::map<int, QString> words = {
        {5, QStringLiteral("]的库存不足不允许出库，不能进行核准操作！")},
        {14, QStringLiteral("]的库存不足不允许出库，不能进行核准操作！")},
        {23, QStringLiteral("]的当前库存不足,不允许出库，不能进行核准操作！")},
        {25, QStringLiteral("]的库存数量为不足不允许出库，不能进行核准操作！")},
        {26, QStringLiteral("]的库存为零或负数，不允许出库，不能进行核准操作！")},
        {77, QStringLiteral("]的库存数量为不足不允许出库，不能进行核准操作！")},
        {7041, QStringLiteral("]的库存不足不允许出库，不能进行核准操作！")},
        {7043, QStringLiteral("]的库存不足不允许出库，不能进行核准操作！")},
        {7046, QStringLiteral("]的库存不足不允许出库，不能进行核准操作！")},
        {7051, QStringLiteral("]的库存不足不允许出库，不能进行核准操作！")},
        {7078, QStringLiteral("]的当前库存不足,不允许出库，不能进行核准操作！")},
    };
    tr.execute("update basesysteminfo set datavalue = '1' where name in ('RecNotDepot', 'SenNotDepot')");
    tr.execute("update basesysteminfo set datavalue = '2' where name = 'CompanyKind'");
    tr.commit();
    openingStock(G, S, "10", "5");
    for (const BillType &bt : kBillTypes) {
        if (bt.stock != StockEffect::Out && bt.stock != StockEffect::Transfer)
            continue;
        SCOPED_TRACE(bt.number);
        ASSERT_TRUE(words.contains(bt.number)) << "an issuing bill without its case";
        const QByteArray master = text(bt.billTable).toUpper().toLatin1();
        const QByteArray lines = text(bt.linesTable).toLatin1();
        auto issue = [&](std::initializer_list<Line> l) {
            const int id = newBill(master.constData(), bt.kind, "2024-05-10");
            if (bt.stock == StockEffect::Transfer) {
                tr.execute("update depot_inout set instoreid = ? where billid = ?", {S2, id});
                tr.commit();
            }
            addLines(lines.constData(), id, l);
            return id;
        };
        tr.execute("update basesysteminfo set datavalue = '0' where name = 'ZeroOnhand'");
        tr.commit();
        // Two lines that fit alone, not together.
        const int over = issue({{G, "6", "1"}, {G, "4.000001", "1"}});
        const QString why = approvalRefusal(master.constData(), over);
        EXPECT_EQ(why, QStringLiteral("料号[G") + words.at(bt.number));
        EXPECT_EQ(state(master.constData(), over), 0);
        EXPECT_EQ(onHand(G, S), dec("10"));
        EXPECT_EQ(tr.selectValue("select count(*) from bas_fullbill where billid = ? and billtype = ?",
                                 {over, bt.number}).toInt(), 0);

        const int exact = issue({{G, "6", "1"}, {G, "4", "1"}});
        approve(master.constData(), exact);
        EXPECT_EQ(onHand(G, S), dec("0"));
        unapprove(master.constData(), exact);

        // Allowed below zero under "1"; the two sales-side bills also under
        // another CompanyKind.
        tr.execute("update basesysteminfo set datavalue = '1' where name = 'ZeroOnhand'");
        tr.commit();
        approve(master.constData(), over);
        EXPECT_EQ(onHand(G, S), dec("-0.000001"));
        unapprove(master.constData(), over);
        if (bt.number == 5 || bt.number == 14) {
            tr.execute("update basesysteminfo set datavalue = case name when 'ZeroOnhand' then '0' else '1' end"
                       " where name in ('ZeroOnhand', 'CompanyKind')");
            tr.commit();
            approve(master.constData(), over);
            unapprove(master.constData(), over);
            tr.execute("update basesysteminfo set datavalue = '2' where name = 'CompanyKind'");
            tr.commit();
        }
        EXPECT_EQ(onHand(G, S), dec("10"));
    }
}

// Two workstations approve requisitions of 60 against a stock of 100 at
// once: the second waits for the first (its approval fails on the lock
// and is tried again) and is then refused; stock never goes below zero.
// Under ZeroOnhand "1" both pass.
TEST_F(PostingRefusalsTest, TwoWorkstationsCannotTogetherTakeStockBelowZero)
{
    openingStock(G, S, "100", "5");
    const auto twoRequisitions = [this] {
        return std::pair{savedBill("DEPOT_WAREINOUT", 1, "2024-05-10", {{G, "60", "5"}}),
                         savedBill("DEPOT_WAREINOUT", 1, "2024-05-10", {{G, "60", "5"}})};
    };
    const QString approveSql = QStringLiteral("update depot_wareinout set billstate = 1, checkorid = 1 where billid = ?");
    for (const char *option : {"0", "1"}) {
        SCOPED_TRACE(option);
        tr.execute("update basesysteminfo set datavalue = ? where name = 'ZeroOnhand'", {QString::fromLatin1(option)});
        tr.commit();
        const auto [a, b] = twoRequisitions();
        db::Transaction other(secondWorkstation());
        // B's transaction is under way before A commits.
        other.execute("update depot_wareinout set remark = 'B' where billid = ?", {b});
        tr.execute(approveSql, {a});
        EXPECT_TRUE(failure(other, approveSql, {b}).isConflict());
        tr.commit();
        // Tried again after A committed, in the same transaction of B.
        if (QLatin1String(option) == QLatin1String("0")) {
            EXPECT_EQ(failure(other, approveSql, {b}).exceptionText(),
                      QStringLiteral("料号[G]的库存数量为不足不允许出库，不能进行核准操作！"));
            other.rollback();
            EXPECT_EQ(onHand(G, S), dec("40"));
            EXPECT_EQ(state("DEPOT_WAREINOUT", b), 0);
            unapprove("DEPOT_WAREINOUT", a);
        } else {
            other.execute(approveSql, {b});
            other.commit();
            EXPECT_EQ(onHand(G, S), dec("-20"));
            unapprove("DEPOT_WAREINOUT", a);
            unapprove("DEPOT_WAREINOUT", b);
        }
        EXPECT_EQ(onHand(G, S), dec("100"));
    }
}

// Goods go the way their bill type says: a line below zero on a bill that
// moves stock in, out or between warehouses is refused naming the bill, the
// line and the goods, and nothing is booked; 0 passes, and a stocktake's
// difference keeps its sign.
TEST_F(PostingRefusalsTest, ALineBelowZeroIsRefusedWhereTheBillTypeGivesTheSign)
{
    tr.execute("update basesysteminfo set datavalue = '1' where name in ('RecNotDepot', 'SenNotDepot')");
    tr.commit();
    openingStock(G, S, "10", "5");
    for (const BillType &bt : kBillTypes) {
        if (bt.stock == StockEffect::None || bt.stock == StockEffect::Value)
            continue;
        SCOPED_TRACE(bt.number);
        const QByteArray master = text(bt.billTable).toUpper().toLatin1();
        const QByteArray lines = text(bt.linesTable).toLatin1();
        const int id = newBill(master.constData(), bt.kind, "2024-05-10", S, C);
        if (bt.stock == StockEffect::Transfer) {
            tr.execute("update depot_inout set instoreid = ? where billid = ?", {S2, id});
            tr.commit();
        }
        addLines(lines.constData(), id, {{G, "0", "3"}, {G, "-2", "3"}});
        if (bt.stock == StockEffect::Count) {
            approve(master.constData(), id);
            EXPECT_EQ(onHand(G, S), dec("8"));
            unapprove(master.constData(), id);
            continue;
        }
        const QString why = approvalRefusal(master.constData(), id);
        EXPECT_EQ(why, QStringLiteral("单据 %1 第 2 行（料号 G）的数量小于零，不能核准！").arg(code(master.constData(), id)));
        EXPECT_EQ(state(master.constData(), id), 0);
        EXPECT_EQ(onHand(G, S), dec("10"));
        tr.execute(QStringLiteral("delete from %1 where billid = ? and itemno = 2").arg(text(bt.linesTable)), {id});
        tr.commit();
        approve(master.constData(), id);
        unapprove(master.constData(), id);
    }
}

// A line copied from a stock bill takes no more than its source line still
// holds: returns of deliveries and receipts, a material return, a
// production issue, the processing deliveries, receipts back and returns,
// a mould return. The exact open quantity passes; lines of an order may
// be exceeded.
TEST_F(PostingRefusalsTest, NoLineTakesMoreThanItsSourceLineStillHolds)
{
    tr.execute("update basesysteminfo set datavalue = '1' where name in ('RecNotDepot', 'SenNotDepot')");
    tr.commit();
    openingStock(G, S, "100", "5");
    const struct {
        const char *source;
        int sourceKind, sourceType;
        const char *user;
        int userKind;
        bool limited;
    } pairs[] = {
        {"SAL_SELL", 1, 14, "SAL_SELL", 2, true},
        {"PUR_BUY", 1, 4, "PUR_BUY", 2, true},
        {"DEPOT_WAREINOUT", 1, 25, "DEPOT_WAREINOUT", 2, true},
        {"DEPOT_PRODUCEINOUT", 1, 7077, "DEPOT_PRODUCEINOUT", 2, true},
        {"REC_IN", 1, 7039, "REC_OUT", 1, true},
        {"REC_OUT", 1, 7041, "REC_OUT", 2, true},
        {"SEN_OUT", 1, 7043, "SEN_IN", 1, true},
        {"SEN_IN", 1, 7045, "SEN_IN", 2, true},
        {"MOD_IN", 1, 7050, "MOD_IN", 2, true},
        {"SAL_ORDER", 1, 12, "SAL_SELL", 1, false},
        {"PUR_ORDER", 1, 2, "PUR_BUY", 1, false},
    };
    for (const auto &p : pairs) {
        SCOPED_TRACE(p.user + std::string(" of ") + p.source);
        const QByteArray userLines = QByteArray(p.user) + "DETAIL";
        const int source = postedBill(p.source, p.sourceKind, "2024-05-02", {{G, "20", "5"}});
        // 15 of it taken by an approved line, 5 still open.
        const int first = savedBill(p.user, p.userKind, "2024-05-03", {{G, "15", "5", p.sourceType, source, 1}});
        approve(p.user, first);
        const int over = newBill(p.user, p.userKind, "2024-05-04");
        addLines(userLines.constData(), over, {{G, "3", "5", p.sourceType, source, 1}, {G, "2.000001", "5", p.sourceType, source, 1}});
        if (p.limited) {
            const QString why = approvalRefusal(p.user, over);
            EXPECT_EQ(why, QStringLiteral("单据 %1 第 2 行的数量超过来源单据 %2 第 1 行的未执行数量，不能核准！")
                               .arg(code(p.user, over), code(p.source, source)));
            EXPECT_EQ(value(QStringLiteral("select referqty from %1detail where billid = ?").arg(QLatin1String(p.source)), {source}), dec("15"));
            tr.execute(QStringLiteral("update %1 set quantity = 2 where billid = ? and itemno = 2").arg(QLatin1String(userLines)), {over});
            if (qstrcmp(p.user, "SAL_SELL") == 0)
                tr.execute("update sal_selldetail set salqty = 2 where billid = ? and itemno = 2", {over});
            tr.commit();
        }
        approve(p.user, over);
        EXPECT_EQ(value(QStringLiteral("select referqty from %1detail where billid = ?").arg(QLatin1String(p.source)), {source}),
                  p.limited ? dec("20") : dec("20.000001"));
        unapprove(p.user, over);
        unapprove(p.user, first);
    }
}

// Two workstations returning the same open quantity at once: the second
// waits on the source bill's lock and is then refused.
TEST_F(PostingRefusalsTest, TwoWorkstationsCannotTogetherReturnBeyondTheOpenQuantity)
{
    openingStock(G, S, "100", "5");
    const int requisition = postedBill("DEPOT_WAREINOUT", 1, "2024-05-02", {{G, "10", "5"}});
    const int a = savedBill("DEPOT_WAREINOUT", 2, "2024-05-03", {{G, "6", "5", 25, requisition, 1}});
    const int b = savedBill("DEPOT_WAREINOUT", 2, "2024-05-03", {{G, "6", "5", 25, requisition, 1}});
    const QString approveSql = QStringLiteral("update depot_wareinout set billstate = 1, checkorid = 1 where billid = ?");
    db::Transaction other(secondWorkstation());
    tr.execute(approveSql, {a});
    EXPECT_TRUE(failure(other, approveSql, {b}).isConflict());
    tr.commit();
    EXPECT_TRUE(failure(other, approveSql, {b}).exceptionText().contains(QStringLiteral("未执行数量")));
    other.rollback();
    EXPECT_EQ(value("select referqty from depot_wareinoutdetail where billid = ?", {requisition}), dec("6"));
}

// A bill without a date books nothing: every master table refuses its
// approval naming the bill.
TEST_F(PostingRefusalsTest, AnUndatedBillIsNotApproved)
{
    QSet<QString> tables;
    for (const BillType &bt : kBillTypes) {
        const QString master = text(bt.billTable).toUpper();
        if (tables.contains(master))
            continue;
        tables << master;
        SCOPED_TRACE(qPrintable(master));
        const int id = newBill(master.toLatin1().constData(), bt.kind ? bt.kind : 1, "2024-05-10", 0, C);
        tr.execute(QStringLiteral("update %1 set billdate = null where billid = ?").arg(master), {id});
        tr.commit();
        const QString why = approvalRefusal(master.toLatin1().constData(), id);
        EXPECT_EQ(why, QStringLiteral("单据 %1 的日期不能为空，不能核准！").arg(code(master.toLatin1().constData(), id)));
        EXPECT_EQ(state(master.toLatin1().constData(), id), 0);
    }
    EXPECT_EQ(tables.size(), 24);
}

// One opening row per goods and warehouse: a second is refused with the
// opening-stock window's message, also when two workstations save at once.
TEST_F(PostingRefusalsTest, AGoodsAndWarehouseHaveOneOpeningRow)
{
    const QString insert = QStringLiteral(
        "insert into bas_fullbill (id, billdate, billtype, billid, itemno, billcode, storeid, goodsid, quantity,"
        " price, amount, eqty, eprice, eamount, ioflag, pernum) values (gen_id(gen_bas_fullbill, 1), '2024-04-30', ?,"
        " ?, ?, ?, ?, ?, 5, 1, 5, 5, 1, 5, 1, 1)");
    openingStock(G, S, "10", "5");
    // Another cost method is no way around it; another warehouse or goods is.
    EXPECT_EQ(refusal(insert, {-3, -3, 1, QStringLiteral("期初~~3"), S, G}),
              QStringLiteral("此仓库,此料号的库存已初始化,不能保存"));
    tr.execute(insert, {-1, -1, 2, QStringLiteral("期初~~1"), S2, G});
    tr.execute(insert, {-1, -1, 3, QStringLiteral("期初~~1"), S, G2});
    tr.commit();
    // Moving a row onto a goods and warehouse that has one.
    EXPECT_EQ(refusal("update bas_fullbill set storeid = ? where storeid = ? and goodsid = ?", {S, S2, G}),
              QStringLiteral("此仓库,此料号的库存已初始化,不能保存"));
    // Saved again under a new ID, as the window does.
    tr.execute("update bas_fullbill set id = gen_id(gen_bas_fullbill, 1), quantity = 7 where storeid = ? and goodsid = ?"
               " and billtype < 0", {S2, G});
    tr.commit();

    // Two workstations: the second fails on the lock, and once the first
    // committed, on the rule.
    db::Transaction other(secondWorkstation());
    tr.execute(insert, {-1, -1, 4, QStringLiteral("期初~~1"), S2, G2});
    const db::DbError atOnce = failure(other, insert, {-1, -1, 5, QStringLiteral("期初~~1"), S2, G2});
    EXPECT_EQ(atOnce.exceptionText(), QStringLiteral("另一个工作站正在修改相同的库存数据，请稍后再试！")) << atOnce.what();
    tr.commit();
    EXPECT_EQ(failure(other, insert, {-1, -1, 5, QStringLiteral("期初~~1"), S2, G2}).exceptionText(),
              QStringLiteral("此仓库,此料号的库存已初始化,不能保存"));
    other.rollback();
    EXPECT_EQ(tr.selectValue("select count(*) from bas_fullbill where billtype < 0").toInt(), 4);
}

} // namespace
