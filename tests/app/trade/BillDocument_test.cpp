#include <QSet>

#include "TradeFixture.h"
#include "app/core/bases/BillDocument.h"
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
        l.setValue(u"GOODSID", 1);
        if (l.fieldIndex(u"STOREID") >= 0)
            l.setValue(u"STOREID", 1);
        const bill::LineFields &f = d.lineFields;
        l.setValue(d.quantity == bill::QuantityRule::Packages ? f.loose : f.quantity, dec("2"));
        l.setValue(f.price, dec(price));
        l.post();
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
