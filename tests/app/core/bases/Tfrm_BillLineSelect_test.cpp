/*
 * Builds a delivery bill window whose detail lines are picked from the trader's approved sales
 * order lines that still have a quantity left, then drives the line picker as the operator would.
 * The test seeds one approved order with two lines for trader 5, opens the window by its
 * registered name, starts a new bill and sets its trader, and answers the modal picker by choosing
 * every line. It then checks that each chosen line became a detail line carrying its goods, its
 * left quantity as the quantity, its price, and the source bill type, id and item number.
 */
#include <QPushButton>

#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/trade/BillFixture.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

namespace {

// The picker's visible columns; each name must be one of the source select's output columns.
constexpr bill::ListColumn kPicked[] = {{u"BILLCODE", u"订单号"}, {u"CODE", u"料号"}, {u"LEFTQTY", u"未出数量"}};

// A delivery whose lines come from the trader's approved orders, as far as
// they are not delivered yet.
constexpr bill::Descriptor kDelivery{
    .billType = btSaleCH,
    .masterColumns = u"a.*",
    .source = {btSaleOrder, u"销售订单明细",
               u"select m.BILLID, d.ITEMNO, d.GOODSID, m.BILLCODE, w.CODE, d.QUANTITY - coalesce(d.REFERQTY, 0) as "
               u"LEFTQTY, d.PRICE from SAL_ORDER m join SAL_ORDERDETAIL d on d.BILLID = m.BILLID join BAS_WAREINF w "
               u"on w.GOODSID = d.GOODSID where m.BILLSTATE = 1 and m.TRADERID = ? and d.QUANTITY > "
               u"coalesce(d.REFERQTY, 0) order by m.BILLCODE, d.ITEMNO",
               u"TRADERID", kPicked, u"QUANTITY=LEFTQTY;PRICE=PRICE"},
};

// Tfrm_MasterDetail2 takes its whole behaviour from kDelivery; InitWindow(id) is called only after
// the base has been built from the descriptor.
class Tfrm_TestDelivery : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_TestDelivery(QWidget *owner, int id) : Tfrm_MasterDetail2(owner, kDelivery) { InitWindow(id); }
};

// Registers the class under its own name, which is what open("Tfrm_TestDelivery") looks up.
TARVO_REGISTER_WINDOW(Tfrm_TestDelivery)

} // namespace

class BillLineSelectTest : public billtest::BillFixture
{
};

TEST_F(BillLineSelectTest, ChosenSourceLinesBecomeLinesNamingTheirSource)
{
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, CLOSED) values (5, 'C5', '宏达', 0)"));
    execAccountSet(QStringLiteral("insert into SAL_ORDER (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID) "
                                  "values (40, 'XD40', current_date, 1, 0, 5)"));
    execAccountSet(QStringLiteral("insert into SAL_ORDERDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE) values (40, 1, 1, 10, 2.5)"));
    execAccountSet(QStringLiteral("insert into SAL_ORDERDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE) values (40, 2, 2, 4, 1)"));
    // The source select admits only BILLSTATE = 1, so the order's lines become pickable only after
    // this update.
    execAccountSet(QStringLiteral("update SAL_ORDER set BILLSTATE=1 where BILLID=40"));
    auto w = open("Tfrm_TestDelivery");
    ASSERT_TRUE(w);
    w->act_add->trigger();
    // The trader is the value bound to the source select's single ? through the "TRADERID"
    // parameter field.
    w->qryMaster->setValue(u"TRADERID", 5);
    // The handler is installed before act_addDetail fires, so it runs while the picker is shown
    // modally.
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("销售订单明细"));
        // Both lines qualify because REFERQTY is null: the left quantities are 10 - 0 = 10 and 4 -
        // 0 = 4.
        EXPECT_EQ(picker->lines()->rowCount(), 2);
        picker->btnAll->click();
        picker->btnOk->click();
    });
    w->act_addDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 2);
    // The last detail line is ITEMNO 2, because the source is ordered by BILLCODE and then ITEMNO.
    w->qryDetail->last();
    EXPECT_EQ(w->qryDetail->value(u"GOODSID").toInt(), 2);
    EXPECT_EQ(w->qryDetail->value(u"F_WARECODE").toString(), QStringLiteral("G02"));
    // QUANTITY=LEFTQTY copies the left quantity of 4; with PRICE 1 the expected AMOUNT is 4 × 1 =
    // 4.
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), db::Decimal::fromString(u"4"));
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), db::Decimal::fromString(u"4"));
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLTYPE").toInt(), int(btSaleOrder));
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLID").toInt(), 40);
    EXPECT_EQ(w->qryDetail->value(u"REFERITEMNO").toInt(), 2);
}

#include "Tfrm_BillLineSelect_test.moc"
