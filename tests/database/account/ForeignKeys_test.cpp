// Rows in use cannot be deleted (SQL code -530); "no trader" 0 is accepted.

#include "../TemplateDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

class ForeignKeysTest : public ::testing::Test
{
protected:
    TemplateDatabase t;
    // Declared after t, so the attachment is open before the transaction is made on it; members
    // are built in declaration order.
    db::Transaction tr{t.db};
};

TEST_F(ForeignKeysTest, DeletingAUsedBasicFileRowFailsWith530)
{
    tr.execute("insert into bas_unit(unitid, name) values (501, '个')");
    tr.execute("insert into bas_warekind(gcmid, name) values (501, '五金')");
    tr.execute("insert into bas_waretype(gdtypeid, code, name) values (501, 'T', '螺丝')");
    tr.execute("insert into bas_company(traderid, code, name, isvendor) values (501, 'S1', '供应商', 1)");
    tr.execute("insert into bas_dept(departmentid, code, name) values (501, 'D1', '销售部')");
    tr.execute("insert into bas_emptype(emptypeid, code, name) values (501, 'E', '业务员')");
    tr.execute("insert into bas_emp(empid, code, name, emptypeid, departmentid) values (501, 'E1', '张三', 501, 501)");
    // The goods row refers to the unit, kind, type and supplier inserted above, which puts each of
    // those rows in use.
    tr.execute("insert into bas_wareinf(goodsid, code, name, gdtypeid, unitid, gcmid, traderid)"
               " values (501, 'G1', '螺丝', 501, 501, 501, 501)");
    tr.execute("insert into bas_bank(bankid, bankname) values (501, '银行')");
    tr.execute("insert into cas_account(accountid, name, bankid) values (501, '基本户', 501)");
    tr.execute("insert into bas_paymode(paymethodid, code, name, accountid) values (501, 'P', '转账', 501)");
    tr.execute("insert into bas_depot(storeid, code, name) values (501, 'W1', '一号仓')");
    // Stock on hand ties goods 501 and warehouse 501 to a further row, so neither can be deleted
    // while it exists.
    tr.execute("insert into bas_ondepot(goodsid, storeid, quantity) values (501, 501, 5)");
    tr.commit();

    const char *const deletes[] = {
        "delete from bas_unit where unitid = 501",
        "delete from bas_depot where storeid = 501",
        "delete from bas_wareinf where goodsid = 501",
        "delete from bas_company where traderid = 501",
        "delete from bas_waretype where gdtypeid = 501",
        "delete from bas_warekind where gcmid = 501",
        "delete from bas_dept where departmentid = 501",
        "delete from bas_emptype where emptypeid = 501",
        "delete from bas_bank where bankid = 501",
        "delete from cas_account where accountid = 501",
        "delete from bas_lxfs where lxfsid = 1",
    };
    // The contact record names trader 501 and mode 1 as linkfsid; mode 1 is the seeded bas_lxfs
    // row that the last delete in the list targets.
    tr.execute("insert into bas_linkrec(linkrecid, traderid, linkfsid, linkkindid) values (501, 501, 1, 11)");
    tr.commit();
    // Each delete must throw, and the rollback after it restores the committed rows, so every
    // delete is tried against the same data.
    for (const char *sql : deletes) {
        SCOPED_TRACE(sql);
        try {
            tr.execute(QString::fromLatin1(sql));
            FAIL() << "a used row was deleted";
        } catch (const db::DbError &e) {
            // Both codes are checked, so an error that merely shares the SQL code cannot pass as a
            // foreign key refusal.
            EXPECT_EQ(e.sqlCode(), -530);
            EXPECT_EQ(e.engineCode(), db::DbError::ForeignKey);
        }
        tr.rollback();
    }
}

// Goods with only their own picture and real-price rows can be deleted, taking those rows with
// them; after that the unit is no longer in use and goes too.
TEST_F(ForeignKeysTest, UnusedRowsAndTheirOwnPartsGo)
{
    tr.execute("insert into bas_unit(unitid, name) values (501, '个')");
    tr.execute("insert into bas_wareinf(goodsid, code, name, unitid) values (501, 'G1', '螺丝', 501)");
    tr.execute("insert into bas_warepic(goodsid, itemno) values (501, 1)");
    tr.execute("insert into bas_warerealprice(goodsid, itemno, procedurename) values (501, 1, '冲压')");
    tr.execute("delete from bas_wareinf where goodsid = 501");
    tr.execute("delete from bas_unit where unitid = 501");
    EXPECT_EQ(tr.selectValue("select count(*) from bas_warepic").toInt(), 0);
    EXPECT_EQ(tr.selectValue("select count(*) from bas_warerealprice").toInt(), 0);
}

TEST_F(ForeignKeysTest, AContactRecordOfAnUnknownSenderNamesTrader0)
{
    // As the mail notice writes it when no trader has the sender's address.
    const int key = tr.selectValue("SELECT  newKEY from fin_fun0021('BAS_LINKREC') ").toInt();
    tr.execute("insert into bas_linkrec(linkrecid, traderid, linkfsid, linkkindid, billdate, title, empid)"
               " values (?, 0, 11, 11, current_timestamp, 'hello', 1)", {key});
    tr.execute("insert into bas_fjdtl(linkrecid, fjpath, fjcontent) values (?, 'a.txt', ?)",
               {key, QByteArray("abc")});
    tr.commit();
    // The record stands with trader 0, while bas_company holds no trader above 0 and none with the
    // sender's address.
    EXPECT_EQ(tr.selectValue("select traderid from bas_company where email='nobody@example.com'").toInt(), 0);
    EXPECT_EQ(tr.selectValue("select count(*) from bas_company where traderid > 0").toInt(), 0);
    // The record goes with its attachments.
    tr.execute("delete from bas_linkrec where linkrecid = ?", {key});
    // Deleting the record by its key also removes its attachment row from bas_fjdtl.
    EXPECT_EQ(tr.selectValue("select count(*) from bas_fjdtl").toInt(), 0);
}

TEST_F(ForeignKeysTest, ANewTraderOrPaymodeWithEmptyFlagsIsListed)
{
    // closed and inused are given as null; the counts below find the rows with closed=0, so they
    // show in lists that filter on closed=0.
    tr.execute("insert into bas_company(traderid, code, name, isclient, closed, inused)"
               " values (501, 'C1', '客户', 1, null, null)");
    tr.execute("insert into bas_paymode(paymethodid, code, name, closed) values (501, 'P', '支票', null)");
    EXPECT_EQ(tr.selectValue("select count(*) from BAS_COMPANY where Traderid>0 and closed=0").toInt(), 1);
    EXPECT_EQ(tr.selectValue("select count(*) from BAS_PAYMODE where closed=0 and paymethodid=501").toInt(), 1);
}

} // namespace
