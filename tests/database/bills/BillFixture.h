#pragma once

// Bills written the way the bill windows write them, on a fresh account set:
// the master row with BILLSTATE 0 and its lines committed, then the state
// flipped by an update of the master (approve 0 -> 1, unapprove 1 -> 0).
// Table names come from the fixed lists of the tests; values are bound.

#include "../TemplateDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

namespace db {
// Decimals in failure messages as their text.
inline void PrintTo(const Decimal &d, std::ostream *os)
{
    *os << d.toString().toStdString();
}
} // namespace db

class BillFixture : public ::testing::Test
{
protected:
    // Goods, warehouses and traders that every test may use.
    static constexpr int G = 1, G2 = 2;
    static constexpr int S = 1, S2 = 2;
    static constexpr int C = 1, V = 2; // a customer, a supplier

    struct Line
    {
        int goods;
        const char *qty;
        const char *price;
        int referType = 0;
        int referBill = 0;
        int referItem = 0;
    };

    struct LedgerRow
    {
        int billType;
        int billId;
        int itemNo;
        int ioFlag;
        db::Decimal qty, price, amount, eqty, eprice, eamount;
        bool operator==(const LedgerRow &) const = default;
        friend void PrintTo(const LedgerRow &r, std::ostream *os)
        {
            *os << "{" << r.billType << ", " << r.billId << ", " << r.itemNo << ", " << r.ioFlag;
            for (const db::Decimal *d : {&r.qty, &r.price, &r.amount, &r.eqty, &r.eprice, &r.eamount})
                *os << ", " << d->toString().toStdString();
            *os << "}";
        }
    };

    BillFixture();

    static db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromLatin1(text)); }

    // A new bill of the table with its key from fin_fun0021; committed.
    int newBill(const char *table, int kind, const char *date, int store = S, int trader = C);
    // Appends lines 1..n (or from firstItem) and sets the bill's AMOUNT to
    // the sum of its lines, as the save does; committed. The price goes into
    // the column the table's window writes it to.
    void addLines(const char *table, int billId, std::initializer_list<Line> lines, int firstItem = 1);
    // A new bill of the table with those lines, saved (and approved).
    int savedBill(const char *table, int kind, const char *date, std::initializer_list<Line> lines, int store = S,
                  int trader = C);
    int postedBill(const char *table, int kind, const char *date, std::initializer_list<Line> lines, int store = S,
                   int trader = C);
    void addPayLine(const char *table, int billId, int itemNo, int referType, int referBill,
                    const char *amount, int detailKind = 0);
    // Writes BILLSTATE as the approve and unapprove actions do, and commits.
    void setState(const char *table, int billId, int state);
    void approve(const char *table, int billId) { setState(table, billId, 1); }
    void unapprove(const char *table, int billId) { setState(table, billId, 0); }
    // The database's refusal of a statement: its exception text; fails the
    // test when the statement went through.
    QString refusal(const QString &sql, std::initializer_list<db::Value> values = {});
    // A delete of a row in use fails as a foreign key does (-530).
    void expectInUse(const char *sql);
    // An opening row of the ledger as the opening-stock window writes it
    // (the day before the start, costing method 1); returns its ID.
    int openingStock(int goods, int store, const char *qty, const char *price);

    db::Decimal onHand(int goods, int store);
    bool hasStockRow(int goods, int store);
    std::vector<LedgerRow> ledger(int goods, int store);
    db::Decimal value(const QString &sql, std::initializer_list<db::Value> values = {});
    bool hasColumn(const char *table, const char *column);
    // A second attachment to the same account set: another workstation.
    db::Attachment &secondWorkstation();

    TemplateDatabase t;
    db::Transaction tr{t.db};
    db::Attachment second;
};
