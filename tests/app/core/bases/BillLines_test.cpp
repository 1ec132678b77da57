// The rules of a bill's lines and header on small descriptors over the
// goods received's tables, through a bill document without a window.

#include <memory>
#include <optional>

#include "app/core/bases/BillDocument.h"
#include "app/core/bases/BillLines.h"
#include "app/trade/TradeFixture.h"
#include "platform/db/DataSet.h"

namespace {

constexpr bill::LineColumn kGoodsLines[] = {{u"GOODSID", u"货品"}};

// Typed quantities without a default price; a line needs its price, the
// stock on hand covers the lines.
constexpr bill::Descriptor kTyped{
    .billType = btPurJH,
    .masterColumns = u"a.*",
    .lineColumns = kGoodsLines,
    .defaultPriceKind = -1,
    .noPriceText = u"单价不能为空",
    .stockShortText = u"]的库存不足",
};

// Quantities of packages.
constexpr bill::Descriptor kPackages{
    .billType = btPurJH,
    .masterColumns = u"a.*",
    .lineColumns = kGoodsLines,
    .quantity = bill::QuantityRule::Packages,
    .defaultPriceKind = -1,
};

// Lines that settle the bills they name once each (REMARK shows the
// bill's number).
constexpr bill::Descriptor kSettling{
    .billType = btPurJH,
    .masterColumns = u"a.*",
    .lineColumns = kGoodsLines,
    .defaultPriceKind = -1,
    .settledCodeField = u"REMARK",
};

// A header of a supplier (bringing his department and salesman), a
// payment mode (whose account the bill keeps) and a warehouse, the rows in
// use a new bill starts from, the cash by the payment mode, a term of 30
// days to start with; a bill may go without lines.
constexpr bill::Lookup kHeadLookups[] = {
    bill::traderLookup(u"供应商:", bill::kVendorList, u"厂商资料", u"0"),
    bill::payModeLookup(u"结算方式:"),
    bill::warehouseLookup(u"进货仓库:"),
};
constexpr bill::HeaderEdit kHeadEdits[] = {
    {u"PAYAMT", u"现付:"},
    {u"TERMDAYS", u"帐期:", bill::HeaderEdit::Kind::Days, false, u"30"},
};
constexpr bill::Descriptor kHeader{
    .billType = btPurJH,
    .masterColumns = u"a.*",
    .lookups = kHeadLookups,
    .lineColumns = kGoodsLines,
    .edits = kHeadEdits,
    .defaults = {bill::kInUseVendor, bill::kInUsePayMode, bill::kInUseStore},
    .cash = {u"PAYAMT", u"现付不能为空"},
    .defaultPriceKind = -1,
    .emptyLinesText = nullptr,
};

} // namespace

class BillLinesTest : public billtest::TradeFixture
{
protected:
    // A new bill of the descriptor from warehouse 1.
    static std::unique_ptr<BillDocument> newBill(const bill::Descriptor &d)
    {
        auto doc = std::make_unique<BillDocument>(d, bill::Context::current());
        doc->generateStatements();
        doc->openLists();
        EXPECT_TRUE(doc->newBill().isDone());
        doc->master().setValue(u"STOREID", 1);
        return doc;
    }

    // A line of the goods (none: 0), the quantity and the price (none: empty).
    static void line(BillDocument &doc, int goods, const char *quantity, const char *price)
    {
        db::DataSet &l = doc.lines();
        l.append();
        if (goods)
            l.setValue(u"GOODSID", goods);
        l.setValue(u"QUANTITY", dec(quantity));
        l.setValue(u"PRICE", price ? db::Value(dec(price)) : db::Value());
        l.post();
    }
};

// A goods chosen brings its code, name and units and a starting quantity;
// a price or quantity already there stays; no goods, none of it.
TEST_F(BillLinesTest, AGoodsChosenBringsItsCodeNameUnitsAndAStartingQuantity)
{
    auto doc = newBill(kTyped);
    db::DataSet &l = doc->lines();
    l.append();
    l.setValue(u"GOODSID", 1);
    EXPECT_EQ(l.value(u"F_WARECODE").toString(), QStringLiteral("G001"));
    EXPECT_EQ(l.value(u"F_WARENAME").toString(), QStringLiteral("螺丝"));
    EXPECT_EQ(l.value(u"UNITNAME").toString(), QStringLiteral("个"));
    EXPECT_EQ(l.value(u"UNIT2NAME").toString(), QStringLiteral("公斤"));
    EXPECT_EQ(l.value(u"QUANTITY").toDecimal(), dec("1"));
    EXPECT_TRUE(l.isNull(u"PRICE"));

    l.setValue(u"QUANTITY", dec("5"));
    l.setValue(u"PRICE", dec("3"));
    l.setValue(u"GOODSID", 2);
    EXPECT_EQ(l.value(u"F_WARECODE").toString(), QStringLiteral("G02"));
    EXPECT_EQ(l.value(u"QUANTITY").toDecimal(), dec("5"));
    EXPECT_EQ(l.value(u"AMOUNT").toDecimal(), dec("15"));

    l.setValue(u"GOODSID", db::Value());
    EXPECT_TRUE(l.isNull(u"F_WARECODE"));
    EXPECT_TRUE(l.isNull(u"UNITNAME"));

    auto packed = newBill(kPackages);
    db::DataSet &p = packed->lines();
    p.append();
    p.setValue(u"GOODSID", 1);
    EXPECT_EQ(p.value(u"MODQTY").toDecimal(), dec("1"));
    EXPECT_EQ(p.value(u"PAKAGEQTY").toDecimal(), dec("0"));
    EXPECT_EQ(p.value(u"D_PAKAGE").toDecimal(), dec("0"));
    EXPECT_EQ(p.value(u"QUANTITY").toDecimal(), dec("1"));
}

// Before a save the lines are numbered again in their order (a deleted
// line leaves no gap), take the bill's warehouse and 0 in their empty zero
// fields, and make the bill's total; a bill without lines keeps its typed
// total.
TEST_F(BillLinesTest, ASaveNumbersTheLinesGivesThemTheBillsWarehouseAndMakesTheTotal)
{
    auto doc = newBill(kTyped);
    db::DataSet &m = doc->master();
    m.setValue(u"AMOUNT", dec("7"));
    BillLines::prepareForSave(kTyped, m, doc->lines());
    EXPECT_EQ(m.value(u"AMOUNT").toDecimal(), dec("7"));

    line(*doc, 1, "1", "1");
    line(*doc, 2, "2", "2");
    line(*doc, 1, "3", "3");
    db::DataSet &l = doc->lines();
    l.setRecNo(1);
    l.deleteRecord();
    BillLines::prepareForSave(kTyped, m, l);
    ASSERT_EQ(l.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(l.value(row, l.fieldIndex(u"ITEMNO")).toInt(), row + 1);
        EXPECT_EQ(l.value(row, l.fieldIndex(u"STOREID")).toInt(), 1);
        EXPECT_EQ(l.value(row, l.fieldIndex(u"BILLID")).toInt(), m.value(u"BILLID").toInt());
        EXPECT_EQ(l.value(row, l.fieldIndex(u"REFERQTY")).toDecimal(), dec("0"));
    }
    EXPECT_EQ(l.value(1, l.fieldIndex(u"QUANTITY")).toDecimal(), dec("3"));
    EXPECT_EQ(m.value(u"AMOUNT").toDecimal(), dec("10"));
}

// A line without the price the bill asks for, or settling a bill an
// earlier line settles, stops the save and becomes the current line.
TEST_F(BillLinesTest, ALineWithoutItsPriceOrSettlingABillTwiceIsRefused)
{
    auto priced = newBill(kTyped);
    line(*priced, 1, "1", "1");
    EXPECT_EQ(BillLines::saveRefusal(kTyped, priced->lines()), std::nullopt);
    line(*priced, 2, "1", nullptr);
    line(*priced, 1, "1", "1");
    EXPECT_EQ(BillLines::saveRefusal(kTyped, priced->lines()), QStringLiteral("单价不能为空"));
    EXPECT_EQ(priced->lines().recNo(), 1);

    auto settling = newBill(kSettling);
    db::DataSet &l = settling->lines();
    struct Settled
    {
        int type, bill;
        const char16_t *code;
    };
    // A line naming no bill, and the same key of another type, settle
    // nothing twice.
    for (const Settled &s : {Settled{14, 5, u"XS5"}, Settled{4, 5, u"JH5"}, Settled{0, 0, u"none"},
                             Settled{0, 0, u"none"}}) {
        l.append();
        l.setValue(u"GOODSID", 1);
        l.setValue(u"PRICE", dec("1"));
        if (s.bill) {
            l.setValue(u"REFERBILLTYPE", s.type);
            l.setValue(u"REFERBILLID", s.bill);
        }
        l.setValue(u"REMARK", QString::fromUtf16(s.code));
        l.post();
    }
    EXPECT_EQ(BillLines::saveRefusal(kSettling, l), std::nullopt);
    l.append();
    l.setValue(u"REFERBILLTYPE", 14);
    l.setValue(u"REFERBILLID", 5);
    l.setValue(u"REMARK", QStringLiteral("XS5"));
    l.post();
    EXPECT_EQ(BillLines::saveRefusal(kSettling, l), QStringLiteral("单据[XS5]在明细中重复，同一单据只能结算一次！"));
    EXPECT_EQ(l.recNo(), 4);
}

// The lines of one goods and warehouse (the line's, else the bill's) need
// the stock on hand there together; a goods without stock has none.
TEST_F(BillLinesTest, TheStockOnHandMustCoverTheLinesOfEachGoodsAndWarehouseTogether)
{
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'W02', '二仓')"));
    receive(1, "100");
    struct Line
    {
        int goods;
        const char *quantity;
        int store; // 0: the bill's
    };
    struct Case
    {
        const char *situation;
        QList<Line> lines;
        std::optional<QString> shortOf;
    };
    const Case cases[] = {
        {"all of it", {{1, "60", 0}, {1, "40", 1}}, std::nullopt},
        {"two lines beyond it", {{1, "60", 0}, {1, "41", 0}}, QStringLiteral("G001")},
        {"another warehouse", {{1, "60", 0}, {1, "1", 2}}, QStringLiteral("G001")},
        {"goods never received", {{1, "1", 0}, {2, "1", 0}}, QStringLiteral("G02")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.situation);
        auto doc = newBill(kTyped);
        for (const Line &l : c.lines) {
            line(*doc, l.goods, l.quantity, "1");
            if (l.store) {
                doc->lines().edit();
                doc->lines().setValue(u"STOREID", l.store);
                doc->lines().post();
            }
        }
        EXPECT_EQ(BillLines::stockShortage(doc->context().dm, kTyped, doc->master(), doc->lines()), c.shortOf);
    }
}

// The first line priced below its goods' reference price (when it has
// one above 0); lines without goods or price pass.
TEST_F(BillLinesTest, TheFirstLineBelowItsGoodsReferencePriceIsFound)
{
    auto doc = newBill(kTyped);
    line(*doc, 2, "1", "0.01"); // no reference price
    line(*doc, 1, "1", nullptr);
    line(*doc, 0, "1", "1");
    line(*doc, 1, "1", "10");
    EXPECT_EQ(BillLines::belowReferencePrice(doc->context().dm, kTyped, doc->lines()), std::nullopt);
    line(*doc, 1, "1", "9.99");
    line(*doc, 1, "1", "1");
    EXPECT_EQ(BillLines::belowReferencePrice(doc->context().dm, kTyped, doc->lines()), 4);
}

// The header: a new bill starts from the rows in use and the boxes'
// first values; the trader brings his department and salesman where he
// has them, an employee his department; a save needs the cash the payment
// mode leaves to the operator and the required lookups (named by their
// labels), and keeps the chosen mode's account, none without a mode.
TEST_F(BillLinesTest, TheHeaderStartsFromTheRowsInUseAndASaveNeedsWhatItRequires)
{
    execAccountSet(QStringLiteral("update BAS_COMPANY set INUSED=1, DEPARTMENTID=1, EMPID=1 where TRADERID=3"));
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, INUSED, CLOSED) "
                                  "values (4, 'V02', '厂商乙', 0, 1, 0, 0)"));
    execAccountSet(QStringLiteral("update BAS_PAYMODE set INUSED=case when PAYMETHODID=7 then 1 else 0 end"));
    execAccountSet(QStringLiteral("update BAS_DEPOT set INUSED=1 where STOREID=1"));
    BillDocument doc(kHeader, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    ASSERT_TRUE(doc.newBill().isDone());
    db::DataSet &m = doc.master();
    EXPECT_EQ(m.value(u"TRADERID").toInt(), 3);
    EXPECT_EQ(m.value(u"PAYMETHODID").toInt(), 7);
    EXPECT_EQ(m.value(u"STOREID").toInt(), 1);
    EXPECT_EQ(m.value(u"TERMDAYS").toInt(), 30);
    EXPECT_EQ(m.value(u"DEPARTMENTID").toInt(), 1);
    EXPECT_EQ(m.value(u"EMPID").toInt(), 1);
    // A trader without a department leaves the one there; an employee
    // chosen brings his.
    m.setValue(u"TRADERID", 4);
    EXPECT_EQ(m.value(u"DEPARTMENTID").toInt(), 1);
    execAccountSet(QStringLiteral("insert into BAS_DEPT (DEPARTMENTID, CODE, NAME) values (2, 'D2', '采购部')"));
    execAccountSet(QStringLiteral("insert into BAS_EMP (EMPID, CODE, NAME, DEPARTMENTID) values (2, 'E2', '李四', 2)"));
    m.setValue(u"EMPID", 2);
    EXPECT_EQ(m.value(u"DEPARTMENTID").toInt(), 2);

    bill::Outcome o = doc.save();
    EXPECT_EQ(o.text, QStringLiteral("现付不能为空"));
    EXPECT_EQ(o.field, QStringLiteral("PAYAMT"));
    m.setValue(u"PAYAMT", dec("5"));
    m.setValue(u"STOREID", db::Value());
    o = doc.save();
    EXPECT_EQ(o.text, QStringLiteral("进货仓库:不能为空"));
    EXPECT_EQ(o.field, QStringLiteral("STOREID"));
    m.setValue(u"STOREID", 1);
    ASSERT_TRUE(doc.save().isDone());
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "ACCOUNTID").toInt(), 2);

    m.edit();
    m.setValue(u"PAYMETHODID", db::Value());
    ASSERT_TRUE(doc.save().isDone());
    EXPECT_TRUE(master(QStringLiteral("PUR_BUY"), "ACCOUNTID").isNull());
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "PAYAMT").toDecimal(), dec("5"));
}
