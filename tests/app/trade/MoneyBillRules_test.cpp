// The rules of the receipts, payments and settlements through their bill
// documents alone, without a window.

#include "MoneyBillFixture.h"
#include "app/core/bases/BillDocument.h"
#include "platform/db/DataSet.h"

class MoneyBillRulesTest : public billtest::MoneyBillFixture
{
protected:
    static const bill::Descriptor &descriptorOf(int billType)
    {
        for (const bill::Descriptor *d : bill::descriptors())
            if (d->billType == billType)
                return *d;
        ADD_FAILURE() << "no descriptor of bill type " << billType;
        return *bill::descriptors().front();
    }

    // A document of the bill type, its lists open.
    static std::unique_ptr<BillDocument> document(int billType)
    {
        auto doc = std::make_unique<BillDocument>(descriptorOf(billType), bill::Context::current());
        doc->generateStatements();
        doc->openLists();
        return doc;
    }

    // A line naming the bill with that amount.
    static void line(db::DataSet &lines, int type, int bill, const char *amount)
    {
        lines.append();
        lines.setValue(u"REFERBILLTYPE", type);
        lines.setValue(u"REFERBILLID", bill);
        lines.setValue(u"AMOUNT", db::Decimal::fromString(QString::fromLatin1(amount)));
        lines.post();
    }

    QString savedCheckLines()
    {
        return queryAccountSet(QStringLiteral("select list(ITEMNO || ':' || DETAILKIND || ':' || AMOUNT, ',') from "
                                              "(select * from PAY_CHEKDETAIL order by ITEMNO)"))
            .toString();
    }
};

// A settlement: a new one settles advances against receivables; both
// traders and the kind are required (the traders named as the kind names
// them); the lines its kind uses must be there, and where both grids are
// used their sums agree; a kind without the second grid keeps no lines
// there.
TEST_F(MoneyBillRulesTest, ASettlementNeedsItsTradersItsKindsLinesAndEqualSums)
{
    const int r = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("R5"), 5, QStringLiteral("100"));
    const int p = sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("P6"), 6, QStringLiteral("100"));
    auto doc = document(btPaycheck);
    ASSERT_TRUE(doc->moreLines());
    ASSERT_TRUE(doc->newBill().isDone());
    db::DataSet &m = doc->master();
    EXPECT_EQ(m.value(u"BILLKIND").toInt(), 1);

    m.setValue(u"BILLKIND", 5);
    line(doc->lines(), 14, r, "40");
    EXPECT_EQ(doc->save().text, QStringLiteral("明细数据不能为空！"));
    line(*doc->moreLines(), 4, p, "30");
    EXPECT_EQ(doc->save().text, QStringLiteral("应付单据与应收单据核销金额不等不能保存！"));
    doc->moreLines()->edit();
    doc->moreLines()->setValue(u"AMOUNT", db::Decimal::fromString(u"40"));
    doc->moreLines()->post();

    struct Required
    {
        int kind;
        const char16_t *field;
        const char16_t *text;
    };
    const Required required[] = {
        {5, u"TRADERID", u"客户不能为空"},
        {3, u"TRADERID", u"转出供应商不能为空"},
        {5, u"CTRADERID", u"供应商不能为空"},
        {2, u"CTRADERID", u"应付供应商不能为空"},
    };
    for (const Required &c : required) {
        SCOPED_TRACE(c.kind);
        m.setValue(u"BILLKIND", c.kind);
        m.setValue(u"TRADERID", 5);
        m.setValue(u"CTRADERID", 6);
        m.setValue(c.field, db::Value());
        const bill::Outcome o = doc->save();
        EXPECT_EQ(o.text, QString::fromUtf16(c.text));
        EXPECT_EQ(o.field, QString::fromUtf16(c.field));
        EXPECT_TRUE(o.error);
    }
    m.setValue(u"TRADERID", 5);
    m.setValue(u"CTRADERID", 6);
    m.setValue(u"BILLKIND", db::Value());
    EXPECT_EQ(doc->save().text, QStringLiteral("往来类型:不能为空"));

    m.setValue(u"BILLKIND", 5);
    ASSERT_TRUE(doc->save().isDone());
    EXPECT_EQ(savedCheckLines(), QStringLiteral("1:0:40.0000,101:1:40.0000"));

    m.edit();
    m.setValue(u"BILLKIND", 1);
    ASSERT_TRUE(doc->save().isDone());
    EXPECT_EQ(savedCheckLines(), QStringLiteral("1:0:40.0000"));
    EXPECT_EQ(doc->moreLines()->rowCount(), 0);
}

// A receipt or payment needs its trader and kind, an advance its total;
// the bill is taken in full.
TEST_F(MoneyBillRulesTest, AReceiptOrPaymentNeedsTraderKindAndAnAdvancesTotal)
{
    struct Case
    {
        int billType;
        const char16_t *traderRefusal;
        const char16_t *kindRefusal;
        const char16_t *totalRefusal;
        const char *table;
    };
    const Case cases[] = {
        {btPayIn, u"客户:不能为空", u"收款类型:不能为空", u"收款总额:不能为空", "PAY_IN"},
        {btPayOut, u"厂商:不能为空", u"付款类型:不能为空", u"付款总额:不能为空", "PAY_OUT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.billType);
        auto doc = document(c.billType);
        ASSERT_TRUE(doc->newBill().isDone());
        db::DataSet &m = doc->master();
        EXPECT_EQ(m.value(u"BILLKIND").toInt(), 2);
        m.setValue(u"TRADERID", db::Value());
        bill::Outcome o = doc->save();
        EXPECT_EQ(o.text, QString::fromUtf16(c.traderRefusal));
        EXPECT_EQ(o.field, QStringLiteral("TRADERID"));
        m.setValue(u"TRADERID", 5);
        m.setValue(u"BILLKIND", db::Value());
        EXPECT_EQ(doc->save().text, QString::fromUtf16(c.kindRefusal));
        m.setValue(u"BILLKIND", 1);
        m.setValue(u"AMOUNT", db::Value());
        o = doc->save();
        EXPECT_EQ(o.text, QString::fromUtf16(c.totalRefusal));
        EXPECT_EQ(o.field, QStringLiteral("AMOUNT"));
        m.setValue(u"AMOUNT", db::Decimal::fromString(u"25"));
        ASSERT_TRUE(doc->save().isDone());
        EXPECT_EQ(queryAccountSet(QStringLiteral("select FACTAMT from %1").arg(QLatin1String(c.table))).toDecimal(),
                  db::Decimal::fromString(u"25"));
        EXPECT_EQ(queryAccountSet(QStringLiteral("select DISC from %1").arg(QLatin1String(c.table))).toInt(), 100);
    }
}
