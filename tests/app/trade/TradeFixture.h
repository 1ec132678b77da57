#pragma once

#include "BillFixture.h"
#include "platform/ui/DialogService.h"

namespace billtest {

// The bill fixture with traders and payment modes: customer 1 "C01" (客户甲,
// department 1 and salesman 1), customer 2 "C02" (O'Neil, neither),
// supplier 3 "V01" (厂商甲); payment mode 7 "转账" paying into account 2;
// goods 1 renamed "G001" with the reference sale price 10.
class TradeFixture : public BillFixture
{
protected:
    using Button = ui::DialogService::Button;

    void SetUp() override
    {
        BillFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_DEPT (DEPARTMENTID, CODE, NAME) values (1, 'D1', '销售部')"));
        execAccountSet(QStringLiteral("insert into BAS_EMP (EMPID, CODE, NAME, DEPARTMENTID) values (1, 'E1', '张三', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, INUSED, CLOSED, "
                                      "DEPARTMENTID, EMPID) values (1, 'C01', '客户甲', 1, 0, 0, 0, 1, 1)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, INUSED, CLOSED) "
                                      "values (2, 'C02', 'O''Neil', 1, 0, 0, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, INUSED, CLOSED) "
                                      "values (3, 'V01', '厂商甲', 0, 1, 0, 0)"));
        execAccountSet(QStringLiteral("insert into CAS_ACCOUNT (ACCOUNTID, NAME, ISCASH, CLOSED) values (2, '银行', 0, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_PAYMODE (PAYMETHODID, CODE, NAME, ACCOUNTID, INUSED, CLOSED, UPFLAG) "
                                      "values (7, '07', '转账', 2, 0, 0, 0)"));
        execAccountSet(QStringLiteral("update BAS_WAREINF set CODE='G001', SPRICE=10 where GOODSID=1"));
    }

    // The header of a bill of the trader from the warehouse (0: none), paid
    // by the payment mode (0: none) with the cash typed (none: left as the
    // mode makes it), as far as the bill has those fields.
    static Values traderHeader(int trader, int store, int payMode, const char *cash = nullptr)
    {
        Values v{{QStringLiteral("TRADERID"), trader},
                 {QStringLiteral("STOREID"), store ? db::Value(store) : db::Value()},
                 {QStringLiteral("PAYMETHODID"), payMode ? db::Value(payMode) : db::Value()}};
        if (cash)
            v.append({QStringLiteral("PAYAMT"), dec(cash)});
        return v;
    }

    // A new trade bill in the window for the trader, from warehouse 1, with
    // the payment mode (0: none), the cash typed and one line per parts;
    // not saved.
    static void enterTrade(Tfrm_MasterDetail2 &w, int trader, int payMode, const QList<Parts> &lines,
                           const char *cash = nullptr)
    {
        enterBill(w, traderHeader(trader, 1, payMode, cash), lines);
    }

    db::Value master(const QString &table, const char *column)
    {
        return queryAccountSet(QStringLiteral("select %1 from %2").arg(QLatin1String(column), table));
    }

    // A second warehouse (2 "二仓", a transfer's receiving one); its id.
    int secondWarehouse()
    {
        execAccountSet(QStringLiteral("update or insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'W02', '二仓') "
                                      "matching (STOREID)"));
        return 2;
    }

    // Stock of a goods in warehouse 1, put there by an approved other receipt.
    void receive(int goods, const char *quantity)
    {
        static int bill = 900;
        ++bill;
        execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLDATE, BILLSTATE, BILLKIND, STOREID, "
                                      "OPID) values (?, ?, current_date, 0, 1, 1, 1)"),
                       {bill, QStringLiteral("RK%1").arg(bill)});
        execAccountSet(QStringLiteral("insert into DEPOT_OTHERINDETAIL (BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, PRICE, "
                                      "AMOUNT) values (?, 1, ?, 1, ?, 1, ?)"),
                       {bill, goods, dec(quantity), dec(quantity)});
        execAccountSet(QStringLiteral("update DEPOT_OTHERIN set BILLSTATE=1 where BILLID=?"), {bill});
    }
};

} // namespace billtest
