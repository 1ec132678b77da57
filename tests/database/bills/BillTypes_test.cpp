// The bill-type registry against the database it names: numbering rules,
// tables, keys, posting rules, print views, and every bill type's triggers
// (a one-line bill of each type approved, guarded and unapproved).

#include "BillFixture.h"

#include "app/core/kit/BillType.h"

#include <set>

namespace {

// Builds the QString from the view's pointer and explicit length, so the view need not be
// null-terminated; the bytes are read as UTF-8.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Adds to BillFixture a reader for one column of a print view.
class BillTypesTest : public BillFixture
{
protected:
    // Returns one column of a view for one bill, as strings, ordered by "序号" (sequence number) and
    // filtered on "单据ID" (bill ID). The column is quoted because these names are Chinese. The view
    // name is inserted unquoted, which is why "SellReport" is accepted as written. The list is
    // empty when the bill has no rows.
    QStringList printViewRows(std::string_view view, int billId, const char *column)
    {
        QStringList rows;
        db::Statement q(tr, QStringLiteral("select \"%1\" from %2 where \"单据ID\" = ? order by \"序号\"")
                                .arg(QString::fromUtf8(column), text(view)));
        q.bind(0, billId).execute();
        while (q.fetch())
            rows << q.value(0).toString();
        return rows;
    }
};

// Both counts must equal the registry size, so the database holds exactly one bas_billtype row and
// one sys_billrule row per registry entry. Both finder lookups must return this very entry, so
// numbers and window classes do not repeat across the registry.
TEST_F(BillTypesTest, EveryTypeHasItsNumberingTablesKeysAndPrintView)
{
    EXPECT_EQ(tr.selectValue("select count(*) from bas_billtype").toInt(), int(kBillTypes.size()));
    EXPECT_EQ(tr.selectValue("select count(*) from sys_billrule").toInt(), int(kBillTypes.size()));
    for (const BillType &bt : kBillTypes) {
        SCOPED_TRACE(bt.number);
        EXPECT_EQ(BillType::find(bt.number), &bt);
        EXPECT_EQ(BillType::findByWindowClass(bt.windowClass), &bt);
        // The numbering rule carries the edit-page title.
        EXPECT_EQ(tr.selectValue("select name from bas_billtype where id = ?", {bt.number}).toString(), text(bt.title));
        // The window's table name draws keys, in whatever case it is written.
        EXPECT_GT(tr.selectValue("SELECT  newKEY from fin_fun0021(?) ", {text(bt.billTable)}).toInt(), 0);
        db::Statement rule(tr, "select mastertable, linetable, billkind, caption, printview from sys_billrule"
                               " where billtype = ?");
        rule.bind(0, bt.number).execute();
        ASSERT_TRUE(rule.fetch());
        // The rule stores the master table and print view upper-cased, while the lines table is
        // compared as written.
        EXPECT_EQ(rule.value(0).toString(), text(bt.billTable).toUpper());
        EXPECT_EQ(rule.value(1).toString(), text(bt.linesTable));
        EXPECT_EQ(rule.value(2).toInt(), bt.kind);
        EXPECT_EQ(rule.value(3).toString(), text(bt.caption));
        EXPECT_EQ(rule.value(4).toString(), text(bt.printView).toUpper());
        // The rule statement is closed before printViewRows opens further statements on the same
        // transaction.
        rule.close();
        // The print view gives one bill's lines under "单据ID" and "序号".
        EXPECT_NO_THROW(printViewRows(bt.printView, 0, "单据ID"));
        EXPECT_NO_THROW(printViewRows(bt.printView, 0, "序号"));
    }
}

TEST_F(BillTypesTest, APrintViewGivesOneBillsLinesInLineOrder)
{
    // Each line is given as goods, quantity, price. A second bill on the same date checks that its
    // line does not leak into the first bill's rows.
    const int delivery = savedBill("SAL_SELL", 1, "2024-05-02", {{G2, "1", "3"}, {G, "2", "8"}, {G2, "3", "3"}});
    savedBill("SAL_SELL", 1, "2024-05-02", {{G, "9", "9"}});
    EXPECT_EQ(printViewRows("SellReport", delivery, "料号"), (QStringList{"G2", "G", "G2"}));
    // The customer's name repeats on every line of the bill. An unknown bill ID yields no rows at
    // all.
    EXPECT_EQ(printViewRows("SellReport", delivery, "客户"), (QStringList{"客户", "客户", "客户"}));
    EXPECT_TRUE(printViewRows("SellReport", 999999, "料号").isEmpty());
}

// The stocktake and the cost adjustment both print through DEPOTOCHECKREPORT. Their keys differ,
// so filtering by bill ID alone keeps each bill's lines apart. "单据类型" (bill type) marks each
// adjustment line as 成本调价单 (cost adjustment bill).
TEST_F(BillTypesTest, TheStocktakeAndTheCostAdjustmentPrintOnlyTheirOwnLines)
{
    // Bills of each pair that share a print view never share a key.
    const int count = savedBill("DEPOT_CHECK", 1, "2024-05-02", {{G, "2", "5"}});
    const int adjust = savedBill("DEPOT_ADPRICE", 1, "2024-05-02", {{G2, "4", "6"}, {G, "1", "6"}});
    EXPECT_NE(count, adjust);
    EXPECT_EQ(printViewRows("DEPOTOCHECKREPORT", count, "料号"), (QStringList{"G"}));
    EXPECT_EQ(printViewRows("DEPOTOCHECKREPORT", adjust, "料号"), (QStringList{"G2", "G"}));
    EXPECT_EQ(printViewRows("DEPOTOCHECKREPORT", adjust, "单据类型"), (QStringList{"成本调价单", "成本调价单"}));

    const int delivery = savedBill("SAL_SELL", 1, "2024-05-02", {{G, "2", "8"}});
    const int pay = newBill("PAY_IN", 2, "2024-05-03");
    addPayLine("PAY_INDETAIL", pay, 1, 14, delivery, "16");
    const int check = newBill("PAY_CHEK", 1, "2024-05-03");
    addPayLine("PAY_CHEKDETAIL", check, 1, 14, delivery, "5");
    addPayLine("PAY_CHEKDETAIL", check, 101, 14, delivery, "5", 1);
    EXPECT_NE(pay, check);
    EXPECT_EQ(printViewRows("PayinReport", pay, "本次金额"), (QStringList{"16.0000"}));
    EXPECT_EQ(printViewRows("PayinReport", check, "序号"), (QStringList{"1", "101"}));
    const QString code = tr.selectValue("select billcode from sal_sell where billid = ?", {delivery}).toString();
    EXPECT_EQ(printViewRows("PayinReport", check, "源单号"), (QStringList{code, code}));
}

// One bill is approved and one only saved. alldetail counts just the approved line, while fullbill
// with bstate 0 finds just the saved one.
TEST_F(BillTypesTest, JournalAndDepartmentViewsNameTheTypesAsTheReportsDo)
{
    postedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "3", "2"}});
    savedBill("DEPOT_OTHERIN", 1, "2024-05-01", {{G, "5", "2"}});
    // The journal lists approved lines under the menu caption.
    EXPECT_EQ(tr.selectValue("select count(*) from alldetail where billtype = '其他入库'").toInt(), 1);
    EXPECT_EQ(tr.selectValue("select storename from alldetail where billtype = '其他入库'").toString(), "主仓");
    // The department views under the name of the bill type, with the direction.
    EXPECT_EQ(tr.selectValue("select ioflag from departinoutsum where billtype = '其他入库单'").toInt(), 1);
    EXPECT_EQ(tr.selectValue("select count(*) from fullbill where bstate = 0 and bdate >= '2024-05-01'").toInt(), 1);
    // Stock on hand with names and the cost from the ledger.
    db::Statement q(tr, "select warecode, store_name, quantity, price, amount, \"单位\" from v_bas_ondepot");
    q.execute();
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value(0).toString(), "G");
    EXPECT_EQ(q.value(1).toString(), "主仓");
    EXPECT_EQ(q.value(2).toDecimal(), dec("3"));
    EXPECT_EQ(q.value(3).toDecimal(), dec("2"));
    EXPECT_EQ(q.value(4).toDecimal(), dec("6"));
    EXPECT_EQ(q.value(5).toString(), "个");
}

// A one-line bill of every type, written as its window writes it: approving
// it has the stock effect its posting rule names, its posted columns are
// then out of reach, and unapproving it restores every figure.
class EveryBillTypeTest : public BillTypesTest
{
protected:
    using D = db::Decimal;

    // A snapshot of every figure a bill type can move, compared as a whole through the defaulted
    // ==.
    struct Figures
    {
        // Stock on hand of G in S and in S2.
        D onHandS, onHandS2;
        std::vector<LedgerRow> ledgerS, ledgerS2;
        // Settled amounts of the SetUp delivery and receipt, and the suramt of C and of V (0 when
        // null).
        D deliveryReferAmt, receiptReferAmt, advanceC, advanceV;
        int deliveryTrader;
        bool operator==(const Figures &) const = default;
    };

    // An opening stock of 10 at 5 in S; an approved delivery to C of 1 at
    // 8 and goods received from V of 1 at 5, which the money bills settle.
    void SetUp() override
    {
        // The delivery and receipt IDs are kept so that the money bills in oneLineBill can refer
        // to them.
        openingStock(G, S, "10", "5");
        delivery = postedBill("SAL_SELL", 1, "2024-05-01", {{G, "1", "8"}});
        receipt = postedBill("PUR_BUY", 1, "2024-05-01", {{G, "1", "5"}}, S, V);
    }

    Figures figures()
    {
        // Aggregate initialisation, so the values must stay in the same order as the fields of
        // Figures.
        return {onHand(G, S), onHand(G, S2), ledger(G, S), ledger(G, S2),
                value("select referamt from sal_sell where billid = ?", {delivery}),
                value("select referamt from pur_buy where billid = ?", {receipt}),
                value("select coalesce(suramt, 0) from bas_company where traderid = ?", {C}),
                value("select coalesce(suramt, 0) from bas_company where traderid = ?", {V}),
                tr.selectValue("select ctraderid from sal_sell where billid = ?", {delivery}).toInt()};
    }

    // The bill of that type as its window saves it, with one line.
    int oneLineBill(const BillType &bt, const char *master, const char *lines)
    {
        // Type 61 settles 3 of the receipt from V (refer type 4), and type 62 settles 3 of the
        // delivery to C (refer type 14). The master amount is set to 3 to match the single line.
        if (bt.number == 61 || bt.number == 62) {
            const int id = newBill(master, 2, "2024-05-10", S, bt.number == 61 ? V : C);
            addPayLine(lines, id, 1, bt.number == 61 ? 4 : 14, bt.number == 61 ? receipt : delivery, "3");
            tr.execute(QStringLiteral("update %1 set amount = 3 where billid = ?").arg(QString::fromLatin1(master)),
                       {id});
            tr.commit();
            return id;
        }
        if (bt.number == 63) {
            // Kind 5: the customer's delivery against the supplier's receipt.
            const int id = newBill(master, 5, "2024-05-10", 0, C);
            tr.execute("update pay_chek set ctraderid = ?, amount = 3 where billid = ?", {V, id});
            tr.commit();
            addPayLine(lines, id, 1, 14, delivery, "3");
            addPayLine(lines, id, 101, 4, receipt, "3", 1);
            return id;
        }
        // Every other type uses the registry's kind, store S and trader C. A transfer also gets S2
        // as its receiving store.
        const int id = newBill(master, bt.kind, "2024-05-10", S, C);
        if (bt.stock == StockEffect::Transfer) {
            tr.execute("update depot_inout set instoreid = ? where billid = ?", {S2, id});
            tr.commit();
        }
        // After SetUp, S holds 10 (10 in, 1 out, 1 in), so the value bill revalues all 10 to 6.
        // Every other bill moves 2 at 3.
        if (bt.stock == StockEffect::Value)
            addLines(lines, id, {{G, "10", "6"}});
        else
            addLines(lines, id, {{G, "2", "3"}});
        return id;
    }

    // In and Count add 2, and Out removes 2 at the last ledger row's end price. Transfer moves 2
    // from S to S2 at S's running cost. Value leaves the quantity alone and writes a row with
    // ioflag 0 and end price 6. None changes no stock; it only raises the settled amount of
    // whichever bill it settles by 3.
    void expectStockEffect(const BillType &bt, const Figures &before)
    {
        const std::vector<LedgerRow> rows = ledger(G, S);
        switch (bt.stock) {
        case StockEffect::In:
        case StockEffect::Count:
            EXPECT_EQ(onHand(G, S), before.onHandS + dec("2"));
            ASSERT_EQ(rows.size(), before.ledgerS.size() + 1);
            EXPECT_EQ(rows.back().billType, bt.number);
            EXPECT_EQ(rows.back().ioFlag, 1);
            break;
        case StockEffect::Out:
            EXPECT_EQ(onHand(G, S), before.onHandS - dec("2"));
            ASSERT_EQ(rows.size(), before.ledgerS.size() + 1);
            EXPECT_EQ(rows.back().ioFlag, -1);
            EXPECT_EQ(rows.back().price, before.ledgerS.back().eprice); // at the running cost
            break;
        case StockEffect::Transfer:
            EXPECT_EQ(onHand(G, S), before.onHandS - dec("2"));
            EXPECT_EQ(onHand(G, S2), before.onHandS2 + dec("2"));
            ASSERT_EQ(ledger(G, S2).size(), before.ledgerS2.size() + 1);
            EXPECT_EQ(ledger(G, S2).back().price, before.ledgerS.back().eprice);
            break;
        case StockEffect::Value:
            EXPECT_EQ(onHand(G, S), before.onHandS);
            ASSERT_EQ(rows.size(), before.ledgerS.size() + 1);
            EXPECT_EQ(rows.back().ioFlag, 0);
            EXPECT_EQ(rows.back().eprice, dec("6"));
            break;
        case StockEffect::None: {
            EXPECT_EQ(rows, before.ledgerS);
            EXPECT_EQ(onHand(G, S), before.onHandS);
            const Figures after = figures();
            // Type 63 settles both bills; 61 and 62 settle one each.
            const bool settlesDelivery = bt.number == 62 || bt.number == 63;
            const bool settlesReceipt = bt.number == 61 || bt.number == 63;
            EXPECT_EQ(after.deliveryReferAmt, before.deliveryReferAmt + dec(settlesDelivery ? "3" : "0"));
            EXPECT_EQ(after.receiptReferAmt, before.receiptReferAmt + dec(settlesReceipt ? "3" : "0"));
            break;
        }
        }
    }

    // Every posted column of the approved bill's master and line is refused;
    // the ones the database keeps stay as they were; remarks change.
    void expectPostedColumnsGuarded(const char *master, const char *lines, int id)
    {
        // For each listed column the table actually has, a column not kept must be refused. A kept
        // column may be written, but its stored value must not change.
        const QString m = QString::fromLatin1(master), l = QString::fromLatin1(lines);
        // Posted columns, wherever a table has them. Some are the
        // database's own where the bill carries cash (CTRADERID) or where
        // the line has an AMOUNT (GOODSAMT), and the plain columns of sales
        // lines come from their SAL... columns: writing those changes
        // nothing.
        const bool cash = hasColumn(master, "PAYAMT");
        const bool sales = hasColumn(lines, "SALQTY");
        const bool lineAmount = hasColumn(lines, "AMOUNT");
        const struct { const char *table; const char *column; bool kept; } columns[] = {
            {master, "BILLCODE", false}, {master, "BILLDATE", false}, {master, "BILLKIND", false},
            {master, "TRADERID", false}, {master, "CTRADERID", cash}, {master, "STOREID", false},
            {master, "INSTOREID", false}, {master, "AMOUNT", false}, {master, "PAYAMT", false},
            {lines, "BILLID", false}, {lines, "ITEMNO", false}, {lines, "GOODSID", false},
            {lines, "STOREID", false}, {lines, "QUANTITY", sales}, {lines, "PRICE", sales},
            {lines, "APRICE", false}, {lines, "AMOUNT", sales}, {lines, "GOODSAMT", lineAmount},
            {lines, "D_PAKAGE", sales}, {lines, "PAKAGEQTY", sales}, {lines, "MODQTY", sales},
            {lines, "SALQTY", false}, {lines, "SALPRICE", false}, {lines, "SALAMOUNT", false},
            {lines, "SALD_PAKAGE", false}, {lines, "SALMODQTY", false}, {lines, "SALPAKAGEQTY", false},
            {lines, "REFERBILLTYPE", false}, {lines, "REFERBILLID", false}, {lines, "REFERITEMNO", false},
            {lines, "DETAILKIND", false},
        };
        for (const auto &c : columns) {
            if (!hasColumn(c.table, c.column))
                continue;
            SCOPED_TRACE(c.column);
            const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
            // BILLCODE becomes 'X' and BILLDATE moves one day. Numeric columns get +1 through
            // coalesce, so a null is changed too.
            const QString change = column == QLatin1String("BILLCODE")   ? QStringLiteral("'X'")
                                   : column == QLatin1String("BILLDATE") ? QStringLiteral("dateadd(1 day to billdate)")
                                                                         : QStringLiteral("coalesce(%1, 0) + 1").arg(column);
            const QString sql = QStringLiteral("update %1 set %2 = %3 where billid = ?").arg(table, column, change);
            if (!c.kept) {
                refusal(sql, {id});
                continue;
            }
            // The sum over billid reads one value whether the table is the master or the one-line
            // lines table.
            const QString read = QStringLiteral("select sum(%1) from %2 where billid = ?").arg(column, table);
            const D was = value(read, {id});
            tr.execute(sql, {id});
            EXPECT_EQ(value(read, {id}), was);
            // The accepted write is rolled back, so each column is tried on the approved bill as
            // it was.
            tr.rollback();
        }
        // Deleting or adding lines and deleting the master must all be refused. Remarks on both
        // tables are accepted and committed.
        refusal(QStringLiteral("delete from %1 where billid = ?").arg(l), {id});
        refusal(QStringLiteral("insert into %1 (billid, itemno) values (?, 9)").arg(l), {id});
        refusal(QStringLiteral("delete from %1 where billid = ?").arg(m), {id});
        tr.execute(QStringLiteral("update %1 set remark = 'r' where billid = ?").arg(l), {id});
        tr.execute(QStringLiteral("update %1 set remark = '7' where billid = ?").arg(m), {id});
        tr.commit();
    }

    // Set in SetUp and read by oneLineBill and figures().
    int delivery = 0;
    int receipt = 0;
};

// For each registry type: build the bill, snapshot, approve, check the stock effect and the
// guards, then unapprove. The figures must match the snapshot, and deleting the saved bill must
// take its lines too.
TEST_F(EveryBillTypeTest, ApprovingPostsTheRuleGuardsThePostedColumnsAndUnapprovingRestoresAll)
{
    // Types whose completed bill stays approved ("本单已经完成...").
    const std::set<int> closedLocks = {12, 7039, 7043};
    for (const BillType &bt : kBillTypes) {
        SCOPED_TRACE(bt.number);
        // The QByteArrays hold the bytes for the whole iteration, so the constData() pointers
        // passed on stay valid.
        const QByteArray master = text(bt.billTable).toUpper().toLatin1();
        const QByteArray lines = text(bt.linesTable).toLatin1();
        const int id = oneLineBill(bt, master.constData(), lines.constData());
        const Figures before = figures();

        approve(master.constData(), id);
        expectStockEffect(bt, before);
        expectPostedColumnsGuarded(master.constData(), lines.constData(), id);

        if (hasColumn(master.constData(), "CLOSED")) {
            tr.execute(QStringLiteral("update %1 set closed = 1 where billid = ?").arg(QString::fromLatin1(master)),
                       {id});
            tr.commit();
            if (closedLocks.contains(bt.number)) {
                refusal(QStringLiteral("update %1 set billstate = 0 where billid = ?").arg(QString::fromLatin1(master)),
                        {id});
                tr.execute(QStringLiteral("update %1 set closed = 0 where billid = ?")
                               .arg(QString::fromLatin1(master)),
                           {id});
                tr.commit();
            }
        }
        unapprove(master.constData(), id);
        // Equal figures mean unapproving undid stock, ledger, settled amounts, trader balances and
        // the delivery's ctraderid.
        EXPECT_EQ(figures(), before);
        // A saved bill goes, lines and all.
        tr.execute(QStringLiteral("delete from %1 where billid = ?").arg(QString::fromLatin1(master)), {id});
        tr.commit();
        // No line may remain once its master has been deleted.
        EXPECT_EQ(tr.selectValue(QStringLiteral("select count(*) from %1 where billid = ?")
                                     .arg(QString::fromLatin1(lines)),
                                 {id})
                      .toInt(),
                  0);
    }
}

} // namespace
