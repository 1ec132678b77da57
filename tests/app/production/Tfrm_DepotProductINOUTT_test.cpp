/*
 * Checks that the view entry of the finished-goods-out window opens the finished-goods-in window
 * with every bill listed, because its lines reference no source bill.
 */
#include "ProductionStockFixture.h"

class DepotProductINOUTTTest : public productiontest::ProductionStockFixture
{
};

// A finished-goods-out line names no bill: "查看成品入库单" opens the
// finished goods in unfiltered.
TEST_F(DepotProductINOUTTTest, TheViewOpensTheFinishedGoodsInUnfiltered)
{
    approvedBill("DEPOT_PRODUCTINOUT", 1, 50, 1, "5");
    approvedBill("DEPOT_PRODUCTINOUT", 1, 51, 1, "5");
    auto w = open("Tfrm_DepotProductINOUTT");
    ASSERT_TRUE(w);
    enter(*w, {{1, "1", "1"}});
    w->act_Save->trigger();
    ASSERT_TRUE(w->act_open);
    EXPECT_EQ(w->act_open->text(), QStringLiteral("查看成品入库单"));
    w->act_open->trigger();
    Tfrm_MasterDetail2 *in = openedChild(QStringLiteral("成品入库单"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->metaObject()->className(), QByteArray("Tfrm_DepotProductINOUT"));
    // Both seeded bills, 50 and 51, appear, so no bill-id filter was applied.
    EXPECT_EQ(in->qryMaster->rowCount(), 2);
}
