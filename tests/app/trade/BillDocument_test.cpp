#include <QSet>

#include "TradeFixture.h"
#include "app/core/bases/BillDocument.h"
#include "app/core/bases/OrderCompletion.h"
#include "platform/db/DataSet.h"

// Every registered bill through its document alone, without a window.
class BillDocumentTest : public billtest::TradeFixture
{
protected:
    void SetUp() override
    {
        TradeFixture::SetUp();
        setOption(QStringLiteral("CompanyKind"), QStringLiteral("2"));
        setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
        setOption(QStringLiteral("CheckorIsSame"), QStringLiteral("1"));
        receive(1, "100");
    }

    static bool hasGoods(const bill::Descriptor &d)
    {
        for (const bill::LineColumn &c : d.lineColumns)
            if (bill::text(c.field).compare(QStringLiteral("GOODSID"), Qt::CaseInsensitive) == 0
                || bill::text(c.field).compare(QStringLiteral("F_WARECODE"), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // A new bill of the document with every required lookup at the first
    // row of its list, the warehouse 1, a cash of 1 where the bill takes
    // cash, and one line of goods 1: 2 pieces at `price`.
    static void enter(BillDocument &doc, const char *price = "10")
    {
        ASSERT_TRUE(doc.newBill().isDone());
        fill(doc, price);
    }
    static void fill(BillDocument &doc, const char *price = "10")
    {
        const bill::Descriptor &d = doc.descriptor();
        db::DataSet &m = doc.master();
        for (int i = 0; i < int(d.lookups.size()); ++i) {
            db::DataSet *list = doc.lookupList(i);
            if (d.lookups[i].required && m.isNull(d.lookups[i].field) && list->isActive() && !list->isEmpty())
                m.setValue(d.lookups[i].field, list->value(0, 0));
        }
        if (m.fieldIndex(u"STOREID") >= 0)
            m.setValue(u"STOREID", 1);
        if (d.cash.field)
            m.setValue(d.cash.field, dec("1"));
        db::DataSet &l = doc.lines();
        l.append();
        if (l.fieldIndex(u"STOREID") >= 0)
            l.setValue(u"STOREID", 1);
        fillLine(d, l, {"0", "0", "2", price});
    }

    int bills(const bill::Descriptor &d)
    {
        return queryAccountSet(QStringLiteral("select count(*) from %1 where BILLID>0").arg(d.type().billTableText()))
            .toInt();
    }
};

TEST_F(BillDocumentTest, EveryGoodsBillIsSavedApprovedUnapprovedAndDeletedThroughItsDocument)
{
    QSet<int> covered;
    for (const bill::Descriptor *d : bill::descriptors()) {
        if (!hasGoods(*d))
            continue;
        SCOPED_TRACE(d->type().captionText().toStdString());
        covered << d->billType;
        BillDocument doc(*d, bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        const int before = bills(*d);
        enter(doc);
        const bill::Outcome saved = doc.save();
        ASSERT_TRUE(saved.isDone()) << saved.text.toStdString();
        EXPECT_EQ(bills(*d), before + 1);
        EXPECT_EQ(doc.master().value(u"AMOUNT").toDecimal(), dec("20"));
        const db::Decimal stock = this->stock(1);

        const bill::Outcome approved = doc.approve();
        ASSERT_TRUE(approved.isDone()) << approved.text.toStdString();
        EXPECT_EQ(doc.state(), int(bsChecked));
        const db::Decimal moved = d->type().stock == StockEffect::In    ? dec("2")
                                  : d->type().stock == StockEffect::Out ? dec("-2")
                                                                        : db::Decimal();
        EXPECT_EQ(this->stock(1), stock + moved);

        // An approved bill is neither approved again nor deleted.
        EXPECT_EQ(doc.approve().text, QStringLiteral("此单据已经核准,不能再进行核准！"));
        EXPECT_EQ(doc.remove().text, QStringLiteral("此单据已经审核不能删除！"));

        const bill::Outcome unapproved = doc.unapprove();
        ASSERT_TRUE(unapproved.isDone()) << unapproved.text.toStdString();
        EXPECT_EQ(this->stock(1), stock);
        EXPECT_EQ(doc.unapprove().text, QStringLiteral("此单据是保存状态不能进行反核准！"));

        ASSERT_TRUE(doc.remove().isDone());
        EXPECT_EQ(bills(*d), before);
    }
    // The stock bills and the orders of both sides are all there.
    for (int type : {btOtherIn, btOtherOut, btPurOrder, btPurJH, btPurTH, btSaleOrder, btSaleCH, btSaleTH})
        EXPECT_TRUE(covered.contains(type)) << type;
}

TEST_F(BillDocumentTest, RefusalsComeBackAsOutcomesWithTheirTextAndField)
{
    auto find = [](int type) {
        for (const bill::Descriptor *d : bill::descriptors())
            if (d->billType == type)
                return d;
        return static_cast<const bill::Descriptor *>(nullptr);
    };
    {
        SCOPED_TRACE("a delivery");
        BillDocument doc(*find(btSaleCH), bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        ASSERT_TRUE(doc.newBill().isDone());
        EXPECT_EQ(doc.save().text, QStringLiteral("明细数据为空不能保存！"));

        fill(doc);
        doc.master().setValue(u"PAYMETHODID", 7);
        doc.master().setValue(u"PAYAMT", db::Value());
        const bill::Outcome cash = doc.save();
        EXPECT_EQ(cash.text, QStringLiteral("本次现收不能小于等于0！"));
        EXPECT_EQ(cash.field, QStringLiteral("PAYAMT"));

        doc.master().setValue(u"PAYAMT", dec("5"));
        doc.master().setValue(u"STOREID", db::Value());
        // Goods leave a named warehouse.
        const bill::Outcome store = doc.save();
        EXPECT_EQ(store.text, QStringLiteral("出货仓库:不能为空"));
        EXPECT_EQ(store.field, QStringLiteral("STOREID"));

        doc.master().setValue(u"STOREID", 1);
        doc.lines().first();
        doc.lines().edit();
        doc.lines().setValue(u"SALMODQTY", dec("500"));
        ASSERT_TRUE(doc.save().isDone());
        EXPECT_EQ(doc.approve().text, QStringLiteral("料号[G001]的库存不足不允许出库，不能进行核准操作！"));

        setOption(QStringLiteral("CheckorIsSame"), QStringLiteral("0"));
        EXPECT_EQ(doc.approve().text, QStringLiteral("制单与核准不允许是同一人，不能进行核准操作！"));
    }
    {
        SCOPED_TRACE("an order below the reference price");
        BillDocument doc(*find(btSaleOrder), bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        enter(doc, "9.5");
        EXPECT_EQ(doc.save().text, QStringLiteral("料号:【G001】的单价小于其参考单价，不能下单。"));
        doc.lines().edit();
        doc.lines().setValue(u"PRICE", dec("10"));
        EXPECT_TRUE(doc.save().isDone());
    }
}

// Another workstation approves the bill while it is edited here: the save
// is refused and the edit dropped.
TEST_F(BillDocumentTest, ASaveOfABillApprovedMeanwhileIsRefusedAndTheEditDropped)
{
    const bill::Descriptor *in = nullptr;
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == btOtherIn)
            in = d;
    ASSERT_TRUE(in);
    BillDocument doc(*in, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    enter(doc);
    ASSERT_TRUE(doc.save().isDone());
    const int id = doc.billId();
    doc.master().edit();
    doc.master().setValue(u"REMARK", QStringLiteral("here"));
    execAccountSet(QStringLiteral("update DEPOT_OTHERIN set BILLSTATE=1 where BILLID=?"), {id});
    const bill::Outcome o = doc.save();
    EXPECT_EQ(o.kind, bill::Outcome::Kind::ChangedMeanwhile);
    EXPECT_EQ(o.text, QStringLiteral("该单据已经被另一个用户核准，不能保存。"));
    EXPECT_FALSE(doc.master().isEditing());
    EXPECT_EQ(doc.state(), int(bsChecked));
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select REMARK from DEPOT_OTHERIN where BILLID=?"), {id}).isNull());
}

// An approved order is completed, and opened again, through its document;
// a completed order is not unapproved, a saved one not completed.
TEST_F(BillDocumentTest, AnApprovedOrderIsCompletedThroughItsDocument)
{
    const bill::Descriptor *order = nullptr;
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == btSaleOrder)
            order = d;
    ASSERT_TRUE(order);
    BillDocument doc(*order, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    enter(doc);
    ASSERT_TRUE(doc.save().isDone());
    const bill::Outcome saved = ordercompletion::completeOrder(doc, true);
    EXPECT_FALSE(saved.isDone());
    EXPECT_TRUE(saved.text.isEmpty());
    EXPECT_EQ(doc.master().value(u"CLOSED").toInt(), 0);

    ASSERT_TRUE(doc.approve().isDone());
    EXPECT_TRUE(ordercompletion::completeOrder(doc, true).isDone());
    EXPECT_EQ(doc.master().value(u"CLOSED").toInt(), 1);
    EXPECT_EQ(doc.lines().value(u"CLOSED").toInt(), 1);
    EXPECT_EQ(doc.state(), int(bsChecked));
    EXPECT_EQ(ordercompletion::completeOrder(doc, true).text, QStringLiteral("本订单已中止执行,不能再进行中止!"));
    EXPECT_EQ(ordercompletion::completeLine(doc, true).text, QStringLiteral("本条记录已中止执行,不能再进行中止!"));
    EXPECT_EQ(doc.unapprove().text,
              QStringLiteral("本订单已经完成，不能对此订单正行反核准，如需反核准，请先反完成此订单。"));

    EXPECT_TRUE(ordercompletion::completeLine(doc, false).isDone());
    EXPECT_EQ(doc.lines().value(u"CLOSED").toInt(), 0);
    EXPECT_EQ(doc.master().value(u"CLOSED").toInt(), 1);
    EXPECT_TRUE(ordercompletion::completeOrder(doc, false).isDone());
    EXPECT_TRUE(doc.unapprove().isDone());
}

namespace {

// A small bill over the goods received's tables: packages make the
// quantity, the lines take the bill's warehouse, the cash follows the
// payment mode with the whole-unit option.
constexpr bill::LineColumn kSmallLines[] = {{u"GOODSID", u"货品"}};
constexpr bill::Descriptor kSmall{
    .billType = btPurJH,
    .masterColumns = u"a.*",
    .lineColumns = kSmallLines,
    .quantity = bill::QuantityRule::Packages,
    .cash = {u"PAYAMT", u"现付不能为空", u"isIntPurJh"},
    .defaultPriceKind = -1,
};

} // namespace

// The field rules of a small descriptor, through its document: the
// quantity of the packages, the amount, the lines numbered with the bill's
// warehouse and the master's total, and the cash by the payment mode.
TEST_F(BillDocumentTest, ASmallDescriptorsFieldRulesMakeQuantityAmountTotalAndCash)
{
    BillDocument doc(kSmall, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    ASSERT_TRUE(doc.newBill().isDone());
    db::DataSet &m = doc.master();
    m.setValue(u"TRADERID", 3);
    m.setValue(u"STOREID", 1);
    m.setValue(u"PAYMETHODID", 7);
    db::DataSet &l = doc.lines();
    l.append();
    l.setValue(u"GOODSID", 1);
    EXPECT_EQ(l.value(u"F_WARECODE").toString(), QStringLiteral("G001"));
    l.setValue(u"D_PAKAGE", dec("2"));
    l.setValue(u"PAKAGEQTY", dec("5"));
    l.setValue(u"MODQTY", dec("1"));
    EXPECT_EQ(l.value(u"QUANTITY").toDecimal(), dec("11"));
    l.setValue(u"PRICE", dec("2.25"));
    EXPECT_EQ(l.value(u"AMOUNT").toDecimal(), dec("24.75"));
    l.post();

    const bill::Outcome cash = doc.save();
    EXPECT_EQ(cash.text, QStringLiteral("现付不能为空"));
    EXPECT_EQ(cash.field, QStringLiteral("PAYAMT"));
    m.setValue(u"PAYAMT", dec("5"));
    ASSERT_TRUE(doc.save().isDone());
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "AMOUNT").toDecimal(), dec("24.75"));
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "PAYAMT").toDecimal(), dec("5"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ITEMNO || ':' || STOREID from PUR_BUYDETAIL")).toString(),
              QStringLiteral("1:1"));

    setOption(QStringLiteral("isIntPurJh"), QStringLiteral("1"));
    m.edit();
    m.setValue(u"PAYMETHODID", 1);
    ASSERT_TRUE(doc.save().isDone());
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "AMOUNT").toDecimal(), dec("25"));
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "PAYAMT").toDecimal(), dec("25"));
}
