/*
 * Writes bills into a fresh account set as the bill windows write them, and reads back what the
 * database made of them. The constructor commits the goods, warehouses and traders the tests name.
 * newBill commits a master row at state 0 with a key from fin_fun0021, addLines commits its lines
 * and sums them into the master, and setState flips the state in a later update; savedBill and
 * postedBill follow that order. hasColumn asks rdb$relation_fields which columns a table has, and
 * that decides what gets written. refusal and expectInUse run one statement expected to fail and
 * always roll back.
 */
#include "BillFixture.h"

#include "platform/db/ConnectionString.h"

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Sales lines keep their quantity, price and amount in SALQTY, SALPRICE and SALAMOUNT, and
// addLines takes that branch for this table only.
bool isSalesLines(const char *table)
{
    return qstrcmp(table, "SAL_SELLDETAIL") == 0;
}

// The columns a line's unit price goes into, as its window writes it: the
// production stock bills keep it in APRICE and leave PRICE at 0; the
// stocktake and the cost adjustment copy PRICE into APRICE at save.
QString priceColumns(const char *table)
{
    // addLines looks for the comma in "price, aprice" to decide whether to bind the price a second
    // time.
    for (const char *t : {"DEPOT_WAREINOUTDETAIL", "DEPOT_PRODUCTINOUTDETAIL", "DEPOT_PRODUCEINOUTDETAIL"})
        if (qstrcmp(table, t) == 0)
            return QStringLiteral("aprice");
    for (const char *t : {"DEPOT_CHECKDETAIL", "DEPOT_ADPRICEDETAIL"})
        if (qstrcmp(table, t) == 0)
            return QStringLiteral("price, aprice");
    return QStringLiteral("price");
}

} // namespace

BillFixture::BillFixture()
{
    // The ids come from G, G2, S, S2, C and V in the header, and only G gets sale and purchase
    // prices. The rows are committed so each test starts from them.
    tr.execute("insert into bas_unit(unitid, name) values (1, '个')");
    tr.execute("insert into bas_wareinf(goodsid, code, name, unitid, sprice, pprice) values (?, 'G', '螺丝', 1, 9, 4)",
               {G});
    tr.execute("insert into bas_wareinf(goodsid, code, name, unitid) values (?, 'G2', '螺母', 1)", {G2});
    tr.execute("insert into bas_depot(storeid, code, name) values (?, 'S', '主仓')", {S});
    tr.execute("insert into bas_depot(storeid, code, name) values (?, 'S2', '分仓')", {S2});
    tr.execute("insert into bas_company(traderid, code, name, isclient) values (?, 'C', '客户', 1)", {C});
    tr.execute("insert into bas_company(traderid, code, name, isvendor) values (?, 'V', '厂商', 1)", {V});
    tr.commit();
}

int BillFixture::newBill(const char *table, int kind, const char *date, int store, int trader)
{
    // The key comes from the per-table counter, and the code is the table name followed by the
    // key, e.g. SAL_SELL with key 12 gives "SAL_SELL12".
    const int id = tr.selectValue("select newkey from fin_fun0021(?)", {text(table)}).toInt();
    const QString code = text(table) + QString::number(id);
    db::Statement st(tr, QStringLiteral("insert into %1 (billid, billcode, billdate, billkind, billstate, shopid, opid)"
                                        " values (?, ?, ?, ?, 0, 1, 1)").arg(text(table)));
    st.bindAll(id, code, text(date), kind).execute();
    // The columns a table has, as its window writes them.
    const struct { const char *column; int value; } optional[] = {{"STOREID", store}, {"TRADERID", trader}};
    for (const auto &o : optional) {
        // A store or trader of 0 is never written, and neither is one the table has no column for,
        // so the field stays as the insert left it.
        if (hasColumn(table, o.column) && o.value != 0)
            tr.execute(QStringLiteral("update %1 set %2 = ? where billid = ?").arg(text(table), text(o.column)),
                       {o.value, id});
    }
    tr.commit();
    return id;
}

void BillFixture::addLines(const char *table, int billId, std::initializer_list<Line> lines, int firstItem)
{
    // Item numbers run from firstItem and rise by one per line, so a second call must pass the
    // next free number.
    int item = firstItem;
    // Order lines hold their amount in GOODSAMT.
    const QString amountColumn = hasColumn(table, "AMOUNT") ? QStringLiteral("amount") : QStringLiteral("goodsamt");
    // A detail table without QUANTITY is treated as a price list: only goods and price are
    // written, and no amount is summed into the master.
    const bool priceList = !hasColumn(table, "QUANTITY");
    for (const Line &l : lines) {
        if (priceList) {
            tr.execute(QStringLiteral("insert into %1 (billid, itemno, goodsid, price) values (?, ?, ?, ?)")
                           .arg(text(table)),
                       {billId, item++, l.goods, dec(l.price)});
            continue;
        }
        // Rounded to four places, e.g. a quantity of "4" at "8" gives 32, and "1.5" at "0.333"
        // gives 0.4995.
        const db::Decimal amount = (dec(l.qty) * dec(l.price)).rounded(4);
        if (isSalesLines(table)) {
            tr.execute(QStringLiteral("insert into %1 (billid, itemno, goodsid, salqty, salprice, salamount)"
                                      " values (?, ?, ?, ?, ?, ?)")
                           .arg(text(table)),
                       {billId, item, l.goods, dec(l.qty), dec(l.price), amount});
        } else {
            const QString prices = priceColumns(table);
            // With two price columns the SQL gets a seventh placeholder: bindAll fills 0 to 4, the
            // price goes again to 5 and the amount to 6; otherwise the amount takes 5. For
            // example, a stocktake line of 2 at 3 writes 2, 3, 3 and 6.
            const bool twice = prices.contains(QLatin1Char(','));
            db::Statement st(tr, QStringLiteral("insert into %1 (billid, itemno, goodsid, quantity, %2, %3)"
                                                " values (?, ?, ?, ?, ?, %4?)")
                                     .arg(text(table), prices, amountColumn,
                                          twice ? QStringLiteral("?, ") : QString()));
            st.bindAll(billId, item, l.goods, dec(l.qty), dec(l.price));
            int next = 5;
            if (twice)
                st.bind(next++, dec(l.price));
            st.bind(next, amount).execute();
        }
        // The reference is written by a second update keyed on this line's item, before item moves
        // on.
        if (l.referBill != 0)
            tr.execute(QStringLiteral("update %1 set referbilltype = ?, referbillid = ?, referitemno = ?"
                                      " where billid = ? and itemno = ?")
                           .arg(text(table)),
                       {l.referType, l.referBill, l.referItem, billId, item});
        ++item;
    }
    // The master is the detail name less its last six letters, e.g. PUR_ORDERDETAIL gives
    // PUR_ORDER, so callers pass a name that ends in DETAIL.
    const QString master = text(table).chopped(6);
    // The sum covers every line of the bill, including lines added by earlier calls.
    if (!priceList && hasColumn(qPrintable(master), "AMOUNT"))
        tr.execute(QStringLiteral("update %1 set amount = (select sum(%3) from %2 where billid = ?)"
                                  " where billid = ?")
                       .arg(master, text(table), amountColumn),
                   {billId, billId});
    tr.commit();
}

int BillFixture::savedBill(const char *table, int kind, const char *date, std::initializer_list<Line> lines,
                           int store, int trader)
{
    const int id = newBill(table, kind, date, store, trader);
    addLines(qPrintable(text(table) + QStringLiteral("DETAIL")), id, lines);
    return id;
}

int BillFixture::postedBill(const char *table, int kind, const char *date, std::initializer_list<Line> lines,
                            int store, int trader)
{
    const int id = savedBill(table, kind, date, lines, store, trader);
    approve(table, id);
    return id;
}

bool BillFixture::hasColumn(const char *table, const char *column)
{
    // Firebird stores unquoted names in upper case and this match is exact, so table and column
    // names must be passed in upper case.
    return tr.selectValue("select count(*) from rdb$relation_fields"
                          " where rdb$relation_name = ? and rdb$field_name = ?",
                          {text(table), text(column)})
               .toInt() > 0;
}

void BillFixture::addPayLine(const char *table, int billId, int itemNo, int referType, int referBill,
                             const char *amount, int detailKind)
{
    // Only the settlement lines carry DETAILKIND; every other payment line table gets the five
    // common columns.
    if (qstrcmp(table, "PAY_CHEKDETAIL") == 0)
        tr.execute("insert into pay_chekdetail (billid, itemno, referbilltype, referbillid, amount, detailkind)"
                   " values (?, ?, ?, ?, ?, ?)",
                   {billId, itemNo, referType, referBill, dec(amount), detailKind});
    else
        tr.execute(QStringLiteral("insert into %1 (billid, itemno, referbilltype, referbillid, amount)"
                                  " values (?, ?, ?, ?, ?)")
                       .arg(text(table)),
                   {billId, itemNo, referType, referBill, dec(amount)});
    tr.commit();
}

void BillFixture::setState(const char *table, int billId, int state)
{
    // Approving records operator 1 as the checker, and any other state clears the checker to null.
    db::Value checker = state == 1 ? db::Value(1) : db::Value();
    tr.execute(QStringLiteral("update %1 set billstate = ?, checkorid = ? where billid = ?").arg(text(table)),
               {state, checker, billId});
    tr.commit();
}

QString BillFixture::refusal(const QString &sql, std::initializer_list<db::Value> values)
{
    // Rolls back whether or not the statement failed. The statement must raise a database
    // exception (-836). The text after its first colon is returned, or an empty string when
    // nothing was refused.
    try {
        tr.execute(sql, values);
    } catch (const db::DbError &e) {
        tr.rollback();
        EXPECT_EQ(e.sqlCode(), -836) << qPrintable(e.message());
        return e.textAfterFirstColon();
    }
    tr.rollback();
    ADD_FAILURE() << "not refused: " << qPrintable(sql);
    return {};
}

void BillFixture::expectInUse(const char *sql)
{
    SCOPED_TRACE(sql);
    try {
        tr.execute(QString::fromLatin1(sql));
        ADD_FAILURE() << "deleted a row in use";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.sqlCode(), -530);
        EXPECT_EQ(e.engineCode(), db::DbError::ForeignKey);
    }
    // Rolled back in every case, so a delete that did go through is undone before the next call.
    tr.rollback();
}

int BillFixture::openingStock(int goods, int store, const char *qty, const char *price)
{
    // The ledger row takes its key from its own counter; a bill type and bill id of -1 and the
    // fixed code mark it as the opening row.
    const int id = tr.selectValue("select newkey from getfullbillid('BAS_FULLBILL')").toInt();
    const db::Decimal q = dec(qty), p = dec(price), amount = (q * p).rounded(4);
    // Quantity, price and amount fill both the movement columns and the e-prefixed columns, and
    // the amount also goes into DIFAMOUNT; 10 at 5 writes 50 in each amount column.
    tr.execute("insert into bas_fullbill (id, billdate, billtype, billid, itemno, billcode, storeid, goodsid,"
               " quantity, price, amount, eqty, eprice, eamount, difamount, ioflag, perNum)"
               " values (?, '2024-04-30', -1, -1, 1, '期初~~1', ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)",
               {id, store, goods, q, p, amount, q, p, amount, amount});
    tr.commit();
    return id;
}

db::Decimal BillFixture::onHand(int goods, int store)
{
    // hasStockRow tells a missing stock row apart from one that holds zero.
    return value("select quantity from bas_ondepot where goodsid = ? and storeid = ?", {goods, store});
}

bool BillFixture::hasStockRow(int goods, int store)
{
    return tr.selectValue("select count(*) from bas_ondepot where goodsid = ? and storeid = ?", {goods, store})
               .toInt() > 0;
}

std::vector<BillFixture::LedgerRow> BillFixture::ledger(int goods, int store)
{
    std::vector<LedgerRow> rows;
    // Rows come in order of bill date, then by ledger id within a date.
    db::Statement q(tr, "select billtype, billid, itemno, ioflag, quantity, price, amount, eqty, eprice, eamount"
                        " from bas_fullbill where goodsid = ? and storeid = ? order by billdate, id");
    q.bindAll(goods, store).execute();
    while (q.fetch())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                        q.value(4).toDecimal(), q.value(5).toDecimal(), q.value(6).toDecimal(),
                        q.value(7).toDecimal(), q.value(8).toDecimal(), q.value(9).toDecimal()});
    return rows;
}

db::Decimal BillFixture::value(const QString &sql, std::initializer_list<db::Value> values)
{
    return tr.selectValue(sql, values).toDecimal();
}

db::Attachment &BillFixture::secondWorkstation()
{
    // Opened only on the first call, on the same database path; later calls return the attachment
    // that is already open.
    if (!second.isOpen())
        second.open(db::ConnectionString::parse(t.path));
    return second;
}
