/*
 * Checks how the switches of a bill descriptor change a bill's behaviour: which line fields a
 * goods change fills, whether a price list takes a finder line, whether a derived line column is
 * only read back, and whether windows whose two bill types share one master table find only their
 * own kind. The descriptors are all constant expressions at namespace scope. The fixture seeds
 * goods 1 with a second name and 6 per package, plus an approved price list quoting 3.2 to
 * customer 1. Every document test calls generateStatements before chooseGoods, which starts a new
 * bill and sets the goods on a line it does not post.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/bases/BillDocument.h"
#include "app/core/bases/StockBills.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/trade/TradeFixture.h"
#include "platform/db/DataSet.h"

using admintest::type;

namespace {

// The price list's line columns are price, with the price decimals, and remark, passed through
// bill::withGoods; no quantity or amount column is listed.
constexpr auto kPriceLines = bill::withGoods({
    {u"PRICE", u"单价", grid::ColumnKind::Price, bill::Decimals::Price},
    {u"REMARK", u"备注"},
});

// Receipts whose goods change fills the texts alone, whose price is the
// goods' own (trader 0), and the same receipt with the bill's trader.
constexpr bill::Descriptor receipt(bool textsOnly, bool traderZero)
{
    // Only the two switches differ between the three descriptors; the rest is one receipt of
    // packages with default price kind 2.
    return {.billType = btRecIn,
            .masterColumns = u"a.*",
            .lineColumns = stockbill::kLines,
            .quantity = bill::QuantityRule::Packages,
            .defaultPriceKind = 2,
            .priceWithoutTrader = traderZero,
            .goodsTextsOnly = textsOnly};
}
// The test expects texts only to leave PRICE and MODQTY null, trader 0 to take the goods' 10, and
// the bill's trader to take the list's 3.2.
constexpr bill::Descriptor kTextsOnly = receipt(true, false);
constexpr bill::Descriptor kTraderZero = receipt(false, true);
constexpr bill::Descriptor kWithTrader = receipt(false, false);

// A stock count whose counted quantity is derived from the book quantity
// and the difference.
constexpr bill::Descriptor kCount{
    .billType = btCheck,
    .masterColumns = u"a.*",
    .lineColumns = stockbill::kLines,
    .quantity = bill::QuantityRule::Packages,
    .lineExtraColumns = u"d.ACCQTY + d.QUANTITY as REALQTY",
};

// A price list: lines of goods and price alone; the finder hands it the
// goods' count per package as well.
constexpr bill::Descriptor kQuotation{
    .billType = btSalePrice,
    .masterColumns = u"a.*",
    .lineColumns = kPriceLines,
    .lineZeroFields = nullptr,
    .lineFromMaster = nullptr,
    .defaultPriceKind = 2,
    .goodsTextsOnly = true,
    .lineExtraColumns = u"cast(w.PERNUM as varchar(20)) as PERNUM",
};

// A master-detail window on kQuotation, initialised with the id it is given, which the price-list
// test opens by its class name.
class Tfrm_TestQuotation : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_TestQuotation(QWidget *owner, int id) : Tfrm_MasterDetail2(owner, kQuotation) { InitWindow(id); }
};

// Registered under its class name, which is the name the price-list test passes to open.
TARVO_REGISTER_WINDOW(Tfrm_TestQuotation)

// The bill types that share a master table, the first of each pair of
// kind 1, the second of kind 2.
constexpr int kPairs[][2] = {{btPurJH, btPurTH}, {btSaleCH, btSaleTH}, {25, 35},     {76, 77},
                             {7041, 7042},       {7045, 7046},         {7050, 7051}, {7077, 7078}};

// One text find box over billcode; the kind test leaves it empty, so the rows found depend on the
// window's bill type alone.
constexpr bill::FindField kCodeFind[] = {{u"单号", bill::FindField::Kind::Text, u" and %1", u"billcode", true}};

// A master-only descriptor for one bill type: all master columns and the code find, with no line
// columns.
constexpr bill::Descriptor kindRecord(int type)
{
    return {.billType = type, .masterColumns = u"a.*", .find = kCodeFind};
}
// Both types of each of the eight pairs in kPairs order, sixteen descriptors in all.
constexpr bill::Descriptor kKindRecords[] = {
    kindRecord(kPairs[0][0]), kindRecord(kPairs[0][1]), kindRecord(kPairs[1][0]), kindRecord(kPairs[1][1]),
    kindRecord(kPairs[2][0]), kindRecord(kPairs[2][1]), kindRecord(kPairs[3][0]), kindRecord(kPairs[3][1]),
    kindRecord(kPairs[4][0]), kindRecord(kPairs[4][1]), kindRecord(kPairs[5][0]), kindRecord(kPairs[5][1]),
    kindRecord(kPairs[6][0]), kindRecord(kPairs[6][1]), kindRecord(kPairs[7][0]), kindRecord(kPairs[7][1]),
};

// A window with no owner, initialised with id 0; the kind test builds one on the stack for each
// descriptor.
class KindRecordWindow : public Tfrm_MasterDetail2
{
public:
    explicit KindRecordWindow(const bill::Descriptor &d) : Tfrm_MasterDetail2(nullptr, d) { InitWindow(0); }
};

} // namespace

// Goods 1 ("G001", reference sale price 10) with the second name W-1;
// customer 1 quoted it at 3.2 on an approved price list.
class BillSwitchesTest : public billtest::TradeFixture
{
protected:
    void SetUp() override
    {
        TradeFixture::SetUp();
        // PERNUM 6 feeds the quotation's PERNUM extra column; WEIGHTCODE is the second name the
        // goods change copies into the line.
        execAccountSet(QStringLiteral("update BAS_WAREINF set WEIGHTCODE='W-1', PERNUM=6 where GOODSID=1"));
        // The list is inserted in state 0, and its detail line is added before the list is set to
        // state 1.
        execAccountSet(QStringLiteral("insert into SAL_RPICE (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID) "
                                      "values (60, 'BJ60', current_date, 1, 0, 1)"));
        execAccountSet(
            QStringLiteral("insert into SAL_RPICEDETAIL (BILLID, ITEMNO, GOODSID, PRICE) values (60, 1, 1, 3.2)"));
        // From here on the list is approved; it is the source of the 3.2 that the bill's-trader
        // case expects.
        execAccountSet(QStringLiteral("update SAL_RPICE set BILLSTATE=1 where BILLID=60"));
    }

    // A new bill of the document for customer 1 from warehouse 1, with a
    // line whose goods was just chosen (not posted).
    static void chooseGoods(BillDocument &doc)
    {
        // A failed ASSERT returns from this helper only, not from the calling test, which then
        // goes on with its own checks.
        ASSERT_TRUE(doc.newBill().isDone());
        // Descriptors whose master has no TRADERID column skip it; only the warehouse is set for
        // every bill.
        if (doc.master().fieldIndex(u"TRADERID") >= 0)
            doc.master().setValue(u"TRADERID", 1);
        doc.master().setValue(u"STOREID", 1);
        // The row is appended and given goods 1 but never posted, so the tests read what setting
        // GOODSID filled in on the unposted row.
        doc.lines().append();
        doc.lines().setValue(u"GOODSID", 1);
    }
};

TEST_F(BillSwitchesTest, AGoodsChangeFillsTheTextsAndTheDefaultsTheDescriptorAsksFor)
{
    struct Case
    {
        const char *record;
        const bill::Descriptor &descriptor;
        // Expected PRICE; the empty string means the field must be null.
        const char *price; // empty: none
        // Expected MODQTY, with the same rule for the empty string.
        const char *loose;
    } cases[] = {
        {"texts only", kTextsOnly, "", ""},
        {"trader 0", kTraderZero, "10", "1"},
        {"the bill's trader", kWithTrader, "3.2", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        // Each case builds a fresh document, so no line or default carries over from the case
        // before.
        BillDocument doc(c.descriptor, bill::Context::current());
        doc.generateStatements();
        chooseGoods(doc);
        const db::DataSet &line = doc.lines();
        // The goods texts are expected in all three cases, texts only included.
        EXPECT_EQ(line.value(u"F_WARECODE").toString(), QStringLiteral("G001"));
        EXPECT_EQ(line.value(u"F_WARENAME").toString(), QStringLiteral("螺丝"));
        EXPECT_EQ(line.value(u"WEIGHTCODE").toString(), QStringLiteral("W-1"));
        EXPECT_EQ(line.value(u"UNITNAME").toString(), QStringLiteral("个"));
        // With an empty wanted value the field must be null; otherwise a null compares as a
        // default Decimal, so a missing price fails against a wanted "10".
        auto expect = [&line](const char16_t *field, const char *wanted) {
            const db::Value v = line.value(field);
            if (wanted[0] == '\0')
                EXPECT_TRUE(v.isNull()) << QString::fromUtf16(field).toStdString();
            else
                EXPECT_EQ(v.isNull() ? db::Decimal() : v.toDecimal(), dec(wanted))
                    << QString::fromUtf16(field).toStdString();
        };
        expect(u"PRICE", c.price);
        expect(u"MODQTY", c.loose);
        // Only the texts-only case checks that package, quantity and amount stay null as well.
        if (c.loose[0] == '\0') {
            for (const char16_t *f : {u"D_PAKAGE", u"PAKAGEQTY", u"QUANTITY", u"AMOUNT"})
                EXPECT_TRUE(line.isNull(f)) << QString::fromUtf16(f).toStdString();
        }
    }
}

TEST_F(BillSwitchesTest, ThePriceListTakesAFinderLineWithoutQuantityOrAmount)
{
    auto w = open("Tfrm_TestQuotation");
    ASSERT_TRUE(w);
    w->act_add->trigger();
    w->qryMaster->setValue(u"TRADERID", 1);
    w->act_findDetail->trigger();
    // The finder is reached through its single instance and deleted at the end of this test.
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    type(f->edtCode, QStringLiteral("G001"));
    f->edtPrice->setText(QStringLiteral("4.5"));
    f->btnAppend->click();
    // One line is expected, priced at the finder's 4.5 rather than the goods' 10 or the list's
    // 3.2.
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    EXPECT_EQ(w->qryDetail->value(u"GOODSID").toInt(), 1);
    EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec("4.5"));
    EXPECT_EQ(w->qryDetail->value(u"WEIGHTCODE").toString(), QStringLiteral("W-1"));
    delete f;
}

TEST_F(BillSwitchesTest, ADerivedLineColumnIsReadBackAndNeverWritten)
{
    BillDocument doc(kCount, bill::Context::current());
    doc.generateStatements();
    chooseGoods(doc);
    db::DataSet &line = doc.lines();
    // Book quantity 5 and difference 2. Once saved, the derived REALQTY reads 5 + 2 = 7 while the
    // table stores QUANTITY 2.
    line.setValue(u"ACCQTY", dec("5"));
    line.setValue(u"MODQTY", dec("2"));
    line.post();
    const bill::Outcome saved = doc.save();
    ASSERT_TRUE(saved.isDone()) << saved.text.toStdString();

    // A second document opens the saved id, so REALQTY comes from the select's extra column and
    // not from the first document's rows.
    BillDocument again(kCount, bill::Context::current());
    again.open(doc.billId());
    ASSERT_EQ(again.lines().rowCount(), 1);
    EXPECT_EQ(again.lines().value(u"REALQTY").toDecimal(), dec("7"));
    // The stored QUANTITY is the difference, 2, not the derived 7.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select QUANTITY from DEPOT_CHECKDETAIL")).toDecimal(), dec("2"));
}

TEST_F(BillSwitchesTest, AFindWithEveryBoxEmptyListsTheWindowsOwnKindWhereTwoTypesShareATable)
{
    // Ids run from 501 in pairs, kind 1 then kind 2: the first pair gets 501 and 502, the last
    // gets 515 and 516.
    int id = 500;
    for (const auto &pair : kPairs) {
        // The table is taken from the first type of the pair, and both of its rows go into it.
        const QString table = BillType::find(pair[0])->billTableText();
        for (int kind : {1, 2}) {
            ++id;
            execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, OPID) "
                                          "values (?, ?, current_date, ?, 0, 1)")
                               .arg(table),
                           {id, QStringLiteral("K%1").arg(id), kind});
        }
    }
    // Each window's find with its box empty must list exactly one row, the one whose BILLKIND
    // equals its own type's kind.
    for (const bill::Descriptor &d : kKindRecords) {
        SCOPED_TRACE(d.type().captionText().toStdString());
        KindRecordWindow w(d);
        ASSERT_TRUE(w.FindPanel);
        w.act_find->trigger();
        ASSERT_EQ(w.qryMaster->rowCount(), 1);
        EXPECT_EQ(w.qryMaster->value(u"BILLKIND").toInt(), d.type().kind);
    }
}

#include "BillSwitches_test.moc"
