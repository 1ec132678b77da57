/*
 * Tests the cost-price adjustment bill, which is opened by name through the trade fixture. The
 * enter helper fills a new master row and one detail line per tuple through the form's datasets.
 * Tests then trigger the form's save, check, uncheck, find and cancel actions and read the account
 * database back. A save checks the warehouse, the adjustment number and the line count. Approving
 * rewrites the goods' cost in V_BAS_ONDEPOT, and unapproving restores it. Expected message boxes
 * must be queued on dialogs before the action that shows them.
 */
#include <QLineEdit>

#include "app/core/bases/BillFindPanel.h"
#include "app/support/PreviewText.h"
#include "app/trade/TradeFixture.h"

// The trade fixture's warehouse 1 (主仓), goods 1 (G001 螺丝) and 2 (G02 垫圈)
// and employee 1 (张三).
class DepotAdPriceTest : public billtest::TradeFixture
{
protected:
    // A new adjustment of warehouse 1 (none: 0) under the number (none:
    // null), one line per (goods, quantity or null, price).
    static void enter(Tfrm_MasterDetail2 &w, int store, const char *number,
                      const QList<std::tuple<int, const char *, const char *>> &lines)
    {
        // act_add starts the new master record; the setValue calls below rely on it being in
        // insert.
        w.act_add->trigger();
        // A zero store or a null number writes a null value, which is how the tests reach the
        // save-time refusals.
        w.qryMaster->setValue(u"STOREID", store ? db::Value(store) : db::Value());
        w.qryMaster->setValue(u"ADJUSTNO", number ? db::Value(QString::fromLatin1(number)) : db::Value());
        for (const auto &[goods, quantity, price] : lines) {
            // addLine appends an empty detail row; post commits each line before the next one is
            // added.
            addLine(w);
            w.qryDetail->setValue(u"GOODSID", goods);
            // A null quantity leaves QUANTITY unset, and such a line keeps a null AMOUNT.
            if (quantity)
                w.qryDetail->setValue(u"QUANTITY", dec(quantity));
            w.qryDetail->setValue(u"PRICE", dec(price));
            w.qryDetail->post();
        }
    }
    int bills() { return queryAccountSet(QStringLiteral("select count(*) from DEPOT_ADPRICE")).toInt(); }
    // The cost of goods 1 in warehouse 1: the price of its latest ledger row.
    db::Decimal cost()
    {
        return queryAccountSet(QStringLiteral("select PRICE from V_BAS_ONDEPOT where GOODSID=1 and STOREID=1")).toDecimal();
    }
    static QStringList codes(Tfrm_MasterDetail2 &w)
    {
        QStringList list;
        for (int r = 0; r < w.qryMaster->rowCount(); ++r)
            list << w.qryMaster->value(r, w.qryMaster->fieldIndex(u"BILLCODE")).toString();
        return list;
    }
};

TEST_F(DepotAdPriceTest, ASaveNeedsWarehouseAndNumberAndTotalsTheLinesWithTheirNewCosts)
{
    auto w = open("Tfrm_DepotAdPrice");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Label6->text(), QStringLiteral("成本调价单"));
    enter(*w, 0, nullptr, {{1, "3", "2.5"}, {2, "4", "1.25"}, {1, nullptr, "2"}});
    // Each amount is quantity times price, so 3×2.5=7.5 and 4×1.25=5; the third line has no
    // quantity and so no amount.
    const char *amounts[] = {"7.5", "5", nullptr};
    for (int row = 0; row < 3; ++row) {
        w->qryDetail->setRecNo(row);
        if (amounts[row])
            EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), dec(amounts[row])) << row;
        else
            EXPECT_TRUE(w->qryDetail->value(u"AMOUNT").isNull()) << "a line without quantity has no amount";
    }

    // The first save is refused for the empty warehouse; the second, after the warehouse is set,
    // for the empty adjustment number; neither writes a bill.
    dialogs.expectMessage(Button::Ok, QStringLiteral("仓库不能为空"));
    w->act_Save->trigger();
    w->qryMaster->setValue(u"STOREID", 1);
    dialogs.expectMessage(Button::Ok, QStringLiteral("调价文号:不能为空"));
    w->act_Save->trigger();
    EXPECT_EQ(bills(), 0);

    w->qryMaster->setValue(u"ADJUSTNO", QStringLiteral("TJ-7"));
    w->act_Save->trigger();
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    // The master total is the sum of the line amounts, 7.5+5=12.5; the null third amount adds
    // nothing.
    EXPECT_EQ(master(QStringLiteral("DEPOT_ADPRICE"), "AMOUNT").toDecimal(), dec("12.5"));
    EXPECT_EQ(master(QStringLiteral("DEPOT_ADPRICE"), "BILLKIND").toInt(), 1);
    // Lines are numbered from 1 in entry order, APRICE keeps the typed price, and the line without
    // quantity stores a null amount, shown as '-'.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(ITEMNO || ':' || APRICE || ':' || coalesce(cast(AMOUNT as varchar(24)), '-')) from "
                                             "(select ITEMNO, APRICE, AMOUNT from DEPOT_ADPRICEDETAIL order by ITEMNO)"))
                  .toString(),
              QStringLiteral("1:2.500000:7.5000,2:1.250000:5.0000,3:2.000000:-"));
    // On every saved line APRICE must equal PRICE, and the reference and in-out quantities must
    // start at zero.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_ADPRICEDETAIL where APRICE is distinct from PRICE "
                                             "or REFERCOUNT<>0 or REFERQTY<>0 or IOQTY<>0"))
                  .toInt(),
              0);
    dialogs.verifyAllConsumed();
}

TEST_F(DepotAdPriceTest, MoreLinesThanTheOptionAllowsAreNotSaved)
{
    // DetailRecordNum caps the lines per bill; six lines against a cap of 5 are refused, and the
    // form stays in edit.
    setOption(QStringLiteral("DetailRecordNum"), QStringLiteral("5"));
    auto w = open("Tfrm_DepotAdPrice");
    enter(*w, 1, "TJ-1", {{1, "1", "1"}, {2, "1", "1"}, {1, "1", "1"}, {2, "1", "1"}, {1, "1", "1"}, {2, "1", "1"}});
    dialogs.expectMessage(Button::Ok, QStringLiteral("单据明细记录条数大于规定的记条录数，\r规定记录条数是:5"));
    w->act_Save->trigger();
    EXPECT_EQ(bills(), 0);
    EXPECT_NE(w->EditState, Tfrm_baseDanJu::esBrowse);
}

TEST_F(DepotAdPriceTest, ApprovingMakesTheNewPriceTheCostAndUnapprovingRestoresIt)
{
    // Receiving 10 of goods 1 into warehouse 1 sets a cost of 1, the baseline that the adjustment
    // changes.
    receive(1, "10");
    ASSERT_EQ(cost(), dec("1"));
    auto w = open("Tfrm_DepotAdPrice");
    enter(*w, 1, "TJ-1", {{1, "10", "2.5"}});
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(master(QStringLiteral("DEPOT_ADPRICE"), "BILLSTATE").toInt(), 1);
    EXPECT_EQ(cost(), dec("2.5"));
    // An adjustment changes only the cost, so the stock stays at 10.
    EXPECT_EQ(stock(1), dec("10")) << "no goods move";
    w->act_unCheck->trigger();
    EXPECT_EQ(master(QStringLiteral("DEPOT_ADPRICE"), "BILLSTATE").toInt(), 0);
    EXPECT_EQ(cost(), dec("1"));
}

TEST_F(DepotAdPriceTest, TheListHeadsWithTheNewestBillAndTheFindTakesEmployeesByTheirNamesBeginning)
{
    // The % in 张%五 checks that typed text is matched literally as a prefix; 李张 contains 张 but does
    // not begin with it.
    execAccountSet(QStringLiteral("insert into BAS_EMP (EMPID, CODE, NAME) values (2, 'E2', '张%五')"));
    execAccountSet(QStringLiteral("insert into BAS_EMP (EMPID, CODE, NAME) values (3, 'E3', '李张')"));
    for (int id : {1, 2, 3})
        execAccountSet(QStringLiteral("insert into DEPOT_ADPRICE (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, STOREID, "
                                      "EMPID, OPID, ADJUSTNO) values (?, ?, current_date, 1, 0, 1, ?, 1, 'T')"),
                       {id, QStringLiteral("TJ%1").arg(id), id});
    // With StartNum set to 2, the opened list must hold only TJ3 and TJ2, newest bill first.
    appContext().logInfo().StartNum = QStringLiteral("2");
    // With every warehouse marked in use, a new bill is expected to default to warehouse 1.
    execAccountSet(QStringLiteral("update BAS_DEPOT set INUSED=1"));
    auto w = open("Tfrm_DepotAdPrice");
    EXPECT_EQ(codes(*w), (QStringList{"TJ3", "TJ2"}));
    w->act_add->trigger();
    EXPECT_EQ(w->qryMaster->value(u"STOREID").toInt(), 1) << "the warehouse in use";
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
    w->act_Cancel->trigger();

    ASSERT_TRUE(w->FindPanel);
    auto *employee = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("调价人：")));
    ASSERT_TRUE(employee);
    const struct
    {
        const char *typed;
        QStringList codes;
    } cases[] = {{"张", {"TJ2", "TJ1"}}, {"张%", {"TJ2"}}, {"", {"TJ3", "TJ2", "TJ1"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        employee->setText(QString::fromUtf8(c.typed));
        w->act_find->trigger();
        EXPECT_EQ(codes(*w), c.codes);
    }
}

TEST_F(DepotAdPriceTest, ThePreviewShowsTheBillWithEveryLine)
{
    auto w = open("Tfrm_DepotAdPrice");
    enter(*w, 1, "TJ-9", {{1, "3", "2.5"}, {2, "4", "1.25"}});
    w->act_Save->trigger();
    // PreviewText yields the preview as text; the check looks for the number, warehouse, goods
    // names, the line amounts and the total 12.50 at two decimals.
    const QString page = apptest::PreviewText(*w);
    for (const char *s : {"TJ-9", "主仓", "螺丝", "垫圈", "7.50", "5.00", "12.50"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
}
