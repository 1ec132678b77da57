#pragma once

#include "ProductionStockFixture.h"

namespace processingtest {

using billtest::Parts;

// The contract-processing bills over the production fixture: goods 1 "G1"
// with the second name "W-1", the reference sale price 10 and the purchase
// price 2.5; customer 1 "C01" (department 1, salesman 1), customer 2 O'Neil.
class ProcessingFixture : public productiontest::ProductionStockFixture
{
protected:
    void SetUp() override
    {
        ProductionStockFixture::SetUp();
        execAccountSet(QStringLiteral("update BAS_WAREINF set WEIGHTCODE='W-1' where GOODSID=1"));
    }

    // A new bill of the window for the customer from the warehouse (0:
    // none), with the payment mode (0: none) and the cash typed where the
    // bill has them, one line per parts; not saved.
    static void enter(Tfrm_MasterDetail2 &w, const QList<Parts> &lines, int store = 1, int payMode = 1,
                      const char *cash = nullptr, int trader = 1)
    {
        enterBill(w, traderHeader(trader, store, payMode, cash), lines);
    }

    // An approved bill of customer 1 written straight into the database:
    // a receipt (REC_IN) or delivery (REC_OUT, kind 1), one line of goods 1
    // at 1.5 with its quantity, what was executed of it and its completion.
    void approved(const char *table, int id, const char *quantity, const char *executed = "0", int closed = 0,
                  int trader = 1)
    {
        const QString master = QString::fromLatin1(table);
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "STOREID, OPID) values (?, ?, current_date, 1, 0, ?, 1, 1)")
                           .arg(master),
                       {id, QStringLiteral("J%1").arg(id), trader});
        execAccountSet(QStringLiteral("insert into %1DETAIL (BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, MODQTY, PRICE, "
                                      "AMOUNT, REFERQTY) values (?, 1, 1, 1, ?, ?, 1.5, ?, ?)")
                           .arg(master),
                       {id, dec(quantity), dec(quantity), dec(quantity) * dec("1.5"), dec(executed)});
        if (closed)
            execAccountSet(QStringLiteral("update %1DETAIL set CLOSED=1 where BILLID=?").arg(master), {id});
        execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(master), {id});
        // The database counts what a source bill's approval executed; the
        // line starts from what the test says.
        execAccountSet(QStringLiteral("update %1DETAIL set REFERQTY=? where BILLID=?").arg(master), {dec(executed), id});
    }

    db::Value column(const char *table, const char *column, const QString &where = QStringLiteral("1=1"))
    {
        return queryAccountSet(
            QStringLiteral("select %1 from %2 where %3").arg(QLatin1String(column), QLatin1String(table), where));
    }
};

} // namespace processingtest
