// The bill-type registry against the database it names: numbering rules,
// tables, keys, posting rules and print views.

#include "BillFixture.h"

#include "app/core/mainwindow/BillType.h"

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

class BillTypesTest : public BillFixture
{
protected:
    QStringList printViewRows(std::string_view view, int billId, const char *column)
    {
        QStringList rows;
        db::Statement q(tr, QStringLiteral("select \"%1\" from %2 where \"单据ID\" = ? order by \"序号\"")
                                .arg(QString::fromUtf8(column), text(view)));
        q.bind(0, billId).execute();
        while (q.fetch())
            rows << q.value(0).toString();
        return rows;
    }
};

TEST_F(BillTypesTest, EveryTypeHasItsNumberingTablesKeysAndPrintView)
{
    EXPECT_EQ(tr.selectValue("select count(*) from bas_billtype").toInt(), int(kBillTypes.size()));
    EXPECT_EQ(tr.selectValue("select count(*) from sys_billrule").toInt(), int(kBillTypes.size()));
    for (const BillType &bt : kBillTypes) {
        SCOPED_TRACE(bt.number);
        EXPECT_EQ(BillType::find(bt.number), &bt);
        EXPECT_EQ(BillType::findByWindowClass(bt.windowClass), &bt);
        // The numbering rule carries the edit-page title.
        EXPECT_EQ(tr.selectValue("select name from bas_billtype where id = ?", {bt.number}).toString(), text(bt.title));
        // The window's table name draws keys, in whatever case it is written.
        EXPECT_GT(tr.selectValue("SELECT  newKEY from fin_fun0021(?) ", {text(bt.billTable)}).toInt(), 0);
        db::Statement rule(tr, "select mastertable, linetable, billkind, caption, printview from sys_billrule"
                               " where billtype = ?");
        rule.bind(0, bt.number).execute();
        ASSERT_TRUE(rule.fetch());
        EXPECT_EQ(rule.value(0).toString(), text(bt.billTable).toUpper());
        EXPECT_EQ(rule.value(1).toString(), text(bt.linesTable));
        EXPECT_EQ(rule.value(2).toInt(), bt.kind);
        EXPECT_EQ(rule.value(3).toString(), text(bt.caption));
        EXPECT_EQ(rule.value(4).toString(), text(bt.printView).toUpper());
        rule.close();
        // The print view gives one bill's lines under "单据ID" and "序号".
        EXPECT_NO_THROW(printViewRows(bt.printView, 0, "单据ID"));
        EXPECT_NO_THROW(printViewRows(bt.printView, 0, "序号"));
    }
}

TEST_F(BillTypesTest, APrintViewGivesOneBillsLinesInLineOrder)
{
    const int delivery = newBill("SAL_SELL", 1, "2024-05-02");
    addLines("SAL_SELLDETAIL", delivery, {{G2, "1", "3"}, {G, "2", "8"}, {G2, "3", "3"}});
    const int other = newBill("SAL_SELL", 1, "2024-05-02");
    addLines("SAL_SELLDETAIL", other, {{G, "9", "9"}});
    EXPECT_EQ(printViewRows("SellReport", delivery, "料号"), (QStringList{"G2", "G", "G2"}));
    EXPECT_EQ(printViewRows("SellReport", delivery, "客户"), (QStringList{"客户", "客户", "客户"}));
    EXPECT_TRUE(printViewRows("SellReport", 999999, "料号").isEmpty());
}

TEST_F(BillTypesTest, TheStocktakeAndTheCostAdjustmentPrintOnlyTheirOwnLines)
{
    // Bills of each pair that share a print view never share a key.
    const int count = newBill("DEPOT_CHECK", 1, "2024-05-02");
    addLines("DEPOT_CHECKDETAIL", count, {{G, "2", "5"}});
    const int adjust = newBill("DEPOT_ADPRICE", 1, "2024-05-02");
    addLines("DEPOT_ADPRICEDETAIL", adjust, {{G2, "4", "6"}, {G, "1", "6"}});
    EXPECT_NE(count, adjust);
    EXPECT_EQ(printViewRows("DEPOTOCHECKREPORT", count, "料号"), (QStringList{"G"}));
    EXPECT_EQ(printViewRows("DEPOTOCHECKREPORT", adjust, "料号"), (QStringList{"G2", "G"}));
    EXPECT_EQ(printViewRows("DEPOTOCHECKREPORT", adjust, "单据类型"), (QStringList{"成本调价单", "成本调价单"}));

    const int delivery = newBill("SAL_SELL", 1, "2024-05-02");
    addLines("SAL_SELLDETAIL", delivery, {{G, "2", "8"}});
    const int pay = newBill("PAY_IN", 2, "2024-05-03");
    addPayLine("PAY_INDETAIL", pay, 1, 14, delivery, "16");
    const int check = newBill("PAY_CHEK", 1, "2024-05-03");
    addPayLine("PAY_CHEKDETAIL", check, 1, 14, delivery, "5");
    addPayLine("PAY_CHEKDETAIL", check, 101, 14, delivery, "5", 1);
    EXPECT_NE(pay, check);
    EXPECT_EQ(printViewRows("PayinReport", pay, "本次金额"), (QStringList{"16.0000"}));
    EXPECT_EQ(printViewRows("PayinReport", check, "序号"), (QStringList{"1", "101"}));
    const QString code = tr.selectValue("select billcode from sal_sell where billid = ?", {delivery}).toString();
    EXPECT_EQ(printViewRows("PayinReport", check, "源单号"), (QStringList{code, code}));
}

TEST_F(BillTypesTest, JournalAndDepartmentViewsNameTheTypesAsTheReportsDo)
{
    const int receipt = newBill("DEPOT_OTHERIN", 1, "2024-05-01");
    addLines("DEPOT_OTHERINDETAIL", receipt, {{G, "3", "2"}});
    approve("DEPOT_OTHERIN", receipt);
    const int saved = newBill("DEPOT_OTHERIN", 1, "2024-05-01");
    addLines("DEPOT_OTHERINDETAIL", saved, {{G, "5", "2"}});
    // The journal lists approved lines under the menu caption.
    EXPECT_EQ(tr.selectValue("select count(*) from alldetail where billtype = '其他入库'").toInt(), 1);
    EXPECT_EQ(tr.selectValue("select storename from alldetail where billtype = '其他入库'").toString(), "主仓");
    // The department views under the name of the bill type, with the direction.
    EXPECT_EQ(tr.selectValue("select ioflag from departinoutsum where billtype = '其他入库单'").toInt(), 1);
    EXPECT_EQ(tr.selectValue("select count(*) from fullbill where bstate = 0 and bdate >= '2024-05-01'").toInt(), 1);
    // Stock on hand with names and the cost from the ledger.
    db::Statement q(tr, "select warecode, store_name, quantity, price, amount, \"单位\" from v_bas_ondepot");
    q.execute();
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value(0).toString(), "G");
    EXPECT_EQ(q.value(1).toString(), "主仓");
    EXPECT_EQ(q.value(2).toDecimal(), dec("3"));
    EXPECT_EQ(q.value(3).toDecimal(), dec("2"));
    EXPECT_EQ(q.value(4).toDecimal(), dec("6"));
    EXPECT_EQ(q.value(5).toString(), "个");
}

} // namespace
