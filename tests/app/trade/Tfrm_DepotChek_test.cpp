/*
 * Tests the stocktake bill window Tfrm_DepotChek on DepotFixture's data. Each line holds the book
 * stock of its goods (the ACC fields), the counted figures (the REAL fields) and their differences
 * (QUANTITY, D_PAKAGE, MODQTY), and the tests check how these are derived, saved, read back and
 * posted. SetUp books G1 into S and opens the window. newCount starts a bill, count adds a posted
 * line, and values formats the current line. One test drives BillDocument directly to show that
 * the derivations happen in the document itself.
 */
#include "DepotFixture.h"
#include "app/core/bases/BillDocument.h"
#include "app/support/PreviewText.h"
#include "platform/db/Decimal.h"

namespace {

// G1 stands at 120 in S: weight 10, remainder 0; G2 has no stock row.
class DepotChekTest : public depottest::DepotFixture
{
protected:
    void SetUp() override
    {
        DepotFixture::SetUp();
        // Books goods 1 into warehouse 1 as quantity 120, 10 weights and remainder 0.
        receive(1, 1, "120", "10", "0");
        w = open("Tfrm_DepotChek");
        ASSERT_TRUE(w);
    }

    // A new stocktake of the warehouse (0: none) and type 1.
    void newCount(int store)
    {
        w->act_add->trigger();
        // A null STOREID stands for no warehouse chosen yet, which is what newCount(0) asks for.
        w->qryMaster->setValue(u"STOREID", store ? db::Value(store) : db::Value());
        w->qryMaster->setValue(u"IOTYPEID", 1);
    }
    // A line of the goods counted: a weight or a quantity counted (none:
    // as booked); posted.
    void count(int goods, const char16_t *field = nullptr, const char *value = nullptr)
    {
        addLine(*w);
        // Every line from count has 12 per weight, so counting 11 weights gives 132.
        w->qryDetail->setValue(u"PAKAGEQTY", 12);
        w->qryDetail->setValue(u"GOODSID", goods);
        if (field)
            w->qryDetail->setValue(field, dec(value));
        w->qryDetail->post();
    }
    // The line's values in whole numbers or as typed, "" when empty.
    QString values(const QStringList &fields)
    {
        QStringList out;
        for (const QString &f : fields) {
            const db::Value v = w->qryDetail->value(f);
            // Null prints as an empty string, and going through double prints whole numbers
            // without decimals, for example 120.
            out << (v.isNull() ? QString() : QString::number(v.toDecimal().toDouble()));
        }
        // The fields are joined with single spaces, so three empty fields appear as two spaces, as
        // in the expected "  ".
        return out.join(u' ');
    }

    std::unique_ptr<Tfrm_MasterDetail2> w;
};

// Book, counted and difference fields, each in the order quantity, weights, remainder.
const QStringList kBook = {"ACCQTY", "ACCDPAGE", "ACCMODQTY"};
const QStringList kCounted = {"REALQTY", "REALPAKAGE", "REALMODQTY"};
const QStringList kDifference = {"QUANTITY", "D_PAKAGE", "MODQTY"};

// Each line starts with 12 per weight (or none), its goods chosen, then
// what the clerk types; the book, the counted values, the differences and
// the amount in units of the line's price.
TEST_F(DepotChekTest, ALineComparesTheCountWithTheBookStock)
{
    // Worked cases: 11 weights at 12 each count as 132, which is 12 over the book and one weight
    // more. A typed 100 gives -20. With no per weight the counted quantity stays empty until
    // typed. G2 with 2 weights and 3 loose counts 2×12+3 = 27, all of it a gain. With no warehouse
    // the book reads 0 and nothing is counted.
    const struct
    {
        const char *name;
        int store;
        int goods;
        bool perWeight;
        QList<QPair<const char16_t *, const char *>> typed;
        const char *book, *counted, *difference;
        int amountInPrices;
    } cases[] = {
        {"as booked", 1, 1, true, {}, "120 10 0", "120 10 0", "0 0 0", 0},
        {"a weight more", 1, 1, true, {{u"REALPAKAGE", "11"}}, "120 10 0", "132 11 0", "12 1 0", 12},
        {"a quantity typed", 1, 1, true, {{u"REALQTY", "100"}}, "120 10 0", "100 10 0", "-20 0 0", -20},
        {"no per weight", 1, 1, false, {}, "120 10 0", " 10 0", "0 0 0", 0},
        {"no per weight, then typed", 1, 1, false, {{u"REALQTY", "130"}}, "120 10 0", "130 10 0", "10 0 0", 10},
        {"no stock row", 1, 2, true, {}, "0 0 0", "  ", "  ", 0},
        {"no stock row, counted", 1, 2, true, {{u"REALPAKAGE", "2"}, {u"REALMODQTY", "3"}}, "0 0 0", "27 2 3",
         "27 2 3", 27},
        {"before the warehouse", 0, 1, true, {}, "0 0 0", "  ", "  ", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newCount(c.store);
        addLine(*w);
        if (c.perWeight)
            w->qryDetail->setValue(u"PAKAGEQTY", 12);
        w->qryDetail->setValue(u"GOODSID", c.goods);
        for (const auto &[field, value] : c.typed)
            w->qryDetail->setValue(field, dec(value));
        EXPECT_EQ(values(kBook), QLatin1String(c.book));
        EXPECT_EQ(values(kCounted), QLatin1String(c.counted));
        EXPECT_EQ(values(kDifference), QLatin1String(c.difference));
        const db::Value price = w->qryDetail->value(u"PRICE");
        const db::Value amount = w->qryDetail->value(u"AMOUNT");
        // A blank difference means nothing was counted, so no amount is checked.
        if (c.difference[0] != ' ') {
            // The amount must be the difference in units times the price, rounded to four places;
            // for example, +12 units give 12 times the line's price.
            EXPECT_EQ(amount.toDecimal(), (price.toDecimal() * db::Decimal::fromInteger(c.amountInPrices)).rounded(4));
        }
        // APRICE follows PRICE on every case.
        EXPECT_EQ(w->qryDetail->value(u"APRICE").toDecimal(), price.toDecimal());
        // Any other message fails the case.
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
        // Cancelling discards the unsaved bill, so the next case starts on a fresh one.
        w->act_Cancel->trigger();
    }
}

TEST_F(DepotChekTest, TheDefaultPriceIsTheWarehousesAndATypedPriceStays)
{
    // The database function's default price for goods 1 in warehouse 1; the test only requires
    // that it is not null.
    const db::Value price = queryAccountSet(QStringLiteral("select DEFAULTPRICE from fin_fun0139(0, 1, 0, 0, 1)"));
    ASSERT_FALSE(price.isNull());
    newCount(1);
    count(1);
    EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), price.toDecimal());
    addLine(*w);
    // A price typed before the goods are chosen is kept instead of being replaced by the default.
    w->qryDetail->setValue(u"PRICE", dec("7.5"));
    w->qryDetail->setValue(u"GOODSID", 1);
    EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec("7.5"));
}

TEST_F(DepotChekTest, ASaveNeedsTypeAndWarehouseButNoLineLimit)
{
    // Marking warehouse 2 in use and reopening the window makes a new bill start with STOREID 2.
    execAccountSet(QStringLiteral("update BAS_DEPOT set INUSED=1 where STOREID=2"));
    w = open("Tfrm_DepotChek");
    w->act_add->trigger();
    EXPECT_EQ(w->qryMaster->value(u"STOREID").toInt(), 2); // the warehouse in use
    count(1);
    // This bill has no IOTYPEID, so the first save is refused for the type.
    dialogs.expectMessage(Button::Ok, QStringLiteral("出入库类型:不能为空"));
    w->act_Save->trigger();
    w->qryMaster->setValue(u"IOTYPEID", 1);
    // The type is now set but the warehouse is cleared, so the second save is refused for the
    // warehouse.
    w->qryMaster->setValue(u"STOREID", db::Value());
    dialogs.expectMessage(Button::Ok, QStringLiteral("盘点仓库不能为空"));
    w->act_Save->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_CHECK")).toInt(), 0);

    // With DetailRecordNum at 5, five more lines join the first line, six in all, and the save
    // still goes through.
    setOption(QStringLiteral("DetailRecordNum"), QStringLiteral("5"));
    w->qryMaster->setValue(u"STOREID", 1);
    for (int i = 0; i < 5; ++i)
        count(2, u"REALQTY", "1");
    w->act_Save->trigger();
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    // The lines carry the bill's warehouse, so all six are found under STOREID 1.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_CHECKDETAIL where STOREID=1")).toInt(), 6);
}

TEST_F(DepotChekTest, TheCountedValuesAreReadBackAndNeverWritten)
{
    newCount(1);
    count(1, u"REALPAKAGE", "11");
    count(2, u"REALQTY", "4");
    w->act_Save->trigger();
    ASSERT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
    // Neither the insert nor the update statement names a REAL column, so the counted figures are
    // never written and are derived again when the bill is read.
    for (const QString &sql : {w->qryDetail->insertSql(), w->qryDetail->updateSql()})
        EXPECT_FALSE(sql.contains(QLatin1String("REAL"), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_CHECKDETAIL where APRICE is distinct from PRICE"))
                  .toInt(),
              0);

    // Reopening by BILLID and swapping windows makes every figure come back from the database
    // rather than from the edited dataset.
    auto again = open("Tfrm_DepotChek", w->qryMaster->value(u"BILLID").toInt());
    w.swap(again);
    w->qryDetail->first();
    EXPECT_EQ(values(kBook + kCounted + kDifference), QStringLiteral("120 10 0 132 11 0 12 1 0"));
    w->qryDetail->next();
    // Neither weight nor remainder was counted: their differences stay empty.
    EXPECT_EQ(values(kBook + kCounted + kDifference),
              (QStringList{"0", "0", "0", "4", "", "", "4", "", ""}.join(u' ')));
}

TEST_F(DepotChekTest, ApprovingPostsTheDifferencesAndUnapprovingTakesThemBack)
{
    newCount(1);
    count(1, u"REALPAKAGE", "11");
    w->act_Save->trigger();
    w->act_check->trigger();
    // Approval adds the gain of 12 (one weight) to S's stock, and unapproval takes it back.
    EXPECT_EQ(w->lbMark->text(), QStringLiteral("已审核"));
    EXPECT_EQ(stock(1, 1), QStringLiteral("132/11/0"));
    w->act_unCheck->trigger();
    EXPECT_EQ(stock(1, 1), QStringLiteral("120/10/0"));

    // A loss.
    w->act_Edit->trigger();
    w->qryDetail->first();
    w->qryDetail->edit();
    // Counting 100 against a book of 120 is a loss of 20, and approval leaves 100 in stock.
    w->qryDetail->setValue(u"REALQTY", dec("100"));
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(stock(1, 1).section(u'/', 0, 0), QStringLiteral("100"));
}

// The book stock follows the warehouse, through the stocktake's document
// alone: a line counted before the warehouse is chosen has no book and
// counts whole as a gain; choosing the warehouse reads its book (a loss of
// 110), another warehouse its own; a line whose book was read under no
// warehouse is read again by the save; approval leaves the count in stock.
TEST_F(DepotChekTest, TheBookStockFollowsTheWarehouseThroughTheDocument)
{
    // G1 is also booked into S2 as 30, 2 weights and 6 loose.
    receive(1, 2, "30", "2", "6");
    const bill::Descriptor *check = nullptr;
    // The last descriptor whose billType is btCheck is used, and the test fails if there is none.
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == btCheck)
            check = d;
    ASSERT_TRUE(check);
    BillDocument doc(*check, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    ASSERT_TRUE(doc.newBill().isDone());
    db::DataSet &m = doc.master();
    m.setValue(u"STOREID", db::Value());
    m.setValue(u"IOTYPEID", 1);
    db::DataSet &l = doc.lines();
    l.append();
    l.setValue(u"PAKAGEQTY", 12);
    l.setValue(u"GOODSID", 1);
    l.setValue(u"PRICE", dec("1.5"));
    // 0 weights and 10 loose at 12 per weight count as 10.
    l.setValue(u"REALPAKAGE", dec("0"));
    l.setValue(u"REALMODQTY", dec("10"));
    l.post();
    const auto line = [&l](const QStringList &fields) {
        QStringList out;
        for (const QString &f : fields)
            out << (l.isNull(f) ? QString() : QString::number(l.value(f).toDecimal().toDouble()));
        return out.join(u' ');
    };
    // With no warehouse the book is 0, so the whole 10 counted is a gain.
    EXPECT_EQ(line(kBook + kCounted + kDifference), QStringLiteral("0 0 0 10 0 10 10 0 10"));

    m.setValue(u"STOREID", 1);
    // Under S the book of 120/10/0 gives differences of -110, -10 and +10.
    EXPECT_EQ(line(kBook + kCounted + kDifference), QStringLiteral("120 10 0 10 0 10 -110 -10 10"));
    // A loss of 110 at 1.5 is -165.
    EXPECT_EQ(l.value(u"AMOUNT").toDecimal(), dec("-165"));

    m.setValue(u"STOREID", 2);
    // Under S2 the differences are 10-30, 0-2 and 10-6.
    EXPECT_EQ(line(kBook + kCounted + kDifference), QStringLiteral("30 2 6 10 0 10 -20 -2 4"));

    // A book read under no warehouse (as a line entered elsewhere would
    // hold it): the save reads it under the bill's.
    l.first();
    l.edit();
    // Clearing the line's warehouse and book copies a line whose book was read under none; the
    // save must read it again under the bill's S2.
    l.setValue(u"STOREID", db::Value());
    l.setValue(u"ACCQTY", dec("0"));
    l.post();
    ASSERT_TRUE(doc.save().isDone());
    // The expected 30/-20/2 is the book reread under S2, the same loss of 20, and the line's
    // warehouse set to the bill's.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select cast(ACCQTY as integer) || '/' || cast(QUANTITY as integer) || "
                                             "'/' || STOREID from DEPOT_CHECKDETAIL"))
                  .toString(),
              QStringLiteral("30/-20/2"));
    ASSERT_TRUE(doc.approve().isDone());
    // Approval brings S2 to the counted 10/0/10 and leaves S untouched.
    EXPECT_EQ(stock(1, 2), QStringLiteral("10/0/10"));
    EXPECT_EQ(stock(1, 1), QStringLiteral("120/10/0"));
}

TEST_F(DepotChekTest, TheListShowsTheNewestFirstAndFindsByCounter)
{
    QStringList codes;
    // The first bill has no counter and the second has employee 1; prepending keeps codes newest
    // first, the order in which the list shows them.
    for (int emp : {0, 1}) {
        newCount(1);
        w->qryMaster->setValue(u"EMPID", emp ? db::Value(emp) : db::Value());
        count(1);
        w->act_Save->trigger();
        codes.prepend(w->qryMaster->value(u"billcode").toString());
    }
    w = open("Tfrm_DepotChek");
    EXPECT_EQ(listed(*w), codes);
    // Only the bill of employee 1 is expected to match this counter text.
    typeFind(*w, u"盘点人", QStringLiteral("张"));
    w->act_find->trigger();
    EXPECT_EQ(listed(*w), QStringList{codes[0]});
}

TEST_F(DepotChekTest, ThePreviewShowsBookCountDifferenceAndTotals)
{
    newCount(1);
    count(1, u"REALPAKAGE", "11");
    w->qryDetail->edit();
    w->qryDetail->setValue(u"PRICE", dec("1.5"));
    w->qryDetail->post();
    count(2, u"REALQTY", "4");
    w->qryDetail->edit();
    w->qryDetail->setValue(u"PRICE", dec("2"));
    w->qryDetail->post();
    w->act_Save->trigger();
    const QString page = apptest::PreviewText(*w);
    for (const char *s : {"盘点单", "螺丝钉", "O'Neil钳", "120.00", "132.00", "12.00", "18.00", "8.00", "26.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
}

} // namespace
