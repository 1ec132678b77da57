/*
 * Writes the master data and the sales, purchase and requisition bills that the movement report
 * tests search. Each bill helper inserts a master row through `master`, numbers its lines from 1,
 * stores each line amount as quantity × price, and then calls `setState`. `open` builds a window
 * from the registered report descriptors, and `found` adds the period dates and runs a find.
 * `rows` and `logRows` read back the result set and the operation log for comparison.
 */
#pragma once

// Bills for the analysis, gross-profit, department and journal reports,
// written as the bill windows write them: the master saved, its lines, then
// approved (BILLSTATE 1), which posts it; a bill left saved or void stays
// as it is.

#include <QDate>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>

#include "ReportConditionInput.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "platform/db/Decimal.h"

namespace reporttest {

struct MoveLine
{
    // Goods id as inserted by addMasterData, 1 or 2; qty and price are decimal text parsed by
    // `dec`.
    int goods;
    const char *qty;
    const char *price;
    // A return's source line (its bill and line number); 0: none.
    int referBill = 0;
    int referItem = 0;
};

class MovementFixture : public apptest::ReportFixture
{
protected:
    // Warehouses 1 "主仓" and 2 "二仓", units 1 "个" and 2 "箱", departments
    // 1 "车间" and 2 "仓管", customers 11 "甲客户" and 12 "乙客户", supplier
    // 21 "丙厂商", goods types 01 > 0102 and 02, goods 1 "G01" (扳手, type
    // 0102, second unit 箱) and 2 "G02" (螺丝刀, type 02).
    void addMasterData()
    {
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (2, '箱')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'K1', '主仓')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'K2', '二仓')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPT (DEPARTMENTID, CODE, NAME) values (1, 'D1', '车间')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPT (DEPARTMENTID, CODE, NAME) values (2, 'D2', '仓管')"));
        // ISVENDOR is written as 1 - client, so each of the three companies is either a customer
        // or a supplier, never both.
        for (auto [id, code, name, client] : {std::tuple{11, "C1", "甲客户", 1}, std::tuple{12, "C2", "乙客户", 1},
                                              std::tuple{21, "V1", "丙厂商", 0}})
            execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, CLOSED) "
                                          "values (?, ?, ?, ?, ?, 0)"),
                           {id, QString::fromLatin1(code), QString::fromUtf8(name), client, 1 - client});
        // A parent of 0 is written as NULL, so 01 and 02 are top-level types and 0102 sits under
        // 01; each type's name is its LCODE prefixed by the fixed character.
        for (auto [id, parent, code, lcode] : {std::tuple{101, 0, "01", "01"}, std::tuple{102, 101, "0102", "0102"},
                                               std::tuple{103, 0, "02", "02"}})
            execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME, LCODE) "
                                          "values (?, ?, ?, ?, ?)"),
                           {id, parent ? db::Value(parent) : db::Value(), QString::fromLatin1(code), QStringLiteral("类%1").arg(QString::fromLatin1(lcode)),
                            QString::fromLatin1(lcode)});
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID, UINT2, "
                                      "GDTYPEID) values (1, 'G01', '扳手', '10mm', '黑', 1, 2, 102)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID, UINT2, "
                                      "GDTYPEID) values (2, 'G02', '螺丝刀', '5mm', '红', 1, 1, 103)"));
    }

    // Parsing as Latin-1 is enough because quantities and prices are plain digits and points.
    static db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromLatin1(text)); }

    // A sales delivery (kind 1) or return (2) of the customer from warehouse
    // `store`, the figures as entered in the sales unit; state 1 approves it.
    void salesBill(int id, int kind, QDate date, int trader, int state, std::initializer_list<MoveLine> lines,
                   int store = 1)
    {
        master(QStringLiteral("SAL_SELL"), id, kind, date, trader, store, QStringLiteral("TRADERID"));
        int item = 0;
        // Each line takes the bill's warehouse; SALAMOUNT is the decimal product, e.g. "10" × "5"
        // = 50. REFERBILLTYPE 14 is written only when referBill is non-zero, and otherwise it and
        // both refer columns are NULL.
        for (const MoveLine &l : lines)
            execAccountSet(QStringLiteral("insert into SAL_SELLDETAIL (BILLID, ITEMNO, GOODSID, STOREID, SALQTY, "
                                          "SALPRICE, SALAMOUNT, REFERBILLTYPE, REFERBILLID, REFERITEMNO) values "
                                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {id, ++item, l.goods, store, dec(l.qty), dec(l.price), dec(l.qty) * dec(l.price),
                            l.referBill ? db::Value(14) : db::Value(), nullable(l.referBill), nullable(l.referItem)});
        setState(QStringLiteral("SAL_SELL"), id, state);
    }

    // A purchase receipt (kind 1) or return (2) of the supplier.
    void purchaseBill(int id, int kind, QDate date, int trader, int state, std::initializer_list<MoveLine> lines,
                      int store = 1)
    {
        master(QStringLiteral("PUR_BUY"), id, kind, date, trader, store, QStringLiteral("TRADERID"));
        int item = 0;
        for (const MoveLine &l : lines)
            execAccountSet(QStringLiteral("insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, "
                                          "PRICE, AMOUNT) values (?, ?, ?, ?, ?, ?, ?)"),
                           {id, ++item, l.goods, store, dec(l.qty), dec(l.price), dec(l.qty) * dec(l.price)});
        setState(QStringLiteral("PUR_BUY"), id, state);
    }

    // A requisition "生产领料单" (kind 1) or its return "生产退料单" (2) of the
    // department; the window keeps the unit price in APRICE.
    void requisition(int id, int kind, QDate date, int department, std::initializer_list<MoveLine> lines,
                     int store = 1)
    {
        master(QStringLiteral("DEPOT_WAREINOUT"), id, kind, date, department, store, QStringLiteral("DEPARTMENTID"));
        int item = 0;
        // PRICE is always 0 and the given price goes to APRICE; a requisition has no state
        // argument and is always approved.
        for (const MoveLine &l : lines)
            execAccountSet(QStringLiteral("insert into DEPOT_WAREINOUTDETAIL (BILLID, ITEMNO, GOODSID, STOREID, "
                                          "QUANTITY, PRICE, APRICE, AMOUNT) values (?, ?, ?, ?, ?, 0, ?, ?)"),
                           {id, ++item, l.goods, store, dec(l.qty), dec(l.price), dec(l.qty) * dec(l.price)});
        setState(QStringLiteral("DEPOT_WAREINOUT"), id, 1);
    }

    std::unique_ptr<Tfrm_BaseQry> open(const char *className)
    {
        // Looks the class name up among the registered descriptors; an unknown name fails the test
        // and returns null, so callers must check before use.
        for (const ReportDescriptor *r : Tfrm_BaseQry::registeredReports())
            if (QString::fromUtf16(r->className) == QLatin1String(className))
                return std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, *r));
        ADD_FAILURE() << className << " is not registered";
        return nullptr;
    }

    // The window after a find over the period.
    std::unique_ptr<Tfrm_BaseQry> found(const char *className, QDate from, QDate to,
                                        const std::function<void(Tfrm_BaseQry &)> &fill = {})
    {
        auto w = open(className);
        // A failed `open` has already been reported, so the empty pointer is passed straight back.
        if (!w)
            return w;
        setDate(*w, "dtBill1", from);
        setDate(*w, "dtBill2", to);
        // `fill` runs after both dates are set, so it can add other conditions or overwrite the
        // period before the find.
        if (fill)
            fill(*w);
        // An EXPECT rather than an ASSERT hands the window back even when the find fails; the
        // dialog messages are attached to help show why.
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << className << dialogs.messageTexts().join(u'\n').toStdString();
        return w;
    }

    // Each row's display texts of the fields, joined by "|".
    static QStringList rows(const Tfrm_BaseQry &w, std::initializer_list<const char *> fields)
    {
        QStringList out;
        const ReportResult &r = *w.qryComm;
        for (int row = 0; row < r.recordCount(); ++row) {
            QStringList cells;
            for (const char *f : fields) {
                const int i = r.fieldIndex(QString::fromUtf8(f));
                // An unknown field yields a "(no NAME)" cell, so a misspelt field shows up in the
                // row comparison instead of reading a bad index. Cells hold display texts, which
                // is why a zero can compare as blank.
                cells << (i < 0 ? QStringLiteral("(no %1)").arg(QString::fromUtf8(f)) : r.displayText(row, i));
            }
            out << cells.join(u'|');
        }
        return out;
    }

    int logRows(const QString &window, const QString &operation)
    {
        // Counts the SYSLOGMARK rows that match both the window name and the operation.
        return queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where WINDOWNAME=? and OPERATION=?"),
                               {window, operation})
            .toInt();
    }

private:
    static db::Value nullable(int v) { return v ? db::Value(v) : db::Value(); }

    void master(const QString &table, int id, int kind, QDate date, int party, int store, const QString &partyColumn)
    {
        // Bill codes are "B" plus the id padded to four digits, e.g. id 1 gives "B0001"; every
        // master starts in state 0.
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, %2, STOREID) "
                                      "values (?, ?, ?, ?, 0, ?, ?)")
                           .arg(table, partyColumn),
                       {id, QStringLiteral("B%1").arg(id, 4, 10, QLatin1Char('0')), date, kind, party, store});
    }

    void setState(const QString &table, int id, int state)
    {
        // State 0 needs no update since the master was inserted with it; any other state, such as
        // 1 for approval, is written over it.
        if (state != 0)
            execAccountSet(QStringLiteral("update %1 set BILLSTATE=? where BILLID=?").arg(table), {state, id});
    }
};

} // namespace reporttest
