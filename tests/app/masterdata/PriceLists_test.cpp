/*
 * Drives the goods price windows as an operator would: clicking type nodes, typing into the search
 * boxes, editing rows and triggering actions. Afterwards it checks both the window's datasets and
 * the stored rows. The selling and purchase price lists share GoodsPriceList and differ only in
 * the column they save. The trader goods window adds rows through the shared goods finder, whose
 * single instance each TraderGoodsTest deletes in TearDown. The process window writes steps and
 * their total together.
 */
#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>

#include "PriceFixture.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/masterdata/Tfrm_WarePPrice.h"
#include "app/masterdata/Tfrm_WareProcedure.h"
#include "app/masterdata/Tfrm_WareRealPrice.h"
#include "app/masterdata/Tfrm_Warecompany.h"
#include "platform/db/DataSet.h"

using Button = ui::DialogService::Button;
using admintest::type;

namespace {

// fetchAll comes first so rows not yet fetched are counted too; the field index is looked up by
// name, so a missing field gives whatever value() returns for it.
QStringList codesOf(db::DataSet &ds, const char16_t *field = u"CODE")
{
    QStringList shown;
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r)
        shown << ds.value(r, ds.fieldIndex(field)).toString();
    return shown;
}

// The match runs over every level of the tree and must be unique; a failed ASSERT only leaves this
// helper, and it only sets the current item, so callers then call typeClicked themselves.
void clickNode(QTreeWidget *tree, const QString &text)
{
    const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    tree->setCurrentItem(items.first());
}

} // namespace

class PriceListTest : public pricetest::PriceFixture
{
};

// Codes sort by length first and then by character order: A1, G1, G2 and G3 (two characters) come
// before A10, T%1, T_1, XYZ and abc, since '%' sorts before '_' and upper case before lower case.
TEST_F(PriceListTest, TypeClicksAndSearchesListTheGoodsByCodeLengthThenCode)
{
    Tfrm_WareProcedure list(nullptr, 0);
    EXPECT_EQ(list.objectName(), QStringLiteral("frm_WareProcedure"));
    // No type is chosen yet, so the list starts with no rows.
    EXPECT_TRUE(codesOf(*list.viewFDB).isEmpty()) << "empty at entry";
    const struct
    {
        const char *node, *code, *name; // a node clicked, or the boxes typed
        QStringList codes;
    } cases[] = {
        {"所有类型", nullptr, nullptr, {"A1", "G1", "G2", "G3", "A10", "T%1", "T_1", "XYZ", "abc"}},
        {"01|五金", nullptr, nullptr, {"G1", "G2", "G3", "XYZ", "abc"}},
        {"010101|自攻螺丝", nullptr, nullptr, {"XYZ"}},
        {nullptr, "a1", "", {"A1", "A10"}},
        {nullptr, "A", "品A10", {"A10"}},
        {nullptr, "", "", {"A10"}}, // both empty: the rows stay
        {nullptr, "O'N", "", {}},
        {nullptr, "", "O'N", {}},
    };
    // The cases run in order on one window, so each starts from what the last left behind;
    // emptying both boxes keeps the A10 found just before, and the quoted texts find nothing
    // without failing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node ? c.node : c.code);
        if (c.node) {
            clickNode(list.TV_MType, QString::fromUtf8(c.node));
            list.typeClicked();
        } else {
            list.edCode->setText(QString::fromUtf8(c.code));
            list.edName->setText(QString::fromUtf8(c.name));
        }
        EXPECT_EQ(codesOf(*list.viewFDB), c.codes);
    }
    // The code box upper-cases what is typed, which is why "a1" found A1 and A10.
    list.edCode->setText(QStringLiteral("g"));
    EXPECT_EQ(list.edCode->text(), QStringLiteral("G")) << "the code box shows upper case";

    // The process window lists every goods when both boxes are emptied.
    Tfrm_WareRealPrice process(nullptr, 0);
    // The process window filters as the text changes, and clearing the box brings back all nine
    // goods instead of keeping the last rows.
    process.edCode->setText(QStringLiteral("G"));
    EXPECT_EQ(codesOf(*process.viewFDB), (QStringList{"G1", "G2", "G3"}));
    process.edCode->clear();
    EXPECT_EQ(codesOf(*process.viewFDB).size(), 9);
}

TEST_F(PriceListTest, SavingWritesOnlyThePriceColumnOfTheChangedGoods)
{
    const struct
    {
        const char *column;
        // Each factory returns a new window, which the unique_ptr deletes at the end of the
        // iteration.
        std::function<GoodsPriceList *()> open;
    } cases[] = {{"SPRICE", [] { return new Tfrm_WareProcedure(nullptr, 0); }},
                 {"PPRICE", [] { return new Tfrm_WarePPrice(nullptr, 0); }}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        std::unique_ptr<GoodsPriceList> list(c.open());
        const QString column = QString::fromUtf8(c.column);
        clickNode(list->TV_MType, QStringLiteral("所有类型"));
        list->typeClicked();
        const struct
        {
            const char *code, *price;
        } changes[] = {{"G1", "1.25"}, {"G2", "0"}, {"A10", "99"}};
        for (const auto &ch : changes) {
            ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("CODE"), QString::fromUtf8(ch.code)));
            list->viewFDB->edit();
            list->viewFDB->setValue(column, dec(ch.price));
        }
        // Another workstation renames G1 meanwhile.
        execAccountSet(QStringLiteral("update BAS_WAREINF set NAME='新名', %1=%1 where CODE='G1'").arg(column));
        // Meanwhile, another statement renames G1 and writes its price column back unchanged
        // (%1=%1); the saved name must survive, so the save may write only the price column of
        // changed rows.
        list->act_SaveExecute();
        for (const auto &ch : changes)
            EXPECT_EQ(price(ch.code, c.column), dec(ch.price)) << ch.code;
        EXPECT_EQ(price("A1", c.column), dec("10"));
        EXPECT_EQ(price("G3", c.column), dec("7"));
        EXPECT_EQ(goods(QStringLiteral("G1"), "NAME").toString(), QStringLiteral("新名"));
        EXPECT_FALSE(list->viewFDB->hasPendingUpdates());
        // Copies PPRICE into SPRICE, which restores the original selling prices changed by the
        // first case before the purchase case runs.
        execAccountSet(QStringLiteral("update BAS_WAREINF set SPRICE=PPRICE"));
    }
}

TEST_F(PriceListTest, ClosingWithoutSavingChangesNothing)
{
    // Created with new because close() deletes the window; deleting it again here would be a
    // double delete.
    auto *list = new Tfrm_WareProcedure(nullptr, 0);
    list->edCode->setText(QStringLiteral("G1"));
    ASSERT_EQ(list->viewFDB->rowCount(), 1);
    list->viewFDB->edit();
    list->viewFDB->setValue(u"SPRICE", dec("5"));
    list->viewFDB->post();
    list->close(); // deletes itself
    // The deferred delete must be flushed so the window is destroyed before the price is read; the
    // posted edit never reached the database, so G1 keeps 2.5.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(price("G1"), dec("2.5"));
}

class TraderGoodsTest : public pricetest::PriceFixture
{
protected:
    // Each test gets a fresh trader goods window.
    void SetUp() override
    {
        PriceFixture::SetUp();
        window = std::make_unique<Tfrm_Warecompany>(nullptr, 0);
    }
    // The window is reset before the finder singleton is deleted, and the finder goes so the next
    // test's act_add makes a new one.
    void TearDown() override
    {
        window.reset();
        delete Tfrm_findWareInfo::instance();
        PriceFixture::TearDown();
    }
    void selectTrader(int id) { ASSERT_TRUE(window->viewFDB->locate(QStringLiteral("TRADERID"), id)); }
    // Adds the goods at the price through the goods finder.
    void addThroughFinder(const char *code, const char *price)
    {
        window->act_addExecute();
        Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
        ASSERT_NE(f, nullptr);
        type(f->edtCode, QString::fromUtf8(code));
        f->edtPrice->setText(QString::fromUtf8(price));
        f->appendToBill();
    }
    db::Value stored(int trader, int goods)
    {
        return queryAccountSet(QStringLiteral("select FINPRICE from BAS_TRADERWARE where TRADERID=? and GOODSID=?"),
                               {trader, goods});
    }
    int storedRows()
    {
        // Only the fixture's two traders are counted, so rows of other traders do not disturb the
        // totals.
        return queryAccountSet(QStringLiteral("select count(*) from BAS_TRADERWARE where TRADERID in (920, 921)")).toInt();
    }
    std::unique_ptr<Tfrm_Warecompany> window;
};

TEST_F(TraderGoodsTest, AGoodsAddedThroughTheFinderIsStoredForTheTraderShown)
{
    selectTrader(920);
    addThroughFinder("G1", "3.2");
    ASSERT_EQ(window->qryWare->rowCount(), 1);
    EXPECT_EQ(window->qryWare->value(u"F_WARECODE").toString(), QStringLiteral("G1"));
    EXPECT_EQ(window->qryWare->value(u"UNITNAME").toString(), QStringLiteral("个"));
    window->act_SaveExecute();
    // Goods 202 is G1, and the unit name 个 comes from unit 1 set in GoodsFixture.
    EXPECT_EQ(stored(920, 202).toDecimal(), dec("3.2"));
    EXPECT_EQ(storedRows(), 1);
}

TEST_F(TraderGoodsTest, MovingToAnotherTraderWithRowsUnsavedAsksFirst)
{
    selectTrader(920);
    addThroughFinder("G1", "3.2");
    // The answer is queued before the move that raises the question; Yes saves the row for 920,
    // the trader it was added to, before 乙 is shown.
    dialogs.expectMessage(Button::Yes, QStringLiteral("该记录没有保存，是否保存？"), QStringLiteral("保存提示"));
    selectTrader(921);
    EXPECT_EQ(stored(920, 202).toDecimal(), dec("3.2")) << "saved for the trader it was added to";
    EXPECT_TRUE(codesOf(*window->qryWare, u"F_WARECODE").isEmpty()) << "the goods of 乙";

    addThroughFinder("G2", "1");
    // No drops the unsaved G2 row, and the window still moves back to 920.
    dialogs.expectMessage(Button::No, QStringLiteral("该记录没有保存，是否保存？"));
    selectTrader(920);
    EXPECT_EQ(storedRows(), 1) << "dropped";
    EXPECT_EQ(codesOf(*window->qryWare, u"F_WARECODE"), QStringList{"G1"});
    EXPECT_EQ(window->viewFDB->value(u"TRADERID").toInt(), 920);
}

TEST_F(TraderGoodsTest, AGoodsTwiceForATraderIsRefusedByTheKeyAndTheRowsStay)
{
    selectTrader(920);
    addThroughFinder("G1", "3.2");
    window->act_SaveExecute();
    addThroughFinder("G1", "4");
    // The second G1 for trader 920 breaks the table key on save; the only message is the queued
    // Ok, and pendingCount 0 shows it came.
    dialogs.expectMessage(Button::Ok);
    window->act_SaveExecute();
    EXPECT_EQ(dialogs.pendingCount(), 0);
    // Both rows stay in qryWare, still pending, so the operator can correct them; the stored price
    // remains 3.2.
    EXPECT_EQ(window->qryWare->rowCount(), 2);
    EXPECT_TRUE(window->qryWare->hasPendingUpdates());
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(stored(920, 202).toDecimal(), dec("3.2"));
}

TEST_F(PriceListTest, ProcessStepsAndTheirTotalAreWrittenTogether)
{
    Tfrm_WareRealPrice window(nullptr, 0);
    window.edCode->setText(QStringLiteral("G1"));
    ASSERT_EQ(window.viewFDB->rowCount(), 1);
    // The last step has no rate; the total is 10.5 + 4 = 14.5, so an empty rate adds nothing, and
    // the three steps are numbered 1, 2, 3.
    const char *rates[] = {"10.5", "4", nullptr};
    for (const char *rate : rates) {
        window.act_addExecute();
        window.qrySteps->setValue(u"PROCEDURENAME", QStringLiteral("工序"));
        window.qrySteps->setValue(u"FINPRICE", rate ? db::Value(dec(rate)) : db::Value());
        window.qrySteps->post();
    }
    window.act_SaveExecute();
    EXPECT_EQ(price("G1", "REALPRICE"), dec("14.5"));
    EXPECT_EQ(window.viewFDB->value(u"REALPRICE").toDecimal(), dec("14.5"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(ITEMNO, ',') from (select ITEMNO from BAS_WAREREALPRICE "
                                             "where GOODSID=202 order by ITEMNO)"))
                  .toString(),
              QStringLiteral("1,2,3"));

    // A repeated step number: neither the steps nor the total change.
    window.act_addExecute();
    // Reusing step number 2 makes the save fail as a whole: the total stays 14.5, three steps stay
    // stored, and the new step remains pending.
    window.qrySteps->setValue(u"ITEMNO", 2);
    window.qrySteps->setValue(u"FINPRICE", dec("100"));
    dialogs.expectMessage(Button::Ok);
    window.act_SaveExecute();
    EXPECT_EQ(dialogs.pendingCount(), 0);
    EXPECT_EQ(price("G1", "REALPRICE"), dec("14.5"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_WAREREALPRICE where GOODSID=202")).toInt(), 3);
    EXPECT_TRUE(window.qrySteps->hasPendingUpdates()) << "the step stays to be corrected";
}
