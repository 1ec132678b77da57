/*
 * Tests for the Tfrm_DepotProduceINOUT window. They check the order of the master list, both when
 * it opens and after a find. They also check how a new detail line fills when only its goods are
 * set. Both tests use the fixture's open, enter and addLine helpers against seeded bills.
 */
#include "ProductionStockFixture.h"

class DepotProduceINOUTTest : public productiontest::ProductionStockFixture
{
protected:
    QStringList listed(Tfrm_MasterDetail2 &w)
    {
        // Reads BILLCODE row by row in the dataset's own order, so the result shows how the list
        // is sorted.
        QStringList codes;
        for (int r = 0; r < w.qryMaster->rowCount(); ++r)
            codes << w.qryMaster->value(r, w.qryMaster->fieldIndex(u"BILLCODE")).toString();
        return codes;
    }
};

// The list, and a find, show the newest bill date first, then the number
// descending.
TEST_F(DepotProduceINOUTTest, TheListShowsTheNewestDateFirstThenTheNumberDescending)
{
    approvedBill("DEPOT_PRODUCEINOUT", 1, 60, 1, "1", "0", "2024-03-01");
    approvedBill("DEPOT_PRODUCEINOUT", 1, 61, 1, "1", "0", "2024-02-01");
    approvedBill("DEPOT_PRODUCEINOUT", 1, 62, 1, "1", "0", "2024-03-01");
    auto w = open("Tfrm_DepotProduceINOUT");
    ASSERT_TRUE(w);
    // P60 and P62 share 2024-03-01, so the higher number, 62, leads; P61 is a month older and
    // comes last.
    const QStringList expected{QStringLiteral("P62"), QStringLiteral("P60"), QStringLiteral("P61")};
    EXPECT_EQ(listed(*w), expected);
    w->act_find->trigger();
    EXPECT_EQ(listed(*w), expected);
}

// A put-away line's goods bring their texts alone: no price, quantity or
// amount until typed.
TEST_F(DepotProduceINOUTTest, ALineHasNoPriceQuantityOrAmountUntilTyped)
{
    auto w = open("Tfrm_DepotProduceINOUT");
    enter(*w, {});
    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 1);
    db::DataSet &line = *w->qryDetail;
    EXPECT_EQ(line.value(u"F_WARECODE").toString(), QStringLiteral("G1"));
    for (const char16_t *f : {u"APRICE", u"D_PAKAGE", u"PAKAGEQTY", u"MODQTY", u"QUANTITY", u"AMOUNT"})
        EXPECT_TRUE(line.isNull(f)) << QString::fromUtf16(f).toStdString();
    // With no packages typed, QUANTITY equals MODQTY (4 gives 4). AMOUNT stays null until a price
    // arrives; then 4 × 2 gives 8.
    line.setValue(u"MODQTY", dec("4"));
    EXPECT_EQ(line.value(u"QUANTITY").toDecimal(), dec("4"));
    EXPECT_TRUE(line.isNull(u"AMOUNT"));
    line.setValue(u"APRICE", dec("2"));
    EXPECT_EQ(line.value(u"AMOUNT").toDecimal(), dec("8"));
}
