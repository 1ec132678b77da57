/*
 * Tests the warehouse transfer bill Tfrm_DepotInOut, which moves goods from STOREID to INSTOREID.
 * It covers the checks on the two warehouses, the stock check at approval and its posting, line
 * defaults, the sending warehouse's running cost as price, find filters, the menu entry with its
 * preview, and exact large figures. enter fills an unsaved bill through the window, while bills
 * and state read DEPOT_INOUT. One test drives BillDocument directly. SetUp books no stock, so each
 * test calls receive for what it needs.
 */
#include <QComboBox>

#include "DepotFixture.h"
#include "app/core/bases/BillDocument.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/support/PreviewText.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"

namespace {

class DepotInOutTest : public depottest::DepotFixture
{
protected:
    void SetUp() override
    {
        DepotFixture::SetUp();
        w = open("Tfrm_DepotInOut");
        ASSERT_TRUE(w);
    }

    // A new transfer from one warehouse into another (0: none chosen) with
    // one line per (goods, quantity); not saved.
    void enter(int from, int to, const QList<QPair<int, int>> &lines)
    {
        w->act_add->trigger();
        // 0 becomes null, so a test can leave either warehouse unchosen.
        w->qryMaster->setValue(u"STOREID", from ? db::Value(from) : db::Value());
        w->qryMaster->setValue(u"INSTOREID", to ? db::Value(to) : db::Value());
        for (const auto &[goods, quantity] : lines) {
            addLine(*w);
            w->qryDetail->setValue(u"GOODSID", goods);
            // Each line's quantity is typed as loose pieces (MODQTY).
            w->qryDetail->setValue(u"MODQTY", quantity);
            w->qryDetail->post();
        }
    }
    int bills() { return queryAccountSet(QStringLiteral("select count(*) from DEPOT_INOUT")).toInt(); }
    // The highest BILLSTATE; the tests expect 0 while no bill has been approved.
    int state() { return queryAccountSet(QStringLiteral("select max(BILLSTATE) from DEPOT_INOUT")).toInt(); }

    std::unique_ptr<Tfrm_MasterDetail2> w;
};

TEST_F(DepotInOutTest, BothWarehousesMustBeChosenAndDiffer)
{
    // Only the sending warehouse is chosen, so the save is refused for the receiving one.
    enter(1, 0, {{1, 1}});
    dialogs.expectMessage(Button::Ok, QStringLiteral("调入仓库:不能为空"));
    w->act_Save->trigger();
    EXPECT_EQ(bills(), 0);

    // The same warehouse on both sides is refused, and the bill stays in editing.
    w->qryMaster->setValue(u"INSTOREID", 1);
    dialogs.expectMessage(Button::Ok, QStringLiteral("调出与调入仓库不能相同"));
    w->act_Save->trigger();
    EXPECT_EQ(bills(), 0);
    EXPECT_NE(w->EditState, Tfrm_baseDanJu::esBrowse);

    w->qryMaster->setValue(u"INSTOREID", 2);
    w->act_Save->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select INSTOREID from DEPOT_INOUT")).toInt(), 2);
    // The list names both warehouses.
    EXPECT_EQ(w->qryMaster->value(u"STOREID_NAME").toString(), QStringLiteral("S"));
    EXPECT_EQ(w->qryMaster->value(u"INSTOREID_NAME").toString(), QStringLiteral("S2"));
    // The line stores the sending warehouse, 1.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select STOREID from DEPOT_INOUTDETAIL")).toInt(), 1);
}

// With the stock check on, the lines of one goods together must be covered
// by the sending warehouse; a goods without a stock row there has none.
TEST_F(DepotInOutTest, ApprovalNeedsTheStockOfTheSendingWarehouse)
{
    // Books G1 into S as 5 pieces, all of them loose.
    receive(1, 1, "5", "0", "5");
    // ZeroOnhand at 0 turns the stock check on for approval.
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    const QString refusal = QStringLiteral("]的库存为零或负数，不允许出库，不能进行核准操作！");
    // The refused cases are 6 of 5; two lines of 3, which are summed per goods to 6; and G2, which
    // has no stock row in S. The message names each goods' code.
    const struct
    {
        QList<QPair<int, int>> lines;
        const char *code;
    } refused[] = {{{{1, 6}}, "G1"}, {{{1, 3}, {1, 3}}, "G1"}, {{{1, 1}, {2, 1}}, "G2"}};
    for (const auto &c : refused) {
        enter(1, 2, c.lines);
        // Each refused bill is saved but stays unapproved, and the next enter starts a new one.
        w->act_Save->trigger();
        dialogs.expectMessage(Button::Ok, QStringLiteral("料号[") + QLatin1String(c.code) + refusal);
        w->act_check->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(state(), 0) << c.code;
    }
    EXPECT_EQ(stock(1, 1), QStringLiteral("5/0/5"));

    // Exactly the 5 held passes, and all 5 move from S to S2.
    enter(1, 2, {{1, 5}});
    w->act_Save->trigger();
    w->act_check->trigger();
    EXPECT_EQ(w->lbMark->text(), QStringLiteral("已审核"));
    EXPECT_EQ(stock(1, 1), QStringLiteral("0/0/0"));
    EXPECT_EQ(stock(1, 2), QStringLiteral("5/0/5"));

    w->act_unCheck->trigger();
    EXPECT_EQ(w->lbMark->text(), QStringLiteral("已保存"));
    EXPECT_EQ(stock(1, 1), QStringLiteral("5/0/5"));
    // Unapproval restores S, and stock shows "-" for G1 in S2.
    EXPECT_EQ(stock(1, 2), QStringLiteral("-"));
}

TEST_F(DepotInOutTest, ANewLineStartsAtOnePieceAtTheWarehousesDefaultPriceAndKeepsATypedPrice)
{
    receive(1, 1, "5");
    const db::Value price = queryAccountSet(QStringLiteral("select DEFAULTPRICE from fin_fun0139(0, 1, 0, 0, 1)"));
    ASSERT_FALSE(price.isNull());
    enter(1, 2, {});
    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 1);
    // Choosing the goods fills one loose piece, no weights and no per weight, priced at the
    // default, so the amount equals the price.
    db::DataSet &line = *w->qryDetail;
    EXPECT_EQ(line.value(u"MODQTY").toDecimal(), dec("1"));
    EXPECT_EQ(line.value(u"D_PAKAGE").toDecimal(), dec("0"));
    EXPECT_EQ(line.value(u"PAKAGEQTY").toDecimal(), dec("0"));
    EXPECT_EQ(line.value(u"QUANTITY").toDecimal(), dec("1"));
    EXPECT_EQ(line.value(u"PRICE").toDecimal(), price.toDecimal());
    EXPECT_EQ(line.value(u"AMOUNT").toDecimal(), price.toDecimal());

    // The typed price survives a change of goods; only the code follows the new goods.
    line.setValue(u"PRICE", dec("7.5"));
    line.setValue(u"GOODSID", 2);
    EXPECT_EQ(line.value(u"F_WARECODE").toString(), QStringLiteral("G2"));
    EXPECT_EQ(line.value(u"PRICE").toDecimal(), dec("7.5"));
}

// A line's default price is the running cost of its goods in the sending
// warehouse, as the posting moves them: a line added before the warehouse
// takes the goods' purchase price, choosing the warehouse (or another, and
// back) reads each line's cost there again, and the bill's amount is what
// the ledger moves out.
TEST_F(DepotInOutTest, ALinesPriceIsTheSendingWarehousesRunningCost)
{
    // Books G2 into S as 30.
    receive(2, 1, "30");
    const bill::Descriptor *transfer = nullptr;
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == btTransfer)
            transfer = d;
    ASSERT_TRUE(transfer);
    BillDocument doc(*transfer, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    ASSERT_TRUE(doc.newBill().isDone());
    db::DataSet &m = doc.master();
    m.setValue(u"STOREID", db::Value());
    m.setValue(u"INSTOREID", 2);
    // The line is entered while no sending warehouse is set, so it takes the purchase price of 2.
    enterBill(doc, {}, {{"0", "0", "20", nullptr, 2}});
    db::DataSet &l = doc.lines();
    EXPECT_EQ(l.value(u"PRICE").toDecimal(), dec("2"));
    m.setValue(u"STOREID", 1);
    // Choosing S rereads the cost there as 1.25, and the amount of 25 is 20 at 1.25.
    EXPECT_EQ(l.value(u"PRICE").toDecimal(), dec("1.25"));
    EXPECT_EQ(l.value(u"AMOUNT").toDecimal(), dec("25"));
    // The receiving warehouse holds none of it: the purchase price again.
    m.setValue(u"INSTOREID", db::Value());
    m.setValue(u"STOREID", 2);
    EXPECT_EQ(l.value(u"PRICE").toDecimal(), dec("2"));
    m.setValue(u"STOREID", 1);
    m.setValue(u"INSTOREID", 2);
    // The bill goes back to S sending into S2 before saving, so the saved amount is again 25.
    ASSERT_TRUE(doc.save().isDone());
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AMOUNT from DEPOT_INOUT")).toDecimal(), dec("25"));
    ASSERT_TRUE(doc.approve().isDone());
    // The outgoing posting (IOFLAG -1) of the approved transfer carries the same 25 as the bill.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AMOUNT from BAS_FULLBILL where BILLTYPE=26 and IOFLAG=-1"))
                  .toDecimal(),
              dec("25"));
}

TEST_F(DepotInOutTest, FindMatchesGoodsInsideTheirNamesAndCodesAndNumbersAsRanges)
{
    QStringList codes;
    // Bills are made for goods 1, 2 and 3 in that order; the list shows the newest first, so
    // codes[2] comes before codes[0].
    for (int goods : {1, 2, 3}) {
        enter(1, 2, {{goods, 1}});
        w->act_Save->trigger();
        codes << w->qryMaster->value(u"billcode").toString();
    }
    // Each search clears its field afterwards, so only fields set outside found carry over to
    // later searches.
    const auto found = [this](const char16_t *label, const QString &text) {
        typeFind(*w, label, text);
        w->act_find->trigger();
        const QStringList out = listed(*w);
        typeFind(*w, label, QString());
        return out;
    };
    // "O'N" is matched inside the name of goods 2, quote included, while "%" matches nothing, so
    // it is not taken as a wildcard.
    EXPECT_EQ(found(u"品名", QStringLiteral("O'N")), QStringList{codes[1]});
    EXPECT_EQ(found(u"品名", QStringLiteral("%")), QStringList{});
    EXPECT_EQ(found(u"料号从", QStringLiteral("G1")), (QStringList{codes[2], codes[1], codes[0]}));
    // With the upper code bound set, the third bill drops out, with or without a lower bound.
    typeFind(*w, u"料号到", QStringLiteral("G3"));
    EXPECT_EQ(found(u"料号从", QStringLiteral("G1")), (QStringList{codes[1], codes[0]}));
    EXPECT_EQ(found(u"料号从", QString()), (QStringList{codes[1], codes[0]}));
    typeFind(*w, u"料号到", QString());
    // A bill-number range from codes[1] to codes[1] finds that bill alone; with only the upper
    // bound, the earlier bill comes back as well.
    typeFind(*w, u"单号到", codes[1]);
    EXPECT_EQ(found(u"单号从", codes[1]), QStringList{codes[1]});
    EXPECT_EQ(found(u"单号从", QString()), (QStringList{codes[1], codes[0]}));

    auto *into = qobject_cast<QComboBox *>(w->FindPanel->box(QStringLiteral("调入仓库")));
    ASSERT_TRUE(into);
    // Every bill goes into S2, so asking for S as the receiving warehouse lists none.
    into->setCurrentText(QStringLiteral("S"));
    w->act_find->trigger();
    EXPECT_TRUE(listed(*w).isEmpty());
}

TEST_F(DepotInOutTest, TheMenuOpensTheTransferAndItsPreviewShowsTheLinesAndTotals)
{
    // The fixture's own window is destroyed; this test uses the one that the main window opens.
    w.reset();
    QWidget *opened = mainWindow->OpenMDIChild(QStringLiteral("Tfrm_DepotInOut"), nullptr, 0, QStringLiteral("仓库调拔单"));
    auto *bill = dynamic_cast<Tfrm_MasterDetail2 *>(opened);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->windowTitle(), QStringLiteral("仓库调拔单"));
    bill->act_add->trigger();
    bill->qryMaster->setValue(u"STOREID", 1);
    bill->qryMaster->setValue(u"INSTOREID", 2);
    for (const auto &[goods, weight, perWeight, price] : {std::tuple{1, "2", "6", "1.5"}, std::tuple{2, "0", "0", "2"}}) {
        addLine(*bill);
        bill->qryDetail->setValue(u"GOODSID", goods);
        bill->qryDetail->setValue(u"D_PAKAGE", dec(weight));
        bill->qryDetail->setValue(u"PAKAGEQTY", dec(perWeight));
        bill->qryDetail->setValue(u"PRICE", dec(price));
        bill->qryDetail->post();
    }
    bill->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AMOUNT from DEPOT_INOUT")).toDecimal(), dec("21.5"));
    const QString page = apptest::PreviewText(*bill);
    for (const char *s : {"S2", "螺丝钉", "O'Neil钳", "G1", "G2", "个", "13.00", "1.50", "19.50", "21.50"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
    opened->close();
}

// Figures far beyond 9.2 million are exact up to what the columns hold: a
// line of 100 at 100000 is 10,000,000 and the bill's total the sum of its
// lines. A figure typed beyond what its column holds is refused at once,
// naming the column, and the line stays as it was.
TEST_F(DepotInOutTest, FiguresAreExactUpToWhatTheirColumnsHold)
{
    // Three lines: 100 and 90 of G1, and one of G2.
    enter(1, 2, {{1, 100}, {1, 90}, {2, 1}});
    for (const auto &[row, price] : {std::pair{0, "100000"}, std::pair{1, "100000"}, std::pair{2, "450"}}) {
        w->qryDetail->setRecNo(row);
        w->qryDetail->edit();
        w->qryDetail->setValue(u"PRICE", dec(price));
        w->qryDetail->post();
    }
    // 100 at 100000 is exactly 10,000,000.
    EXPECT_EQ(w->qryDetail->value(0, w->qryDetail->fieldIndex(u"AMOUNT")).toDecimal(), dec("10000000"));
    w->act_Save->trigger();
    dialogs.verifyAllConsumed();
    // The total is 10,000,000 + 9,000,000 + 450.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AMOUNT from DEPOT_INOUT")).toDecimal(), dec("19000450"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select max(AMOUNT) from DEPOT_INOUTDETAIL")).toDecimal(), dec("10000000"));

    // Typed into the grid: 13 digits are more than a quantity holds.
    w->act_Edit->trigger();
    auto *grid = w->DBGridEh1;
    // The loose-quantity column, which the test needs to be present in the grid.
    const int loose = grid->findColumn(QStringLiteral("MODQTY"));
    ASSERT_GE(loose, 0);
    dialogs.expectMessage(Button::Ok, QStringLiteral("“余数”的数值超出了能保存的范围，不能输入！"),
                          QStringLiteral("操作提示"));
    // 13 digits exceed the quantity column, so the edit is refused with that column named, and
    // setData returns false.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, loose), QStringLiteral("9999999999999")));
    dialogs.verifyAllConsumed();
    // A figure the quantity holds but the amount does not names the amount.
    dialogs.expectMessage(Button::Ok, QStringLiteral("“金额”的数值超出了能保存的范围，不能输入！"),
                          QStringLiteral("操作提示"));
    // 12 digits fit the quantity, but multiplied by the price of 100000 they overflow the amount,
    // so the amount is named instead.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, loose), QStringLiteral("999999999999")));
    dialogs.verifyAllConsumed();
    w->qryDetail->setRecNo(0);
    // Both refusals leave the line at 100 pieces and 10,000,000.
    EXPECT_EQ(w->qryDetail->value(u"MODQTY").toDecimal(), dec("100"));
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("100"));
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), dec("10000000"));
}

} // namespace
