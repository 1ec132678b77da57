/*
 * Tests the opening-stock list window and its entry dialog on the StockFixture account set. SetUp
 * builds the list window for each test. withDialog installs an onModal handler and then runs the
 * list's add or edit action, so the handler drives the dialog while it is modal. Opening rows are
 * read from BAS_FULLBILL where BILLID is negative, and quantity on hand from BAS_ONDEPOT. A row's
 * BILLID, BILLTYPE and code suffix follow the goods' COSTTYPE: method 3 gives −3 and code 期初~~3.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

#include "StockFixture.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/trade/Tfrm_InitDepot.h"
#include "app/trade/Tfrm_InitDepotAddtion.h"
#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

namespace {

class InitDepotTest : public stocktest::StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // Qt would delete the widget on close if WA_DeleteOnClose were on, so it is turned off to
        // keep the unique_ptr the only owner.
        list = std::make_unique<Tfrm_InitDepot>(nullptr, 0);
        list->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    // Runs "新增" (or "编辑" on the current row) with the dialog driven by `drive`.
    void withDialog(bool add, const std::function<void(Tfrm_InitDepotAddtion *)> &drive)
    {
        // The handler is registered before the action because the action opens the dialog modally.
        // Rejecting a dialog the driver left open ends that modal run, so the action can return.
        onModal<Tfrm_InitDepotAddtion>([&](Tfrm_InitDepotAddtion *d) {
            drive(d);
            if (d->isVisible())
                d->reject();
        });
        if (add)
            list->act_addExecute();
        else
            list->act_EditExecute();
    }
    // A new row entered and saved with "保存退出&S".
    static void enter(Tfrm_InitDepotAddtion *d, int store, int goods, const char *quantity, const char *price,
                      const char *batch = nullptr)
    {
        d->dsMaster()->setValue(u"STOREID", store);
        d->dsMaster()->setValue(u"GOODSID", goods);
        if (batch)
            type(d->editor<QLineEdit>(u"BATCHCODE"), QString::fromLatin1(batch));
        type(d->editor<QLineEdit>(u"QUANTITY"), QString::fromLatin1(quantity));
        type(d->editor<QLineEdit>(u"PRICE"), QString::fromLatin1(price));
    }
    // The column name is spliced into the SQL text, while goods and warehouse are bound. Each
    // goods and warehouse is expected to have at most one opening row.
    db::Value ledger(int goods, int store, const char *column)
    {
        return queryAccountSet(QStringLiteral("select %1 from BAS_FULLBILL where BILLID<0 and GOODSID=? and STOREID=?")
                                   .arg(QLatin1String(column)),
                               {goods, store});
    }
    int openingRows() { return queryAccountSet(QStringLiteral("select count(*) from BAS_FULLBILL where BILLID<0")).toInt(); }
    // fetchAll comes first so that rowCount covers every row, not just the first fetch. Each row
    // reads as CODE@STORENAME.
    QStringList listed()
    {
        QStringList out;
        list->viewFDB->fetchAll();
        for (int r = 0; r < list->viewFDB->rowCount(); ++r)
            out << list->viewFDB->value(r, list->viewFDB->fieldIndex(u"CODE")).toString() + u'@'
                       + list->viewFDB->value(r, list->viewFDB->fieldIndex(u"STORENAME")).toString();
        return out;
    }

    std::unique_ptr<Tfrm_InitDepot> list;
};

TEST_F(InitDepotTest, AnOpeningRowIsWrittenAsTheLedgerRowOfItsCostMethod)
{
    // The list runs no query until a filter asks for one.
    EXPECT_FALSE(list->viewFDB->isActive() && !list->viewFDB->isEmpty()) << "the list opens empty";
    withDialog(true, [](Tfrm_InitDepotAddtion *d) {
        enter(d, 1, 1, "10", "2.5");
        // The amount is computed as 10 × 2.5 = 25 when quantity and price are typed.
        EXPECT_EQ(d->editor<QLineEdit>(u"AMOUNT")->text().toDouble(), 25.0);
        EXPECT_FALSE(d->editor(u"BATCHCODE")->isEnabled()) << "method 3 keeps no batch";
        d->saveCloseClick();
    });
    // Goods 1 uses method 3, so the row gets BILLID and BILLTYPE −3, the code suffix ~~3, item 1
    // and IOFLAG 1. The E-columns repeat quantity, price and amount, and DIFAMOUNT equals the full
    // 25.
    EXPECT_EQ(ledger(1, 1, "BILLID").toInt(), -3);
    EXPECT_EQ(ledger(1, 1, "BILLTYPE").toInt(), -3);
    EXPECT_EQ(ledger(1, 1, "BILLCODE").toString(), QStringLiteral("期初~~3"));
    EXPECT_EQ(ledger(1, 1, "ITEMNO").toInt(), 1);
    EXPECT_EQ(ledger(1, 1, "BILLDATE").toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(ledger(1, 1, "IOFLAG").toInt(), 1);
    EXPECT_EQ(ledger(1, 1, "PERNUM").toDecimal(), dec("1"));
    EXPECT_EQ(ledger(1, 1, "EQTY").toDecimal(), dec("10"));
    EXPECT_EQ(ledger(1, 1, "EPRICE").toDecimal(), dec("2.5"));
    EXPECT_EQ(ledger(1, 1, "EAMOUNT").toDecimal(), dec("25"));
    EXPECT_EQ(ledger(1, 1, "DIFAMOUNT").toDecimal(), dec("25"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select QUANTITY from BAS_ONDEPOT where GOODSID=1 and STOREID=1")).toDecimal(),
              dec("10"));

    withDialog(true, [](Tfrm_InitDepotAddtion *d) {
        enter(d, 1, 2, "4", "1");
        d->saveCloseClick();
    });
    // A second goods in the same warehouse takes the next item number, 2.
    EXPECT_EQ(ledger(2, 1, "ITEMNO").toInt(), 2);
}

TEST_F(InitDepotTest, ASecondOpeningRowOfAGoodsInAWarehouseIsRefusedWhateverItsMethodNow)
{
    opening(500, 1, 1, "10");
    for (const char *method : {"3", "1"}) {
        SCOPED_TRACE(method);
        // The goods' method is switched to 3 and then to 1. Both times the new row is refused, so
        // the check is made per goods and warehouse, whatever BILLID the method would give.
        execAccountSet(QStringLiteral("update BAS_WAREINF set COSTTYPE=? where GOODSID=1"), {QString::fromLatin1(method).toInt()});
        dialogs.expectMessage(Button::Ok, QStringLiteral("此仓库,此料号的库存已初始化,不能保存"), QStringLiteral("提示"));
        withDialog(true, [](Tfrm_InitDepotAddtion *d) {
            enter(d, 1, 1, "5", "1");
            d->saveCloseClick();
            EXPECT_TRUE(d->isVisible()) << "the refused row stays in the dialog";
            // The refused insert is cancelled so the dialog's reject leaves nothing pending.
            d->dsMaster()->cancel();
        });
        // This confirms the refusal message was actually shown and not merely expected.
        dialogs.verifyAllConsumed();
        EXPECT_EQ(openingRows(), 1);
    }
    // Editing the row is no second row.
    list->dcbDepotChange();
    ASSERT_EQ(listed(), QStringList{QStringLiteral("G1@S")});
    // Editing locks goods and warehouse, so it cannot turn into a second row.
    withDialog(false, [](Tfrm_InitDepotAddtion *d) {
        EXPECT_FALSE(d->editor(u"GOODSID")->isEnabled());
        EXPECT_FALSE(d->editor(u"STOREID")->isEnabled());
        type(d->editor<QLineEdit>(u"QUANTITY"), QStringLiteral("12"));
        d->saveCloseClick();
    });
    EXPECT_EQ(openingRows(), 1);
    // The edited quantity replaces the old one in the same row. Its BILLID becomes −1 because the
    // loop left the goods on method 1.
    EXPECT_EQ(ledger(1, 1, "QUANTITY").toDecimal(), dec("12"));
    EXPECT_EQ(ledger(1, 1, "BILLID").toInt(), -1) << "the row takes the method the goods has now";
}

// Two workstations opening one goods in one warehouse at once: the second
// is refused by the database (its row waits on the first's lock), and once
// the first is committed by the window's message.
TEST_F(InitDepotTest, TwoWorkstationsCannotBothOpenOneGoodsInOneWarehouse)
{
    db::Attachment other;
    other.open(db::ConnectionString::parse(accountSetFile()));
    db::Transaction elsewhere(other);
    // The other workstation's opening row for the same goods and warehouse is inserted but left
    // uncommitted, so it holds a lock the dialog's save will meet.
    elsewhere.execute(QStringLiteral(
        "insert into BAS_FULLBILL (ID, BILLDATE, BILLTYPE, BILLID, ITEMNO, BILLCODE, STOREID, GOODSID, QUANTITY, PRICE,"
        " AMOUNT, IOFLAG, PERNUM) values (gen_id(gen_bas_fullbill, 1), '2024-04-30', -1, -1, 1, '期初~~1', 1, 1, 5, 1,"
        " 5, 1, 1)"));
    // The two messages are queued in the order they appear: the lock conflict for the first click,
    // then the already-initialized refusal once the other row is committed.
    dialogs.expectMessage(Button::Ok, QStringLiteral("另一个工作站正在修改相同的库存数据，请稍后再试！"),
                          QStringLiteral("操作提示"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("此仓库,此料号的库存已初始化,不能保存"), QStringLiteral("操作提示"));
    withDialog(true, [&](Tfrm_InitDepotAddtion *d) {
        enter(d, 1, 1, "10", "1");
        d->btnSaveClose->click();
        EXPECT_TRUE(d->isVisible());
        elsewhere.commit();
        // The same row saved again after the commit now meets the other workstation's committed
        // row.
        d->btnSaveClose->click();
        EXPECT_TRUE(d->isVisible());
        d->dsMaster()->cancel();
    });
    dialogs.verifyAllConsumed();
    // Only the other workstation's row, with quantity 5, exists.
    EXPECT_EQ(openingRows(), 1);
    EXPECT_EQ(ledger(1, 1, "QUANTITY").toDecimal(), dec("5"));
}

TEST_F(InitDepotTest, SpecificIdentificationNeedsABatchAPositiveQuantityAndAPositivePrice)
{
    // Method 2 is the specific identification the test name refers to. It enables the batch and
    // valid-date editors.
    execAccountSet(QStringLiteral("update BAS_WAREINF set COSTTYPE=2 where GOODSID=1"));
    const struct
    {
        const char *batch, *quantity, *price, *message;
    } cases[] = {
        {"", "5", "1", "货品采用个别计价法时,批号不能为空"},
        {"B1", "0", "1", "货品采用个别计价法时,数量要大于0!"},
        {"B1", "5", "0", "货品采用个别计价法时,成本单价要大于0!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.message), QStringLiteral("提示"));
        withDialog(true, [&](Tfrm_InitDepotAddtion *d) {
            enter(d, 1, 1, c.quantity, c.price, c.batch);
            EXPECT_TRUE(d->editor(u"BATCHCODE")->isEnabled());
            EXPECT_TRUE(d->editor(u"VALIDDATE")->isEnabled());
            d->saveCloseClick();
            d->dsMaster()->cancel();
        });
        dialogs.verifyAllConsumed();
    }
    // None of the refused rows was written.
    EXPECT_EQ(openingRows(), 0);
    withDialog(true, [](Tfrm_InitDepotAddtion *d) {
        enter(d, 1, 1, "5", "2", "B1");
        d->saveCloseClick();
    });
    // A row meeting all three rules saves with its batch and the code suffix ~~2.
    EXPECT_EQ(ledger(1, 1, "BATCHCODE").toString(), QStringLiteral("B1"));
    EXPECT_EQ(ledger(1, 1, "BILLCODE").toString(), QStringLiteral("期初~~2"));
}

TEST_F(InitDepotTest, ARowWhoseGoodsHasPostedBillsInItsWarehouseIsNotDeleted)
{
    opening(500, 1, 1, "10");
    opening(501, 2, 1, "3");
    // A positive BILLID 7 with IOFLAG −1 stands for a posted outgoing bill of goods 1 in warehouse
    // 1. Goods 2 has only its opening row.
    execAccountSet(QStringLiteral("insert into BAS_FULLBILL (ID, BILLID, BILLTYPE, ITEMNO, BILLCODE, BILLDATE, GOODSID, "
                                  "STOREID, IOFLAG, QUANTITY, PRICE, AMOUNT) values (502, 7, 14, 1, 'XS1', '2024-01-05', 1, "
                                  "1, -1, 2, 1, 2)"));
    list->dcbDepotChange();
    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("G1")));
    // Deleting goods 1 is refused with no confirmation, since the check comes before the question.
    dialogs.expectMessage(Button::Ok, QStringLiteral("此库存料号已经有单据业务发生，不能删除！"));
    list->act_deleteExecute();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(openingRows(), 2);

    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("G2")));
    // Goods 2 is deleted only after a Yes confirmation, which removes both its opening row and its
    // quantity on hand.
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
    list->act_deleteExecute();
    EXPECT_EQ(openingRows(), 1);
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select count(*) from BAS_ONDEPOT where GOODSID=2")).toInt() == 0);
}

TEST_F(InitDepotTest, SaveAndNewKeepsTheWarehouseWithZeroesInTheFigures)
{
    withDialog(true, [](Tfrm_InitDepotAddtion *d) {
        enter(d, 2, 1, "10", "1");
        // Save-and-new writes the row and starts a fresh insert. The fresh row keeps warehouse 2
        // and zeroes quantity, price and amount.
        d->saveNewClick();
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        EXPECT_EQ(d->dsMaster()->value(u"STOREID").toInt(), 2);
        for (const char16_t *f : {u"QUANTITY", u"PRICE", u"AMOUNT"})
            EXPECT_EQ(d->editor<QLineEdit>(f)->text(), QStringLiteral("0.0"));
        d->dsMaster()->cancel();
    });
    EXPECT_EQ(openingRows(), 1);
}

TEST_F(InitDepotTest, AnUnreadableStartDateIsToldAndNothingIsSaved)
{
    // A StartDate option that cannot be read as a date is reported with a message, and the save is
    // stopped.
    setOption(QStringLiteral("StartDate"), QStringLiteral("soon"));
    dialogs.expectMessage(Button::Ok);
    withDialog(true, [](Tfrm_InitDepotAddtion *d) {
        enter(d, 1, 1, "10", "1");
        d->saveCloseClick();
        EXPECT_TRUE(d->isVisible());
        d->dsMaster()->cancel();
    });
    dialogs.verifyAllConsumed();
    EXPECT_EQ(openingRows(), 0);
}

TEST_F(InitDepotTest, LeavingTheQuantityProposesThePurchasePriceOnlyWhenAGoodsIsChosen)
{
    withDialog(true, [](Tfrm_InitDepotAddtion *d) {
        type(d->editor<QLineEdit>(u"QUANTITY"), QStringLiteral("3"));
        // With no goods chosen, leaving the quantity sets no price and shows no message, since no
        // message is queued.
        d->quantityExit(); // no goods: no price, no message
        EXPECT_TRUE(d->dsMaster()->value(u"PRICE").isNull());
        d->dsMaster()->setValue(u"GOODSID", 1);
        type(d->editor<QLineEdit>(u"PRICE"), QStringLiteral("7"));
        // Goods 1 has no purchase price, so the proposal overwrites the typed 7 with 0.
        d->quantityExit(); // no purchase price: 0
        EXPECT_EQ(d->dsMaster()->value(u"PRICE").toDecimal(), db::Decimal());
        d->dsMaster()->cancel();
    });
}

// The footer counts the rows between "共" and "条" and sums quantity and
// amount with the decimals the options give them.
TEST_F(InitDepotTest, TheFooterCountsTheRowsAndSumsWithTheOptionsDecimals)
{
    // Footer sums: quantities 10.126 + 3 = 13.126, shown as 13.13, and amounts 10.126 × 1.5 + 3 ×
    // 1 = 15.189 + 3 = 18.189, shown as 18.19.
    opening(500, 1, 1, "10.126", "1.5");
    opening(501, 2, 1, "3");
    TLogInfo &log = appContext().logInfo();
    log.QtyDecimal = log.AmountDecimal = 2;
    // A fresh window is made after the decimals are changed, since the one built in SetUp predates
    // them.
    list = std::make_unique<Tfrm_InitDepot>(nullptr, 0);
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    list->dcbDepotChange();
    grid::DataGrid &g = *list->DBGridEh1;
    g.fetchAllRows();
    const struct
    {
        const char16_t *field;
        const char16_t *footer;
    } cases[] = {{u"STORENAME", u"共2条"}, {u"QUANTITY", u"13.13"}, {u"AMOUNT", u"18.19"}};
    for (const auto &c : cases)
        EXPECT_EQ(g.footerText(g.findColumn(QString::fromUtf16(c.field))), QString::fromUtf16(c.footer))
            << QString::fromUtf16(c.field).toStdString();
}

// The goods drop-down lists 料号 first, then 品名, 颜色 and 规格.
TEST_F(InitDepotTest, TheGoodsDropDownListsTheCodeFirst)
{
    withDialog(true, [](Tfrm_InitDepotAddtion *d) {
        auto *goods = d->editor<ui::LookupComboBox>(u"GOODSID");
        QStringList titles;
        for (int column : goods->shownColumns())
            titles << goods->columnTitle(column);
        EXPECT_EQ(titles, (QStringList{QStringLiteral("料号"), QStringLiteral("品名"), QStringLiteral("颜色"),
                                       QStringLiteral("规格")}));
        d->dsMaster()->cancel();
    });
}

// Covers a quote in the name, a code prefix combined with warehouse index 2, an exact-looking
// code, and %. The % must match literally and so lists nothing.
TEST_F(InitDepotTest, FiltersBindWhatWasTyped)
{
    opening(500, 1, 1, "10");
    opening(501, 2, 1, "3");
    opening(502, 2, 2, "4");
    const struct
    {
        const char *code, *name;
        int depot; // index in the box
        QStringList rows;
    } cases[] = {
        {"", "O'N", 0, {"G2@S", "G2@S2"}},
        {"G", "", 2, {"G2@S2"}},
        {"G1", "", 0, {"G1@S"}},
        {"%", "", 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list->edCode->setText(QString::fromUtf8(c.code));
        list->Edit1->setText(QString::fromUtf8(c.name));
        list->dcbDepot->setCurrentIndex(c.depot);
        list->edCodeKeyPress();
        EXPECT_EQ(listed(), c.rows);
    }
    // A type lists its own and its sub-types' rows; the warehouse box alone
    // lists every row of the warehouse.
    list->dcbDepot->setCurrentIndex(1);
    const auto items = list->TV_MType->findItems(QStringLiteral("01|五金"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    list->TV_MType->setCurrentItem(items.first());
    list->TV_MTypeClick();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("G1@S")});
    // Changing the warehouse alone lists every row of that warehouse. The type and the % still in
    // the code box are ignored.
    list->dcbDepotChange();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("G1@S"), QStringLiteral("G2@S")}));
}

} // namespace
