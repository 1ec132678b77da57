/*
 * Exercises the goods finder dialog against bills built from empty cached datasets on the demo
 * database. The fixture's standIn makes a window, a master set left in insert state and a lines
 * set. call hands these with a bill type to ShowGoodsFinder and returns the single shared finder,
 * which TearDown deletes. Tests type a code, fill the quantity and price boxes, press append and
 * read the row written to the bill's lines. The last tests drive a real other-receipt window and a
 * stock bill with a warehouse.
 */
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/core/bases/EditRoutines.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/trade/BillFixture.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"

using admintest::type;
using db::Decimal;

namespace {

// A bill as the finder sees one: a window, its master row being inserted
// (with a trader when given) and its lines.
struct StandInBill
{
    // Owned here so a test can reset it and check that the finder stops taking lines once the
    // bill's window is destroyed.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Left in insert state by standIn; the finder enables append only while this set is being
    // edited, as the browse-state checks below show.
    std::unique_ptr<db::DataSet> master;
    std::unique_ptr<db::DataSet> lines;
};

// Both queries use where 1=0, so the sets open with the right columns and no rows; the sales query
// also adds an F_WARECODE column that append fills with the typed code.
constexpr auto kOrderLines = u"select GOODSID, QUANTITY, PRICE from PUR_ORDERDETAIL where 1=0";
constexpr auto kSellLines = u"select GOODSID, SALD_PAKAGE, SALPAKAGEQTY, SALMODQTY, SALQTY, SALPRICE, "
                            u"cast(null as varchar(32)) as F_WARECODE from SAL_SELLDETAIL where 1=0";

Decimal dec(const char16_t *text) { return Decimal::fromString(text); }

} // namespace

class FindWareInfoTest : public billtest::BillFixture
{
protected:
    void TearDown() override
    {
        // Calls hand back one shared instance that outlives each call, so it is deleted before the
        // base teardown and the next test starts with a finder bound to none of this test's bill
        // sets.
        delete Tfrm_findWareInfo::instance();
        BillFixture::TearDown();
    }

    // The master is put in insert state so the finder sees a bill being edited; TRADERID is set
    // only for a nonzero trader, so trader 0 leaves it null.
    StandInBill standIn(const char16_t *lines = kOrderLines, int trader = 0)
    {
        StandInBill bill;
        // Cached updates keep inserted lines in memory, so appended rows can be counted without
        // anything being written to the database.
        auto make = [this](const QString &sql) {
            auto set = std::make_unique<db::DataSet>(dataModule->dbDemo());
            set->setSelectSql(sql);
            set->setCachedUpdates(true);
            set->open();
            return set;
        };
        bill.master = make(QStringLiteral("select BILLID, TRADERID from SAL_ORDER where 1=0"));
        bill.master->insert();
        if (trader)
            bill.master->setValue(u"TRADERID", trader);
        bill.lines = make(QString::fromUtf16(lines));
        return bill;
    }

    // The finder as a bill of that type calls it.
    Tfrm_findWareInfo *call(StandInBill &bill, int billType)
    {
        // A later call with another bill rebinds the same finder to that bill and type, as the
        // delivery-then-order test checks.
        Tfrm_findWareInfo::ShowGoodsFinder(
            GoodsFinderRequest::forBill(bill.window.get(), bill.master.get(), bill.lines.get(), billType));
        return Tfrm_findWareInfo::instance();
    }

    // Reads CODE from every row the finder's result set holds, in order, so tests can check both
    // which goods are listed and how they are sorted.
    static QStringList codes(const Tfrm_findWareInfo &f)
    {
        QStringList list;
        for (int r = 0; r < f.viewFDB->rowCount(); ++r)
            list << f.viewFDB->value(r, f.viewFDB->fieldIndex(u"CODE")).toString();
        return list;
    }

    static Decimal box(const QLineEdit *edit) { return Decimal::fromString(edit->text()); }
};

// Typing "a" is shown as "A", and the list holds A1, A10 and AB2 but not a3, so matching uses the
// uppercased text. Sorting is by code length, then code: A1 (two characters) comes first, then A10
// before AB2.
TEST_F(FindWareInfoTest, SearchListsShortestCodesFirstAndTypesIncludeTheirSubTypes)
{
    // Pre-increment gives the five goods ids 11 to 15.
    int id = 10;
    for (const char *code : {"A1", "AB2", "A10", "B1", "a3"})
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME) values (?, ?, '件')"),
                       {++id, QString::fromLatin1(code)});
    StandInBill bill = standIn();
    Tfrm_findWareInfo *f = call(bill, btOtherIn);
    type(f->edtCode, QStringLiteral("a"));
    EXPECT_EQ(f->edtCode->text(), QStringLiteral("A"));
    EXPECT_EQ(codes(*f), (QStringList{"A1", "A10", "AB2"}));
    type(f->edtCode, QString());
    EXPECT_EQ(codes(*f), (QStringList{"A1", "A10", "AB2"})) << "clearing the boxes keeps the list";

    // Adds 120 goods AX0 to AX119, so more goods start with A than either limit; a code search
    // stops at 50 rows, while the first tree node lists up to 100.
    execAccountSet(QStringLiteral("execute block as declare i int = 0; begin while (i < 120) do begin "
                                  "insert into BAS_WAREINF (GOODSID, CODE, NAME) values (1000 + :i, 'AX' || :i, '件'); "
                                  "i = i + 1; end end"));
    type(f->edtCode, QStringLiteral("A"));
    f->viewFDB->fetchAll();
    EXPECT_EQ(f->viewFDB->rowCount(), 50);
    ASSERT_GT(f->treeView->topLevelItemCount(), 0);
    // The first top-level node is taken, and choosing it reruns the listing with the higher limit.
    f->showType(f->treeView->topLevelItem(0));
    f->viewFDB->fetchAll();
    EXPECT_EQ(f->viewFDB->rowCount(), 100) << "所有类型 lists at most 100";

    // Type 2 (T11) is a child of type 1 (T1), and type 11 is a separate root. B1 goes under the
    // child and AB2 under the other root, so choosing T1 lists only B1, reached through its
    // subtype.
    execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, CODE, NAME) values (1, 'T1', '五金')"));
    execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (2, 1, 'T11', '螺丝')"));
    execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, CODE, NAME) values (11, 'T2', '其他')"));
    execAccountSet(QStringLiteral("update BAS_WAREINF set GDTYPEID=2 where CODE='B1'"));
    execAccountSet(QStringLiteral("update BAS_WAREINF set GDTYPEID=11 where CODE='AB2'"));
    // The tree is reloaded so the new types appear; nodes are then found by their "code|name" text
    // at any depth.
    LoadWareTypeTree(f->treeView);
    const auto node = [&](const QString &text) {
        return f->treeView->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    };
    f->showType(node(QStringLiteral("T1|五金")));
    EXPECT_EQ(codes(*f), QStringList{"B1"});
}

TEST_F(FindWareInfoTest, EachCallShowsTheBoxesAndLabelsOfItsBillType)
{
    // Each bill type shows its own subset of the five labels; the loop collects the visible ones
    // in the fixed row order, so a hidden box simply drops out of the list.
    struct Case
    {
        int billType;
        QStringList labels; // the labels shown, in order
    } cases[] = {
        {btPurOrder, {"数量", "单价："}},
        {btSaleCH, {"件/包数", "单位含数", "余数", "数量：", "单价："}},
        {btPurJH, {"重量", "重量含数", "余数", "数量：", "单价："}},
        {7036, {"参考单价"}},
        {9999, {"支数", "每支含数：", "余数", "数量：", "单价："}},
    };
    // One bill is reused: each call rebinds the same finder to a new type, which must lay out its
    // boxes again.
    StandInBill bill = standIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.billType);
        Tfrm_findWareInfo *f = call(bill, c.billType);
        QStringList shown;
        for (QLabel *l : {f->lblPackages, f->lblPerPackage, f->lblRemainder, f->lblQuantity, f->lblPrice})
            if (l->isVisible())
                shown << l->text();
        EXPECT_EQ(shown, c.labels);
    }
}

// The finder first opened for a delivery is called again for a purchase order and returns as the
// same instance. The order layout hides the packages box; the remainder box's 5 becomes the order
// line's QUANTITY, and the delivery gets no line.
TEST_F(FindWareInfoTest, AFinderOpenForADeliveryAppendsAnOrderLineByTheOrdersSingleBox)
{
    StandInBill delivery = standIn(kSellLines);
    Tfrm_findWareInfo *f = call(delivery, btSaleCH);
    StandInBill order = standIn();
    ASSERT_EQ(call(order, btPurOrder), f) << "one finder";
    EXPECT_FALSE(f->edtPackages->isVisible());
    type(f->edtCode, QStringLiteral("G01"));
    f->edtRemainder->setText(QStringLiteral("5"));
    f->edtPrice->setText(QStringLiteral("2"));
    f->btnAppend->click();
    ASSERT_EQ(order.lines->rowCount(), 1);
    EXPECT_EQ(order.lines->value(u"QUANTITY").toDecimal(), dec(u"5"));
    EXPECT_EQ(order.lines->value(u"PRICE").toDecimal(), dec(u"2"));
    EXPECT_EQ(delivery.lines->rowCount(), 0);
}

TEST_F(FindWareInfoTest, AppendWritesTheQuantityPartsOnlyWhileTheBillIsEdited)
{
    StandInBill bill = standIn(kSellLines);
    Tfrm_findWareInfo *f = call(bill, btSaleCH);
    type(f->edtCode, QStringLiteral("G01"));
    // 2 packages of 12 plus a remainder of 3 give the quantity 2*12+3 = 27 as soon as the boxes
    // change.
    f->edtPackages->setText(QStringLiteral("2"));
    f->edtPerPackage->setText(QStringLiteral("12"));
    f->edtRemainder->setText(QStringLiteral("3"));
    EXPECT_EQ(f->edtQuantity->text(), QStringLiteral("27"));
    f->edtPrice->setText(QStringLiteral("1.5"));
    f->btnAppend->click();
    ASSERT_EQ(bill.lines->rowCount(), 1);
    db::DataSet &line = *bill.lines;
    EXPECT_EQ(line.value(u"SALD_PAKAGE").toDecimal(), dec(u"2"));
    EXPECT_EQ(line.value(u"SALPAKAGEQTY").toDecimal(), dec(u"12"));
    EXPECT_EQ(line.value(u"SALMODQTY").toDecimal(), dec(u"3"));
    EXPECT_EQ(line.value(u"SALQTY").toDecimal(), dec(u"27"));
    EXPECT_EQ(line.value(u"SALPRICE").toDecimal(), dec(u"1.5"));
    // G01 is expected to be goods id 1 in the fixture's data, and its code is copied into
    // F_WARECODE.
    EXPECT_EQ(line.value(u"GOODSID").toInt(), 1);
    EXPECT_EQ(line.value(u"F_WARECODE").toString(), QStringLiteral("G01"));
    // After append the boxes reset: the quantity parts and price go to 0, per package to 1, and
    // the code is cleared.
    for (QLineEdit *b : {f->edtPackages, f->edtQuantity, f->edtRemainder, f->edtPrice})
        EXPECT_EQ(b->text(), QStringLiteral("0"));
    EXPECT_EQ(f->edtPerPackage->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->edtCode->text().isEmpty());

    // Not a number: nothing is appended.
    type(f->edtCode, QStringLiteral("G02"));
    // "1.2.3" does not parse as a number, so a message is shown, which the fixture's dialogs
    // answer with Ok, and the row count stays at 1.
    f->edtPrice->setText(QStringLiteral("1.2.3"));
    dialogs.expectMessage(ui::DialogService::Ok);
    f->btnAppend->click();
    EXPECT_EQ(bill.lines->rowCount(), 1);

    // Cancelling leaves the master in browse state: append is disabled and even a direct
    // appendToBill call adds nothing; inserting again re-enables it.
    bill.master->cancel();
    EXPECT_FALSE(f->btnAppend->isEnabled()) << "a bill in browse state takes no line";
    f->edtPrice->setText(QStringLiteral("1"));
    f->appendToBill();
    EXPECT_EQ(bill.lines->rowCount(), 1);
    bill.master->insert();
    EXPECT_TRUE(f->btnAppend->isEnabled());

    // Pending events are processed after the window is destroyed, so the finder has reacted to its
    // loss before the checks; a direct append call is then refused too.
    bill.window.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->btnAppend->isEnabled()) << "its window is gone";
    f->appendToBill();
    EXPECT_EQ(bill.lines->rowCount(), 1);
}

// In a sales delivery the packages count whole units until a count per unit
// is given, and the quantity can be typed: the loose pieces take up the rest,
// so the line's parts add up to it.
TEST_F(FindWareInfoTest, ASalesQuantityCanBeTypedAndThePartsStillAddUp)
{
    // isZipper 0 makes per package start at 1 once G01 is chosen.
    setOption(QStringLiteral("isZipper"), QStringLiteral("0"));
    StandInBill bill = standIn(kSellLines);
    Tfrm_findWareInfo *f = call(bill, btSaleCH);
    f->show();
    type(f->edtCode, QStringLiteral("G01"));
    EXPECT_EQ(f->edtPerPackage->text(), QStringLiteral("1"));
    // With 1 per package, 3 packages give the quantity 3; typing 10 then keeps 10 and sets the
    // remainder to 10 - 3*1 = 7.
    type(f->edtPackages, QStringLiteral("3"));
    EXPECT_EQ(f->edtQuantity->text(), QStringLiteral("3"));

    EXPECT_FALSE(f->edtQuantity->isReadOnly());
    EXPECT_NE(f->edtQuantity->focusPolicy(), Qt::NoFocus);
    type(f->edtQuantity, QStringLiteral("10"));
    EXPECT_EQ(f->edtQuantity->text(), QStringLiteral("10"));
    EXPECT_EQ(f->edtRemainder->text(), QStringLiteral("7"));
    // A part changed afterwards counts the quantity again.
    type(f->edtPerPackage, QStringLiteral("2"));
    // 3 packages of 2 plus the remainder 7 give 13; setting per package back to 1 returns the
    // quantity to 3 + 7 = 10, the values the appended line stores.
    EXPECT_EQ(f->edtQuantity->text(), QStringLiteral("13"));
    type(f->edtPerPackage, QStringLiteral("1"));

    f->edtPrice->setText(QStringLiteral("2"));
    f->btnAppend->click();
    ASSERT_EQ(bill.lines->rowCount(), 1);
    const db::DataSet &line = *bill.lines;
    EXPECT_EQ(line.value(u"SALD_PAKAGE").toDecimal(), dec(u"3"));
    EXPECT_EQ(line.value(u"SALPAKAGEQTY").toDecimal(), dec(u"1"));
    EXPECT_EQ(line.value(u"SALMODQTY").toDecimal(), dec(u"7"));
    EXPECT_EQ(line.value(u"SALQTY").toDecimal(), dec(u"10"));
}

TEST_F(FindWareInfoTest, DefaultPricesFollowTheBillTypeAndTheTrader)
{
    // Goods 1 gets distinct purchase, sale and cost prices, and trader 5 gets its own price of 3.2
    // for it, so each case can only pass through the right source.
    execAccountSet(QStringLiteral("update BAS_WAREINF set PPRICE=1.5, SPRICE=2.5, FINPRICE=1.25 where GOODSID=1"));
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR) values (5, 'C5', '宏达', 1, 1)"));
    execAccountSet(QStringLiteral("insert into BAS_TRADERWARE (TRADERID, GOODSID, FINPRICE) values (5, 1, 3.2)"));
    // Asks the database function fin_fun0139 for the default price of goods 1 by kind and trader,
    // the same value the finder is expected to put in the price box.
    const auto direct = [&](int kind, int trader) {
        return queryAccountSet(QStringLiteral("select DEFAULTPRICE from fin_fun0139(?, 1, ?, 0, 0)"), {kind, trader})
            .toDecimal();
    };
    struct Case
    {
        int billType, trader;
        Decimal expected;
    } cases[] = {
        {btPurOrder, 5, direct(1, 5)},   {btSaleOrder, 5, direct(2, 5)}, {btOtherIn, 5, direct(0, 0)},
        {btSalePrice, 0, dec(u"0")},     {btSalePrice, 5, dec(u"3.2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.billType);
        StandInBill bill = standIn(kOrderLines, c.trader);
        Tfrm_findWareInfo *f = call(bill, c.billType);
        // The price box is set to 9 first, so a case fails if choosing the goods leaves an old
        // value in place.
        f->edtPrice->setText(QStringLiteral("9"));
        type(f->edtCode, QStringLiteral("G01"));
        EXPECT_EQ(box(f->edtPrice), c.expected);
    }
    EXPECT_NE(direct(1, 5), direct(0, 0)) << "the cases tell the kinds apart";
}

TEST_F(FindWareInfoTest, OptionsLockTheSalesPriceAndKeepThePerPackageOfNonZipperGoods)
{
    execAccountSet(QStringLiteral("update BAS_WAREINF set PERNUM=12 where GOODSID=1"));
    // NotAllowSalPirce locks the price box only for the sales delivery, not for the stock check.
    // With isZipper 0, choosing G01 for the check fills per package from PERNUM 12, but the
    // delivery keeps the 0 typed before the code.
    setOption(QStringLiteral("NotAllowSalPirce"), QStringLiteral("1"));
    setOption(QStringLiteral("isZipper"), QStringLiteral("0"));
    StandInBill count = standIn();
    Tfrm_findWareInfo *f = call(count, btCheck);
    EXPECT_FALSE(f->edtPrice->isReadOnly());
    type(f->edtCode, QStringLiteral("G01"));
    EXPECT_EQ(box(f->edtPerPackage), dec(u"12"));

    StandInBill delivery = standIn(kSellLines);
    call(delivery, btSaleCH);
    EXPECT_TRUE(f->edtPrice->isReadOnly());
    f->edtPerPackage->setText(QStringLiteral("0"));
    type(f->edtCode, QStringLiteral("G01"));
    EXPECT_EQ(box(f->edtPerPackage), dec(u"0"));
}

TEST_F(FindWareInfoTest, TheOtherReceiptTakesLinesFromTheFinderAndSavesThem)
{
    // The real other-receipt window is driven: a new bill needs a warehouse and an in/out type
    // before add-detail opens the finder bound to btOtherIn.
    auto w = open("Tfrm_DepotOtherIn");
    ASSERT_TRUE(w);
    w->show();
    w->act_add->trigger();
    w->qryMaster->setValue(u"STOREID", 1);
    w->qryMaster->setValue(u"IOTYPEID", 1);
    EXPECT_TRUE(w->act_findDetail->isEnabled());
    w->act_addDetail->trigger();
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->FinderBillType, int(btOtherIn));
    type(f->edtCode, QStringLiteral("G01"));
    f->edtPackages->setText(QStringLiteral("2"));
    f->edtPerPackage->setText(QStringLiteral("12"));
    f->edtRemainder->setText(QStringLiteral("3"));
    f->edtPrice->setText(QStringLiteral("1.5"));
    f->btnAppend->click();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_OTHERINDETAIL where GOODSID=1 and QUANTITY=27 and "
                                             "D_PAKAGE=2 and PAKAGEQTY=12 and MODQTY=3 and PRICE=1.5"))
                  .toInt(),
              1);
    EXPECT_FALSE(f->btnAppend->isEnabled()) << "the saved bill is browsed";

    // The goods column's find button opens the finder too.
    delete f;
    // The saved bill is put back in edit so the finder opened from the grid has append enabled.
    // The F_WARECODE editor is a lookup combo box, and its find button creates a new finder after
    // the old one was deleted.
    w->act_Edit->trigger();
    const int column = w->DBGridEh1->findColumn(QStringLiteral("F_WARECODE"));
    ASSERT_GE(column, 0);
    std::unique_ptr<QWidget> editor(
        w->DBGridEh1->itemDelegateForColumn(column)->createEditor(w->DBGridEh1->viewport(), {}, {}));
    auto *box = qobject_cast<ui::LookupComboBox *>(editor.get());
    ASSERT_TRUE(box);
    box->findButton()->click();
    ASSERT_TRUE(Tfrm_findWareInfo::instance());
    EXPECT_TRUE(Tfrm_findWareInfo::instance()->btnAppend->isEnabled());

    // Leaving the finder puts the operator on the bill's department.
    Tfrm_findWareInfo::instance()->btnQuit->click();
    EXPECT_EQ(w->focusWidget(), w->DBLookupComboboxEh1);
}

// A stock bill's finder proposes the goods' running cost in the bill's
// warehouse (the sending one of a transfer), as the posting moves them;
// without a warehouse, the goods' cost price.
TEST_F(FindWareInfoTest, AStockBillsPriceIsTheRunningCostInItsWarehouse)
{
    // A receipt of 20 units at 1.25 into warehouse 1 is entered and then set to state 1, giving a
    // running cost of 1.25 there against a cost price of 2.
    execAccountSet(QStringLiteral("update BAS_WAREINF set PPRICE=2, FINPRICE=2 where GOODSID=1"));
    execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLDATE, BILLSTATE, BILLKIND, STOREID, "
                                  "IOTYPEID, OPID) values (1, 'RK1', current_date, 0, 1, 1, 1, 1)"));
    execAccountSet(QStringLiteral("insert into DEPOT_OTHERINDETAIL (BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, D_PAKAGE, "
                                  "MODQTY, PRICE, AMOUNT) values (1, 1, 1, 1, 20, 0, 0, 1.25, 25)"));
    execAccountSet(QStringLiteral("update DEPOT_OTHERIN set BILLSTATE=1 where BILLID=1"));
    // Store 1 expects that running cost of 1.25; store 0 leaves STOREID null and expects the
    // goods' cost price of 2.
    for (const auto &[store, expected] : {std::pair{1, dec(u"1.25")}, std::pair{0, dec(u"2")}}) {
        SCOPED_TRACE(store);
        StandInBill bill = standIn();
        // The master is replaced with a DEPOT_INOUT set, so the bill carries a STOREID instead of
        // a trader.
        bill.master = std::make_unique<db::DataSet>(dataModule->dbDemo());
        bill.master->setSelectSql(QStringLiteral("select BILLID, STOREID from DEPOT_INOUT where 1=0"));
        bill.master->setCachedUpdates(true);
        bill.master->open();
        bill.master->insert();
        if (store)
            bill.master->setValue(u"STOREID", store);
        Tfrm_findWareInfo *f = call(bill, btTransfer);
        type(f->edtCode, QStringLiteral("G01"));
        EXPECT_EQ(box(f->edtPrice), expected);
    }
}
