#include "ProductionStockFixture.h"

class DepotProductINOUTTest : public productiontest::ProductionStockFixture
{
};

// The goods search is not offered, even while a bill is edited; a line
// whose goods come alone (the new-goods button) counts one piece.
TEST_F(DepotProductINOUTTest, NoGoodsSearchAndANewGoodsLineCountsOnePiece)
{
    auto w = open("Tfrm_DepotProductINOUT");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->act_findDetail->isVisible());
    enter(*w, {});
    EXPECT_TRUE(w->act_addDetail->isEnabled());
    EXPECT_FALSE(w->act_findDetail->isEnabled());

    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 1);
    w->qryDetail->post();
    EXPECT_EQ(w->qryDetail->value(u"D_PAKAGE").toDecimal(), dec("0"));
    EXPECT_EQ(w->qryDetail->value(u"PAKAGEQTY").toDecimal(), dec("0"));
    EXPECT_EQ(w->qryDetail->value(u"MODQTY").toDecimal(), dec("1"));
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("1"));
}
