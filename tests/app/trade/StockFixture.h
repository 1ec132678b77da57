#pragma once

#include <QString>

#include "app/core/admin/AdminFixture.h"
#include "platform/db/Decimal.h"

namespace stocktest {

// The administrator on a fresh account set started on 2024-01-01, with the
// unit 1 "个", the goods types 五金 (10) > 螺丝 (11) and 工具 (12), the
// warehouses 1 "S" (code W1) and 2 "S2" (W2) and the goods 1 "G1" (螺丝,
// second name 二甲) and 2 "G2" (工具), both costed by method 3.
class StockFixture : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE='2024-01-01' where NAME='StartDate'"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (10, null, '01', '五金')"));
        execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (11, 10, '0101', '螺丝')"));
        execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (12, null, '02', '工具')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'W1', 'S')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'W2', 'S2')"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, WEIGHTCODE, GDTYPEID, UNITID, PERNUM, "
                                      "COSTTYPE) values (1, 'G1', '螺丝钉', '二甲', 11, 1, 1, 3)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, WEIGHTCODE, GDTYPEID, UNITID, PERNUM, "
                                      "COSTTYPE) values (2, 'G2', 'O''Neil钳', '二乙', 12, 1, 1, 3)"));
    }

    static db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromLatin1(text)); }

    // An opening row written straight into the ledger (the database keeps
    // the stock on hand from it).
    void opening(int id, int goods, int store, const char *quantity, const char *price = "1")
    {
        const db::Decimal q = dec(quantity), p = dec(price);
        execAccountSet(QStringLiteral("insert into BAS_FULLBILL (ID, BILLID, BILLTYPE, ITEMNO, BILLCODE, BILLDATE, GOODSID, "
                                      "STOREID, IOFLAG, QUANTITY, PRICE, AMOUNT, EQTY, EPRICE, EAMOUNT, PERNUM) values "
                                      "(?, -3, -3, ?, '期初~~3', '2023-12-31', ?, ?, 1, ?, ?, ?, ?, ?, ?, 1)"),
                       {id, id, goods, store, q, p, q * p, q, p, q * p});
    }
    void setOption(const QString &name, const QString &value)
    {
        execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"), {value, name});
    }
};

} // namespace stocktest
