/*
 * Builds on the administrator fixture by seeding units, a two-level-deep goods type tree and four
 * goods, then offers helpers that tests call after SetUp to change system options and read goods
 * back by code. Every row is written through execAccountSet, so it lands in the account set the
 * base fixture opens.
 */
#pragma once

#include <QString>

#include "app/core/admin/AdminFixture.h"

namespace goodstest {

// The account set open as the administrator, with units 1 "个" and 2 "公斤",
// the goods types 五金 (10) > 螺丝 (11) > 自攻螺丝 (13) and 工具 (12), and
// the goods 100 "abc" (螺丝), 101 "XYZ" (自攻螺丝), 102 "T_1" and 103 "T%1"
// (工具).
class GoodsFixture : public admintest::AdminFixture
{
protected:
    // The base SetUp runs first, so these inserts land in the account set it opens.
    void SetUp() override
    {
        AdminFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (2, '公斤')"));
        const struct
        {
            int id, parent;
            const char *code, *name;
        } types[] = {{10, 0, "01", "五金"}, {11, 10, "0101", "螺丝"}, {13, 11, "010101", "自攻螺丝"}, {12, 0, "02", "工具"}};
        // A parent of 0 is written as a null PARENTID, which makes 五金 and 工具 roots; the codes grow
        // by two digits per level, as in 01 > 0101 > 010101.
        for (const auto &t : types)
            execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (?, ?, ?, ?)"),
                           {t.id, t.parent ? db::Value(t.parent) : db::Value(), QString::fromUtf8(t.code),
                            QString::fromUtf8(t.name)});
        const struct
        {
            int id;
            const char *code, *name;
            int type;
        } goods[] = {{100, "abc", "螺丝A", 11}, {101, "XYZ", "自攻钉", 13}, {102, "T_1", "扳手", 12}, {103, "T%1", "钳子", 12}};
        // Every goods gets unit 1, PERNUM 10 and COSTTYPE 3; only code, name and type differ.
        for (const auto &g : goods)
            execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, GDTYPEID, UNITID, PERNUM, COSTTYPE) "
                                          "values (?, ?, ?, ?, 1, 10, 3)"),
                           {g.id, QString::fromUtf8(g.code), QString::fromUtf8(g.name), g.type});
    }

    // Both sides are upper-cased, so the option name matches in any case; it is an update only, so
    // a name with no BASESYSTEMINFO row changes nothing.
    void setOption(const QString &name, const QString &value)
    {
        execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"), {value, name});
    }
    // The column name is pasted into the statement while the code is bound, so column must be a
    // real BAS_WAREINF column.
    db::Value goods(const QString &code, const char *column)
    {
        return queryAccountSet(QStringLiteral("select %1 from BAS_WAREINF where CODE=?").arg(QLatin1String(column)), {code});
    }
    // Counts every goods row, including any a test or a derived fixture adds.
    int goodsCount() { return queryAccountSet(QStringLiteral("select count(*) from BAS_WAREINF")).toInt(); }
};

} // namespace goodstest
