/*
 * Drives the goods finder over the bill fixture's goods plus goods 3, added in SetUp with 40 in
 * stock at store 1. pick() arranges for the given actions to run once the finder shows modally,
 * then runs it and returns chosenGoods. Cancel, or OK pressed with nothing listed, gives 0.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/core/finders/Tfrm_findWareInfo2.h"
#include "app/trade/BillFixture.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"
#include "support/WaitUntil.h"

using admintest::type;
using testsupport::onModal;

class FindWareInfo2Test : public billtest::BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, COLOR, UNITID) "
                                      "values (3, 'B06', '螺栓M6X20', 'Zinc', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_ONDEPOT (GOODSID, STOREID, QUANTITY) values (3, 1, 40)"));
    }

    // The goods of a modal showing that ends as `end` ends it.
    int pick(const std::function<void(Tfrm_findWareInfo2 *)> &end)
    {
        Tfrm_findWareInfo2 finder;
        // Registered before exec(), so the actions run inside the modal loop.
        onModal<Tfrm_findWareInfo2>([&](Tfrm_findWareInfo2 *f) { end(f); });
        finder.exec();
        return finder.chosenGoods();
    }
};

TEST_F(FindWareInfo2Test, BoxesFindWhatTheyContainInAnyCaseAndShowTheStock)
{
    EXPECT_EQ(pick([](Tfrm_findWareInfo2 *f) {
                  type(f->edtName, QStringLiteral("M6"));
                  EXPECT_EQ(f->viewFDB->rowCount(), 1);
                  // The stock query is waited for, since it may not yet be active when the goods
                  // list fills.
                  EXPECT_TRUE(testsupport::waitUntil([f] { return f->qryStock->isActive(); }));
                  EXPECT_EQ(f->qryStock->rowCount(), 1) << "the stock of the goods found";
                  f->btnOk->click();
              }),
              3);
    EXPECT_EQ(pick([](Tfrm_findWareInfo2 *f) {
                  // The boxes combine, and each matches any part of the text in any case: inc
                  // finds Zinc, m6x finds M6X20.
                  type(f->edtColor, QStringLiteral("inc"));
                  type(f->edtName, QStringLiteral("m6x"));
                  f->btnOk->click();
              }),
              3);
}

TEST_F(FindWareInfo2Test, CancelOrAnEmptyListGiveNoGoods)
{
    EXPECT_EQ(pick([](Tfrm_findWareInfo2 *f) {
                  type(f->edtName, QStringLiteral("M6"));
                  f->btnCancel->click();
              }),
              0);
    EXPECT_EQ(pick([](Tfrm_findWareInfo2 *f) {
                  // % is matched literally, so the list is empty and OK gives no goods.
                  type(f->edtCode, QStringLiteral("%"));
                  EXPECT_TRUE(f->viewFDB->isEmpty()) << "a typed % matches only itself";
                  f->btnOk->click();
              }),
              0);
}

TEST_F(FindWareInfo2Test, TheAllTypesNodeListsEveryGoods)
{
    Tfrm_findWareInfo2 finder;
    finder.show();
    ASSERT_GT(finder.treeView->topLevelItemCount(), 0);
    // The first top-level node is the one that covers every type; choosing it lists all three
    // goods.
    finder.showType(finder.treeView->topLevelItem(0));
    finder.viewFDB->fetchAll();
    EXPECT_EQ(finder.viewFDB->rowCount(), 3);
}
