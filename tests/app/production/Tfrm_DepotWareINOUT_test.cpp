/*
 * Tests for Tfrm_DepotWareINOUT, the production requisition window. They cover how finder lines
 * and new-goods lines get their quantity and price, and the stock check at approval under the
 * ZeroOnhand option. They also cover the warehouse a new bill starts with, literal matching in the
 * find panel, and editing cells in the grid. Each test opens the window through the fixture,
 * enters a bill with its helpers, and then checks the detail dataset, the saved tables or the
 * shown widgets.
 */
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "ProductionStockFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

using admintest::type;
using productiontest::Line;

class DepotWareINOUTTest : public productiontest::ProductionStockFixture
{
};

// A finder line counts its packages and remainder; a line whose goods come
// alone (the new-goods button) starts at one piece at the default price of
// the goods in the warehouse; the hidden price is written 0.
TEST_F(DepotWareINOUTTest, FinderAndNewGoodsLinesCountTheirQuantityAndPrice)
{
    auto w = open("Tfrm_DepotWareINOUT");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("生产领料单"));
    enter(*w, {});
    w->act_addDetail->trigger();
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FinderBillType, int(btWareOut));
    type(f->edtCode, QStringLiteral("G1"));
    f->edtPackages->setText(QStringLiteral("3"));
    f->edtPerPackage->setText(QStringLiteral("10"));
    f->edtRemainder->setText(QStringLiteral("2"));
    f->edtPrice->setText(QStringLiteral("1.5"));
    f->btnAppend->click();
    delete f;
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    // 3 packages × 10 per package + 2 remainder = 32 pieces, and at 1.5 each the amount is 48.
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("32"));
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), dec("48"));

    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 1);
    w->qryDetail->post();
    const db::DataSet &line = *w->qryDetail;
    EXPECT_EQ(line.value(u"MODQTY").toDecimal(), dec("1"));
    EXPECT_EQ(line.value(u"D_PAKAGE").toDecimal(), dec("0"));
    EXPECT_EQ(line.value(u"PAKAGEQTY").toDecimal(), dec("0"));
    EXPECT_EQ(line.value(u"QUANTITY").toDecimal(), dec("1"));
    // The expected price is read from the database's default-price function instead of being
    // fixed. It is also checked to be 2.5, so a change in the seed shows up here.
    const db::Value price = queryAccountSet(QStringLiteral("select DEFAULTPRICE from fin_fun0139(0, 1, 0, 0, 1)"));
    EXPECT_EQ(price.toDecimal(), dec("2.5"));
    EXPECT_EQ(line.value(u"APRICE").toDecimal(), price.toDecimal());
    EXPECT_TRUE(line.isNull(u"PRICE"));

    w->act_Save->trigger();
    // PRICE stays null in the dataset, but both saved lines hold 0. The bill's amount is 48 + 1 ×
    // 2.5 = 50.5.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_WAREINOUTDETAIL where PRICE=0")).toInt(), 2);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AMOUNT from DEPOT_WAREINOUT")).toDecimal(), dec("50.5"));
}

// With ZeroOnhand "0" what the lines take of a goods together may not
// exceed its stock; a refused bill stays saved. Any other value approves
// without reading stock.
TEST_F(DepotWareINOUTTest, ApprovalChecksTheStockOfWhatTheLinesTakeTogether)
{
    // Warehouse 1 starts with 5 of goods 1 for every case.
    receive(1, "5");
    struct Case
    {
        const char *record;
        const char *zeroOnhand;
        QList<Line> lines;
        bool approves;
    } cases[] = {
        {"equal to the stock", "0", {{1, "5", "1"}}, true},
        {"a millionth above", "0", {{1, "5.000001", "1"}}, false},
        {"two lines that together exceed it", "0", {{1, "3", "1"}, {1, "3", "1"}}, false},
        {"without the check", "1", {{1, "6", "1"}}, true},
    };
    // Each case sets the option and then opens its own window. An approved bill is unapproved at
    // the end, so stock is back to 5 for the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        setOption(QStringLiteral("ZeroOnhand"), QString::fromLatin1(c.zeroOnhand));
        auto w = open("Tfrm_DepotWareINOUT");
        enter(*w, c.lines);
        w->act_Save->trigger();
        // The message is expected only when approval must refuse. 5.000001 exceeds 5 by a
        // millionth, and two lines of 3 take 6 together even though each alone fits.
        if (!c.approves)
            dialogs.expectMessage(Button::Ok, QStringLiteral("料号[G1]的库存数量为不足不允许出库，不能进行核准操作！"));
        w->act_check->trigger();
        dialogs.verifyAllConsumed();
        const int id = w->qryMaster->value(u"BILLID").toInt();
        EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLSTATE from DEPOT_WAREINOUT where BILLID=?"), {id}).toInt(),
                  c.approves ? 1 : 0);
        // A refused bill keeps its saved state both in the table and in the status label.
        EXPECT_EQ(w->lbMark->text(), c.approves ? QStringLiteral("已审核") : QStringLiteral("已保存"));
        if (c.approves) {
            EXPECT_LT(stock(1), dec("5"));
            w->act_unCheck->trigger();
        }
        // This holds on both paths: a refused bill never moved stock, and an approved one was
        // unapproved.
        EXPECT_EQ(stock(1), dec("5"));
    }
}

// A new requisition starts from the warehouse in use (read when the
// window opens), none when none is.
TEST_F(DepotWareINOUTTest, ANewBillTakesTheWarehouseInUse)
{
    auto w = open("Tfrm_DepotWareINOUT");
    w->act_add->trigger();
    // No warehouse is marked in use yet, so the new bill leaves STOREID null.
    EXPECT_TRUE(w->qryMaster->isNull(u"STOREID"));

    execAccountSet(QStringLiteral("update BAS_DEPOT set INUSED=1 where STOREID=1"));
    // A fresh window is opened because the warehouse in use is read when the window opens; the
    // first window would still start with none.
    auto inUse = open("Tfrm_DepotWareINOUT");
    inUse->act_add->trigger();
    EXPECT_EQ(inUse->qryMaster->value(u"STOREID").toInt(), 1);
}

// The goods name and code are matched from their beginning, literally: a
// quote is a quote and "_" no wildcard.
TEST_F(DepotWareINOUTTest, FindMatchesTheGoodsNameAndCodeAsTyped)
{
    // The quote in O'Ring and the underscore in A_1 are the traps. ORing and AB1 would match too
    // if the quote were dropped or _ acted as a wildcard.
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID) values (3, 'A_1', 'O''Ring', 1)"));
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID) values (4, 'AB1', 'ORing', 1)"));
    auto w = open("Tfrm_DepotWareINOUT");
    int ring = 0;
    for (int goods : {3, 4}) {
        enter(*w, {{goods, "1", "1"}});
        w->act_Save->trigger();
        if (goods == 3)
            ring = w->qryMaster->value(u"BILLID").toInt();
    }
    ASSERT_TRUE(w->FindPanel);
    auto *name = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("货物：")));
    auto *code = qobject_cast<QLineEdit *>(w->FindPanel->box(QStringLiteral("货物料号：")));
    ASSERT_TRUE(name && code);
    for (auto [box, typed] : {std::pair{name, u"O'R"}, std::pair{code, u"A_"}}) {
        box->setText(QString::fromUtf16(typed));
        w->act_find->trigger();
        ASSERT_EQ(w->qryMaster->rowCount(), 1) << QString::fromUtf16(typed).toStdString();
        EXPECT_EQ(w->qryMaster->value(u"BILLID").toInt(), ring);
        // Each box is cleared so that the next search filters on one box only.
        box->clear();
    }
}

// Every cell editor of a line opens with the cell as shown; Tab across the
// whole line, nothing typed, leaves the line as it was; a new quantity part
// typed recomputes the quantity from the others.
TEST_F(DepotWareINOUTTest, LineCellsOpenWithTheirValuesAndTabAcrossChangesNothing)
{
    auto w = open("Tfrm_DepotWareINOUT");
    ASSERT_TRUE(w);
    w->show();
    // One line with remainder 2 at 1.5. The 3 packages of 10 set below bring it to 32.
    enter(*w, {{1, "2", "1.5"}});
    w->qryDetail->edit();
    w->qryDetail->setValue(u"D_PAKAGE", dec("3"));
    w->qryDetail->setValue(u"PAKAGEQTY", dec("10"));
    w->qryDetail->post();
    ASSERT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("32"));
    grid::DataGrid &g = *w->DBGridEh1;
    QApplication::setActiveWindow(w.get());
    auto editorAt = [&](int column) -> QWidget * {
        g.setCurrentIndex(g.proxy()->index(0, column));
        g.edit(g.currentIndex());
        QApplication::processEvents();
        return g.indexWidget(g.currentIndex());
    };
    auto press = [](QWidget *to, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &down);
        QApplication::processEvents();
    };
    int firstEditable = -1, editable = 0;
    for (int c = 0; c < g.columnCount(); ++c) {
        // Only shown, editable columns are tried. firstEditable and editable record where the Tab
        // walk starts and how many steps it takes.
        if (g.isColumnHidden(c) || !(g.proxy()->flags(g.proxy()->index(0, c)) & Qt::ItemIsEditable))
            continue;
        // Commas are removed from the grid's shown text before it is compared with the editor's
        // text.
        const QString shown = g.proxy()->index(0, c).data().toString().remove(u',');
        SCOPED_TRACE(g.column(c).fieldName.toStdString() + " " + shown.toStdString());
        QWidget *editor = editorAt(c);
        ASSERT_NE(editor, nullptr);
        QString text;
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->text();
        else if (auto *box = qobject_cast<QComboBox *>(editor))
            text = box->currentText();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
            text = spin->text();
        EXPECT_EQ(text, shown);
        // Escape closes each editor unedited before the next one opens.
        press(editor, Qt::Key_Escape);
        firstEditable = firstEditable < 0 ? c : firstEditable;
        ++editable;
    }
    ASSERT_GE(editable, 6);

    // A snapshot of every field of the line. It is compared after Tab has moved once through each
    // editable cell with nothing typed.
    const QList<db::Value> before = RecordValues(*w->qryDetail);
    QWidget *editor = editorAt(firstEditable);
    // The loop stops early if no editor follows the current cell.
    for (int i = 0; i < editable && editor; ++i) {
        press(editor, Qt::Key_Tab);
        editor = g.indexWidget(g.currentIndex());
    }
    if (editor)
        press(editor, Qt::Key_Escape);
    EXPECT_EQ(RecordValues(*w->qryDetail), before);

    int perPackageColumn = -1;
    for (int c = 0; c < g.columnCount(); ++c)
        if (g.column(c).fieldName.compare(QStringLiteral("PAKAGEQTY"), Qt::CaseInsensitive) == 0)
            perPackageColumn = c;
    auto *perPackage = qobject_cast<QLineEdit *>(editorAt(perPackageColumn));
    ASSERT_NE(perPackage, nullptr);
    EXPECT_EQ(perPackage->text(), QStringLiteral("10"));
    perPackage->setText(QStringLiteral("12"));
    press(perPackage, Qt::Key_Return);
    // With 12 per package instead of 10: 3 × 12 + 2 = 38, and 38 × 1.5 = 57.
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("38"));
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), dec("57"));
}
