/*
 * Extends the goods fixture with five priced goods and two client traders for the price list
 * windows, and adds helpers to parse decimals and read prices and log counts. Prices and PERNUM
 * are given as text and go through dec, so tests compare db::Decimal values throughout.
 */
#pragma once

#include <QString>

#include <tuple>

#include "GoodsFixture.h"
#include "platform/db/Decimal.h"

namespace pricetest {

// The goods of GoodsFixture and, with prices (SPRICE = PPRICE), A1 (10,
// PERNUM 4) and A10 (3.333) of 工具, G1 (2.5, PERNUM 4), G2 (2.5, PERNUM 0)
// and G3 (7) of 螺丝; the traders 920 "TA" 甲 and 921 "TB" 乙.
class PriceFixture : public goodstest::GoodsFixture
{
protected:
    // Runs GoodsFixture::SetUp first, so these goods join the four already there, nine in all.
    void SetUp() override
    {
        GoodsFixture::SetUp();
        const struct
        {
            int id;
            const char *code, *price, *perNum;
            int type;
        } goods[] = {{200, "A1", "10", "4", 12},   {201, "A10", "3.333", "1", 12}, {202, "G1", "2.5", "4", 11},
                     {203, "G2", "2.5", "0", 11}, {204, "G3", "7", "1", 11}};
        // SPRICE and PPRICE receive the same value, and the name is "品" followed by the code, for
        // example "品A10", which the name search relies on.
        for (const auto &g : goods)
            execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, GDTYPEID, UNITID, PERNUM, COSTTYPE, "
                                          "SPRICE, PPRICE) values (?, ?, ?, ?, 1, ?, 3, ?, ?)"),
                           {g.id, QString::fromUtf8(g.code), QString(QStringLiteral("品") + QString::fromUtf8(g.code)), g.type,
                            dec(g.perNum), dec(g.price), dec(g.price)});
        // Both traders are clients only (ISCLIENT 1, ISVENDOR 0), with CLOSED and INUSED 0.
        for (const auto &[id, code, name] : {std::tuple{920, "TA", "甲"}, std::tuple{921, "TB", "乙"}})
            execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, CLOSED, INUSED) "
                                          "values (?, ?, ?, 1, 0, 0, 0)"),
                           {id, QString::fromUtf8(code), QString::fromUtf8(name)});
    }

    // Converts UTF-8 text to a decimal, for example dec("3.333").
    static db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromUtf8(text)); }
    // Reads one price column of the goods with that code, SPRICE by default; right after SetUp,
    // price("G1") gives 2.5 and price("G1", "PPRICE") the same.
    db::Decimal price(const char *code, const char *column = "SPRICE")
    {
        return goods(QString::fromUtf8(code), column).toDecimal();
    }
    // Counts log rows whose OPERATION equals the text exactly.
    int logRows(const QString &operation)
    {
        return queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"), {operation}).toInt();
    }
};

} // namespace pricetest
