#pragma once

#include "BillFixture.h"
#include "platform/ui/DialogService.h"

namespace billtest {

// One line of a trade bill: packages, per package, loose pieces, price.
struct Parts
{
    const char *packages;
    const char *perPackage;
    const char *loose;
    const char *price;
    int goods = 1;
};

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

    static db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromLatin1(text)); }

    // A line of the goods bill in `lines`, its parts in the line fields of
    // the bill's descriptor; posted.
    static void fillLine(const bill::Descriptor &d, db::DataSet &lines, const Parts &p)
    {
        const bill::LineFields &f = d.lineFields;
        lines.setValue(u"GOODSID", p.goods);
        if (d.quantity == bill::QuantityRule::Packages) {
            lines.setValue(f.packages, dec(p.packages));
            lines.setValue(f.perPackage, dec(p.perPackage));
            lines.setValue(f.loose, dec(p.loose));
        } else {
            lines.setValue(f.quantity, dec(p.loose));
        }
        lines.setValue(f.price, dec(p.price));
        lines.post();
    }

    // A new trade bill in the window for the trader, from warehouse 1, with
    // the payment mode (0: none), the cash typed (none: left as the mode
    // makes it) and one line per parts; not saved.
    static void enterTrade(Tfrm_MasterDetail2 &w, int trader, int payMode, const QList<Parts> &lines,
                           const char *cash = nullptr)
    {
        w.act_add->trigger();
        w.qryMaster->setValue(u"TRADERID", trader);
        w.qryMaster->setValue(u"STOREID", 1);
        w.qryMaster->setValue(u"PAYMETHODID", payMode ? db::Value(payMode) : db::Value());
        if (cash)
            w.qryMaster->setValue(u"PAYAMT", dec(cash));
        for (const Parts &p : lines) {
            addLine(w);
            fillLine(w.descriptor(), *w.qryDetail, p);
        }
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
