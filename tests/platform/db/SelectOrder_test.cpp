#include "platform/db/SelectOrder.h"

#include <gtest/gtest.h>

using db::OrderTerm;
using db::SelectOrder;

namespace {

OrderTerm asc(const char *field) { return {QString::fromUtf8(field), false}; }
OrderTerm desc(const char *field) { return {QString::fromUtf8(field), true}; }

} // namespace

// What the grid's sort marker and the placing of a saved row read from a
// list's select: the top-level order, each term's field and direction.
TEST(SelectOrder, ReadsTheTopLevelOrderOfTheProgramsSelects)
{
    const struct
    {
        const char *select;
        QList<OrderTerm> terms;
    } cases[] = {
        {"SELECT STOREID,CODE,NAME FROM  BAS_DEPOT", {}},
        {"select * from BAS_LINKREC where empid=:OPID order by billdate desc ", {desc("BILLDATE")}},
        {"select first 1000 a.billid, a.billcode from SAL_SELL a where a.billid>0 order by billcode Desc",
         {desc("BILLCODE")}},
        {"select * from t order by billdate Desc,billcode desc", {desc("BILLDATE"), desc("BILLCODE")}},
        // A function of one column orders by that column.
        {"SELECT GOODSID,CODE FROM BAS_WAREINF where Goodsid>0  order by strLen(code) asc,code asc",
         {asc("CODE"), asc("CODE")}},
        // A term that is an item of the select list names the item's field.
        {"select m.*, s.name as storename, g.code as code, gt.name gtname from bas_fullbill m left join bas_depot s "
         "on s.storeid = m.storeid where billid < 0 order by s.name asc,strlen(g.code) asc ,g.code",
         {asc("STORENAME"), asc("CODE"), asc("CODE")}},
        {"select a.name, a.code from t a order by 2 desc, 1", {desc("CODE"), asc("NAME")}},
        {"select \"序号\", x from v order by \"序号\"", {asc("序号")}},
        // Nothing inside quotes, comments or parentheses is an order of the select.
        {"select * from (select * from t order by a) x where note = 'order by b' /* order by c */", {}},
        {"select * from t where id in (select id from u order by id) order by code nulls last", {asc("CODE")}},
        {"select * from t order by a + b desc, coalesce(a, b)", {desc(""), asc("")}},
        {"select * from t order by code rows 1 to 10", {asc("CODE")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.select);
        EXPECT_EQ(SelectOrder(QString::fromUtf8(c.select)), c.terms);
    }
}
