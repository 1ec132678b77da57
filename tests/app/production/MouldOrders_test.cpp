/*
 * Tests the mould order window (Tfrm_Modorder, table MOD_ORDER) and the mould purchase window
 * (Tfrm_ModPur, MOD_PUR) on the trade fixture's account set: the save and its checks, line
 * numbering, pictures in lines, the find panel, approval, the preview, the footer and the print.
 * enter fills a new bill through the window's own data sets and leaves it unsaved, so each test
 * triggers the save itself. find empties every box of the find panel before filling it, and
 * rangeEnd finds a range's second box by the panel's child order.
 */
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/finders/Tfrm_Fincompany.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/core/grid/PictureCellDelegate.h"
#include "app/support/PreviewText.h"
#include "app/trade/TradeFixture.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ImageBytes.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

namespace {

// A line of a mould order: its goods and the due dates (invalid: none).
struct Line
{
    // Goes into GOODSID; enter writes mould into POSTMODDATE and board into POSTBOARDDATE,
    // skipping either when invalid.
    int goods;
    QDate mould;
    QDate board;
};

// One due date for the lines whose dates don't matter to a test.
const QDate kMarch5(2024, 3, 5);

// A flat colour lets the drawing test judge one pixel despite JPEG loss; 16 by 12 keeps the bytes
// small, and the print test passes a 1600 by 1200 size instead.
QByteArray jpegBytes(Qt::GlobalColor colour, QSize size = {16, 12})
{
    return testsupport::imageBytes(size, colour, "JPEG");
}

} // namespace

// Goods 1 "G1" (螺丝) and 2 "G02" (垫圈); customers 客户甲 (1) and O'Neil
// (2), supplier 厂商甲 (3); none of them in use.
class MouldOrderTest : public billtest::TradeFixture
{
protected:
    void SetUp() override
    {
        TradeFixture::SetUp();
        // Gives goods 1 the code G1 that the saved lines, the preview and the code-range find
        // expect.
        execAccountSet(QStringLiteral("update BAS_WAREINF set CODE='G1' where GOODSID=1"));
    }

    // A new bill of the trader (0: none) with the lines, 2 at 3 each; not saved.
    static void enter(Tfrm_MasterDetail2 &w, int trader, const QList<Line> &lines)
    {
        w.act_add->trigger();
        // Trader 0 becomes a null value rather than the id 0, so the save meets an empty trader
        // box.
        w.qryMaster->setValue(u"TRADERID", trader ? db::Value(trader) : db::Value());
        for (const Line &l : lines) {
            addLine(w);
            w.qryDetail->setValue(u"GOODSID", l.goods);
            w.qryDetail->setValue(u"QUANTITY", dec("2"));
            w.qryDetail->setValue(u"PRICE", dec("3"));
            if (l.mould.isValid())
                w.qryDetail->setValue(u"POSTMODDATE", l.mould);
            if (l.board.isValid())
                w.qryDetail->setValue(u"POSTBOARDDATE", l.board);
            // Each line is posted before the next is added, so the bill ends with no line in edit.
            w.qryDetail->post();
        }
    }

    // Counts every row of the table, so callers compare the count before and after a save rather
    // than expect a fixed number.
    int bills(const char *table) { return queryAccountSet(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(); }

    // Finds with the window's panel after fill() filled its boxes; the
    // bill numbers found.
    static QStringList find(Tfrm_MasterDetail2 &w, const std::function<void(BillFindPanel &)> &fill)
    {
        // Boxes keep their contents between finds on the same window; every edit, date and combo
        // box is reset first so a find never also filters by the previous one's values.
        for (QLineEdit *e : w.FindPanel->findChildren<QLineEdit *>())
            e->clear();
        for (NullableDateEdit *d : w.FindPanel->findChildren<NullableDateEdit *>())
            d->clear();
        for (QComboBox *c : w.FindPanel->findChildren<QComboBox *>())
            c->setCurrentIndex(0);
        fill(*w.FindPanel);
        // The find reloads qryMaster, which is then walked row by row.
        w.act_find->trigger();
        QStringList codes;
        for (int row = 0; row < w.qryMaster->rowCount(); ++row) {
            // setRecNo moves the master's current row, so after a find the last bill found is the
            // current one.
            w.qryMaster->setRecNo(row);
            codes << w.qryMaster->value(u"billcode").toString();
        }
        // Sorted so a result compares without regard to the order the query returned.
        codes.sort();
        return codes;
    }

    // The "至" box of the range that the box labelled `from` opens.
    static QWidget *rangeEnd(BillFindPanel &panel, const QString &from)
    {
        // QObject children keep the order they were added in, so the first 至 after the from box is
        // its range end; if no box has that label, indexOf gives -1 and the scan starts at 0,
        // returning the panel's first 至.
        const QObjectList children = panel.children();
        for (qsizetype i = children.indexOf(panel.box(from)) + 1; i < children.size(); ++i)
            if (children[i]->objectName() == QStringLiteral("至"))
                return static_cast<QWidget *>(children[i]);
        return nullptr;
    }
};

// The lines' dates come first (the first line lacking one is named), then
// the trader; a bill without lines says so before anything else.
TEST_F(MouldOrderTest, ASaveStopsAtTheFirstLineWithoutItsDueDatesBeforeTheTrader)
{
    const QDate d = kMarch5;
    // Each case is one save on a new window; refusal is the one message expected, and nullptr
    // means the bill is saved.
    struct Case
    {
        const char *record;
        const char *window;
        int trader;
        QList<Line> lines;
        const char *refusal; // none: saved
    } cases[] = {
        {"customer order without a board date", "Tfrm_Modorder", 1, {{1, d, {}}}, "交板日期不能为空,请填写!"},
        {"the same lines in a mould purchase", "Tfrm_ModPur", 3, {{1, d, {}}}, nullptr},
        {"no trader and no mould date", "Tfrm_Modorder", 0, {{1, {}, d}}, "交模日期不能为空,请填写!"},
        {"no supplier and no mould date", "Tfrm_ModPur", 0, {{1, {}, {}}}, "交模日期不能为空,请填写!"},
        {"the first of two lines is named", "Tfrm_Modorder", 1, {{1, d, {}}, {2, {}, {}}}, "交板日期不能为空,请填写!"},
        {"no customer", "Tfrm_Modorder", 0, {{1, d, d}}, "客   户:不能为空"},
        {"no supplier", "Tfrm_ModPur", 0, {{1, d, {}}}, "厂   商:不能为空"},
        {"no lines", "Tfrm_Modorder", 1, {}, "明细数据为空不能保存！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        // A new window for each case, so one case's unsaved bill never meets the next.
        auto w = open(c.window);
        ASSERT_TRUE(w);
        // Only the order window writes MOD_ORDER; the purchase window writes MOD_PUR.
        const char *table = QLatin1String(c.window) == QLatin1String("Tfrm_Modorder") ? "MOD_ORDER" : "MOD_PUR";
        const int before = bills(table);
        enter(*w, c.trader, c.lines);
        // Expected before the save, since the message appears while act_Save runs.
        if (c.refusal)
            dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.refusal));
        w->act_Save->trigger();
        dialogs.verifyAllConsumed();
        // A refusal adds no bill, and a save adds exactly one row to the count taken before.
        EXPECT_EQ(bills(table), before + (c.refusal ? 0 : 1));
        // A refused bill stays in edit with its lines; a saved one leaves edit.
        EXPECT_EQ(w->qryMaster->isEditing(), c.refusal != nullptr);
        // Only the first case and the two-line case meet this test; in both the first line lacking
        // a date is row 0, so the two-line case shows that the save names the first line, not the
        // second that lacks both dates.
        if (c.refusal && !c.lines.isEmpty() && c.trader) {
            EXPECT_EQ(w->qryDetail->recNo(), 0); // the line named is the current one
        }
        // Drops the refused bill so no edit is left pending.
        if (w->qryMaster->isEditing())
            w->qryMaster->cancel();
    }
}

// Lines are numbered in the order shown and keep their goods' code and
// name; the bill has no total.
TEST_F(MouldOrderTest, ASaveNumbersTheLinesAsShownAndKeepsTheirGoodsCodeAndName)
{
    auto w = open("Tfrm_Modorder");
    enter(*w, 1, {{2, kMarch5, kMarch5}, {1, kMarch5, kMarch5}, {2, kMarch5, kMarch5}});
    // Typed numbers that differ from the rows: the save replaces them with the row positions, so
    // row 0 (goods 2, 第1行) becomes 1, row 1 (goods 1, 第2行) 2, and row 2 3.
    const int shownAs[] = {3, 1, 2};
    for (int row = 0; row < 3; ++row) {
        w->qryDetail->setRecNo(row);
        w->qryDetail->edit();
        w->qryDetail->setValue(u"ITEMNO", shownAs[row]);
        w->qryDetail->setValue(u"TRAIL", QStringLiteral("第%1行").arg(row + 1));
        w->qryDetail->post();
    }
    w->act_Save->trigger();
    ASSERT_FALSE(w->qryMaster->isEditing());
    // list joins the saved lines, in ITEMNO order, with spaces; each AMOUNT is 2 × 3 = 6, and CODE
    // and NAME are copied from the goods.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(ITEMNO || ':' || TRAIL || ':' || CODE || ':' || NAME || ':' "
                                             "|| AMOUNT, ' ') from (select * from MOD_ORDERDETAIL order by ITEMNO)"))
                  .toString(),
              QStringLiteral("1:第1行:G02:垫圈:6.000000 2:第2行:G1:螺丝:6.000000 3:第3行:G02:垫圈:6.000000"));
}

// The picture cell (its editor takes JPEG files alone) writes the line's
// picture, which the bill reads back byte for byte when opened again.
TEST_F(MouldOrderTest, ALinesPictureIsSavedAndReadBackByteForByte)
{
    const QByteArray bytes = jpegBytes(Qt::red);
    // Each window with a trader it accepts: customer 1 for the order, supplier 3 for the purchase.
    for (const auto &[window, trader] : {std::pair{"Tfrm_Modorder", 1}, std::pair{"Tfrm_ModPur", 3}}) {
        SCOPED_TRACE(window);
        auto w = open(window);
        enter(*w, trader, {{1, kMarch5, kMarch5}});
        grid::DataGrid *lines = w->DBGridEh1;
        // findColumn gives -1 for a missing column, which the assert stops before index() uses it.
        const int column = lines->findColumn(QStringLiteral("IMAGE1"));
        ASSERT_GE(column, 0);
        const QModelIndex cell = lines->model()->index(0, column);
        auto *delegate = qobject_cast<PictureCellDelegate *>(lines->itemDelegateForColumn(column));
        ASSERT_TRUE(delegate);
        // Made with a default style option and owned here, as no view holds this editor; the
        // unique_ptr deletes it at the end of each pass.
        std::unique_ptr<QWidget> editor(delegate->createEditor(lines->viewport(), {}, cell));
        // setBytes gives the editor the JPEG bytes without a file being chosen.
        static_cast<PictureEditor *>(editor.get())->setBytes(bytes);
        // setModelData writes the editor's bytes into the line's IMAGE1 through the grid's model.
        delegate->setModelData(editor.get(), lines->model(), cell);
        w->act_Save->trigger();
        ASSERT_FALSE(w->qryMaster->isEditing());
        // A second window opened on the saved BILLID reads the bill anew, so the bytes compared
        // are the saved ones, not the first window's.
        auto again = open(window, w->qryMaster->value(u"BILLID").toInt());
        ASSERT_EQ(again->qryDetail->rowCount(), 1);
        EXPECT_EQ(again->qryDetail->value(u"IMAGE1").toByteArray(), bytes);
    }
}

TEST_F(MouldOrderTest, ABillOfFiftyPicturedLinesOpensWithItsPictures)
{
    const QByteArray bytes = jpegBytes(Qt::blue);
    // The bill and its fifty lines go straight into the tables, past the window's save, so only
    // the opening is tested; 70 is the BILLID opened below.
    execAccountSet(QStringLiteral("insert into MOD_ORDER (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, OPID) "
                                  "values (70, 'MD70', current_date, 1, 0, 1, 1)"));
    // ITEMNO 1 to 50, each line with the same picture bytes as its IMAGE1.
    for (int item = 1; item <= 50; ++item)
        execAccountSet(QStringLiteral("insert into MOD_ORDERDETAIL (BILLID, ITEMNO, GOODSID, POSTMODDATE, IMAGE1) "
                                      "values (70, ?, 1, current_date, ?)"),
                       {item, bytes});
    auto w = open("Tfrm_Modorder", 70);
    ASSERT_EQ(w->qryDetail->rowCount(), 50);
    const int column = w->DBGridEh1->findColumn(QStringLiteral("IMAGE1"));
    // Rows 0 and 49, the first and the last, show that every line came with its picture.
    for (int row : {0, 49})
        EXPECT_EQ(w->DBGridEh1->model()->index(row, column).data(Qt::EditRole).toByteArray(), bytes);
    // The grid draws them.
    w->resize(1000, 700);
    w->show();
    // TabSheet2 is shown and events are processed so the grid is laid out and painted before it is
    // grabbed.
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    QCoreApplication::processEvents();
    const QImage shown = w->DBGridEh1->grab().toImage();
    const QRect cell = w->DBGridEh1->visualRect(w->DBGridEh1->model()->index(0, column));
    // visualRect is in viewport coordinates while the grab covers the whole grid with its headers,
    // so the cell's centre is mapped from the viewport to the grid.
    const QColor middle = shown.pixelColor(w->DBGridEh1->viewport()->mapTo(w->DBGridEh1, cell.center()));
    // The picture is plain blue; high blue and low red at the centre show it was drawn, with room
    // for JPEG and scaling changes.
    EXPECT_GT(middle.blue(), 200);
    EXPECT_LT(middle.red(), 60);
}

TEST_F(MouldOrderTest, TheFindMatchesTheLinesCodesAndDatesTheTraderAndTheSuppliersFinder)
{
    auto w = open("Tfrm_Modorder");
    // The first bill, customer 1: goods 1 and goods 2, with mould dates in March and June and both
    // board dates on the same day in March.
    enter(*w, 1, {{1, QDate(2024, 3, 5), QDate(2024, 3, 1)}, {2, QDate(2024, 6, 1), QDate(2024, 3, 1)}});
    w->act_Save->trigger();
    const QString first = w->qryMaster->value(u"billcode").toString();
    // O'Neil's bill, customer 2, holds goods 2 alone, so its only goods code is G02, with mould
    // and board dates in April.
    enter(*w, 2, {{2, QDate(2024, 4, 10), QDate(2024, 4, 1)}});
    w->act_Save->trigger();
    const QString oneil = w->qryMaster->value(u"billcode").toString();

    BillFindPanel &panel = *w->FindPanel;
    // Builds a filler that sets the labelled range's from box and its 至 box; it uses the captured
    // panel, the same one find hands it.
    auto dateRange = [&](const char *label, QDate from, QDate to) {
        return [&panel, label, from, to](BillFindPanel &) {
            const QString l = QString::fromUtf8(label);
            static_cast<NullableDateEdit *>(panel.box(l))->setValue(from);
            static_cast<NullableDateEdit *>(rangeEnd(panel, l))->setValue(to);
        };
    };
    // The code range G1 to G1 matches only the first bill, the one with a goods 1 line.
    EXPECT_EQ(find(*w,
                   [](BillFindPanel &p) {
                       static_cast<QLineEdit *>(p.box(QStringLiteral("货物料号：")))->setText(QStringLiteral("G1"));
                       static_cast<QLineEdit *>(rangeEnd(p, QStringLiteral("货物料号：")))->setText(QStringLiteral("G1"));
                   }),
              QStringList{first});
    // Any one line's date in the range; both ends on the same line.
    EXPECT_EQ(find(*w, dateRange("交模日期：", QDate(2024, 5, 1), QDate(2024, 6, 30))), QStringList{first});
    // The first bill's mould dates, March and June, lie on both sides of this April-to-May range
    // but neither falls in it, so only O'Neil's April line matches.
    EXPECT_EQ(find(*w, dateRange("交模日期：", QDate(2024, 4, 1), QDate(2024, 5, 31))), QStringList{oneil});
    // A one-day board range includes its ends: the first bill's boards fall on that day, O'Neil's
    // in April.
    EXPECT_EQ(find(*w, dateRange("交板日期：", QDate(2024, 3, 1), QDate(2024, 3, 1))), QStringList{first});
    EXPECT_EQ(find(*w,
                   [](BillFindPanel &p) {
                       // The customer is chosen by its text; the name holds an apostrophe and
                       // still finds its bill.
                       static_cast<QComboBox *>(p.box(QStringLiteral("客户")))->setCurrentText(QStringLiteral("O'Neil"));
                   }),
              QStringList{oneil});
    EXPECT_EQ(find(*w,
                   [](BillFindPanel &p) {
                       // 垫 is part of 垫圈, goods 2's name, which both bills hold; the parentheses
                       // keep EXPECT_EQ from splitting its arguments at the list's comma.
                       static_cast<QLineEdit *>(p.box(QStringLiteral("品名：")))->setText(QStringLiteral("垫"));
                   }),
              (QStringList{first, oneil}));

    auto purchase = open("Tfrm_ModPur");
    // The purchase panel has a mould date box but no board date box.
    EXPECT_EQ(purchase->FindPanel->box(QStringLiteral("交板日期：")), nullptr);
    ASSERT_NE(purchase->FindPanel->box(QStringLiteral("交模日期：")), nullptr);

    // The supplier box's finder offers suppliers, and the one chosen shows.
    purchase->act_add->trigger();
    // Registered before the click that opens the finder as a modal dialog; the handler searches,
    // expects supplier 3 as the single row and accepts it.
    onModal<Tfrm_Fincompany>([](Tfrm_Fincompany *f) {
        f->search();
        ASSERT_EQ(f->viewFDB->rowCount(), 1);
        EXPECT_EQ(f->currentTrader(), 3);
        f->btnOk->click();
    });
    purchase->lookupBox(u"TRADERID")->findButton()->click();
    // Accepting writes the supplier into TRADERID, and the lookup box shows its name.
    EXPECT_EQ(purchase->qryMaster->value(u"TRADERID").toInt(), 3);
    EXPECT_EQ(purchase->lookupBox(u"TRADERID")->currentText(), QStringLiteral("厂商甲"));
}

// A new bill starts with the trader in use; its due dates show in full
// Chinese and its remark is a whole number; approving changes the state and
// the approver alone, moving no stock; "增加明细" opens the goods finder with a
// quantity and a price, and nothing searches goods besides it.
TEST_F(MouldOrderTest, ANewBillApprovesWithoutStockAndTakesGoodsFromTheFinder)
{
    // With customer 1 in use, a new order takes it as its trader, while the purchase keeps 0, as
    // supplier 3 is still not in use.
    execAccountSet(QStringLiteral("update BAS_COMPANY set INUSED=1 where TRADERID=1"));
    for (const auto &[window, trader] : {std::pair{"Tfrm_Modorder", 1}, std::pair{"Tfrm_ModPur", 0}}) {
        auto fresh = open(window);
        fresh->act_add->trigger();
        EXPECT_EQ(fresh->qryMaster->value(u"TRADERID").toInt(), trader) << window;
        fresh->qryMaster->cancel();
    }
    auto w = open("Tfrm_Modorder");

    enter(*w, 1, {{1, kMarch5, QDate(2024, 4, 1)}});
    // The goods' code and name are read-only in the lines grid.
    for (const char *f : {"F_WARECODE", "F_WARENAME"})
        EXPECT_TRUE(w->DBGridEh1->column(w->DBGridEh1->findColumn(QString::fromLatin1(f))).readOnly) << f;
    const QModelIndex due = w->DBGridEh1->model()->index(0, w->DBGridEh1->findColumn(QStringLiteral("POSTMODDATE")));
    // The mould date shows with 年, 月 and 日, each part padded to its width.
    EXPECT_EQ(due.data(Qt::DisplayRole).toString(), QStringLiteral("2024年03月05日"));
    // The remark takes whole numbers alone.
    w->DBEditEh1->setText(QStringLiteral("abc"));
    // Expected before the save: a remark that is no integer stops it with this message and leaves
    // the bill in edit.
    dialogs.expectMessage(Button::Ok, QStringLiteral("'abc'不是有效的整数。"));
    w->act_Save->trigger();
    ASSERT_TRUE(w->qryMaster->isEditing());
    // Typing 12 replaces the rejected text, and the save then stores REMARK as 12.
    admintest::type(w->DBEditEh1, QStringLiteral("12"));
    w->act_Save->trigger();
    EXPECT_EQ(master(QStringLiteral("MOD_ORDER"), "REMARK").toInt(), 12);

    // Joins the master fields that approval must leave alone; coalesce keeps a null REMARK or
    // ORDEREMP from making the whole concatenation null.
    auto row = [this] {
        return queryAccountSet(QStringLiteral("select BILLID || BILLCODE || BILLDATE || OPID || TRADERID || "
                                              "coalesce(cast(REMARK as varchar(11)), '') || coalesce(ORDEREMP, '') from MOD_ORDER"))
            .toString();
    };
    const QString before = row();
    // The stock rows counted before approving; the same count afterwards shows that approval added
    // no BAS_ONDEPOT row.
    const int stockRows = queryAccountSet(QStringLiteral("select count(*) from BAS_ONDEPOT")).toInt();
    w->act_check->trigger();
    EXPECT_EQ(master(QStringLiteral("MOD_ORDER"), "BILLSTATE").toInt(), 1);
    // The approver is the logged-in operator's id.
    EXPECT_EQ(master(QStringLiteral("MOD_ORDER"), "CHECKORID").toInt(), appContext().logInfo().OpId);
    EXPECT_EQ(row(), before);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_ONDEPOT")).toInt(), stockRows);
    w->act_unCheck->trigger();
    EXPECT_EQ(master(QStringLiteral("MOD_ORDER"), "BILLSTATE").toInt(), 0);
    // Unapproving clears the approver back to null, with the other fields still the same.
    EXPECT_TRUE(master(QStringLiteral("MOD_ORDER"), "CHECKORID").isNull());
    EXPECT_EQ(row(), before);

    // The line menu offers no completion and no goods search.
    EXPECT_FALSE(w->act_findDetail->isVisible());
    EXPECT_FALSE(w->act_Set->isVisible());
    EXPECT_TRUE(w->pmDetail->actions().contains(w->act_company));

    w->act_Edit->trigger();
    // Even in edit the goods search stays disabled, so lines come only from the finder that 增加明细
    // opens.
    EXPECT_FALSE(w->act_findDetail->isEnabled());
    w->act_addDetail->trigger();
    // The finder that act_addDetail opened, reached through instance(); it stays open, so the test
    // deletes it at the end.
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    // isVisibleTo judges visibility within the finder, whether or not it is on screen: the
    // quantity box labelled 数量 and the price box are the ones offered.
    EXPECT_TRUE(f->edtRemainder->isVisibleTo(f));
    EXPECT_EQ(f->lblRemainder->text(), QStringLiteral("数量"));
    EXPECT_TRUE(f->edtPrice->isVisibleTo(f));
    for (QLineEdit *hidden : {f->edtPackages, f->edtPerPackage, f->edtQuantity})
        EXPECT_FALSE(hidden->isVisibleTo(f));
    delete f;
}

TEST_F(MouldOrderTest, ThePreviewOfEachShowsEveryLine)
{
    for (const auto &[window, trader] : {std::pair{"Tfrm_Modorder", 1}, std::pair{"Tfrm_ModPur", 3}}) {
        SCOPED_TRACE(window);
        auto w = open(window);
        enter(*w, trader, {{1, kMarch5, kMarch5}, {2, kMarch5, kMarch5}});
        w->act_Save->trigger();
        // PreviewText gives the preview's text, which must hold each goods' name and code.
        const QString page = apptest::PreviewText(*w);
        for (const char *s : {"螺丝", "垫圈", "G1", "G02"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
    }
}

// While lines are entered the footer sums their amounts, the line being
// typed included, as the trade bills do; the cost adjustment too.
TEST_F(MouldOrderTest, TheLinesFooterSumsTheAmountsWhileLinesAreEntered)
{
    for (const char *window : {"Tfrm_Modorder", "Tfrm_ModPur", "Tfrm_DepotAdPrice"}) {
        SCOPED_TRACE(window);
        auto w = open(window);
        w->act_add->trigger();
        grid::DataGrid &lines = *w->DBGridEh1;
        const int amount = lines.findColumn(QStringLiteral("AMOUNT"));
        ASSERT_GE(amount, 0);
        // Two lines of quantity 2 give 2 × 3 + 2 × 4.5 = 15; the second line is left unposted, so
        // the sum must count the line being typed.
        for (const char *price : {"3", "4.5"}) {
            addLine(*w);
            w->qryDetail->setValue(u"GOODSID", 1);
            w->qryDetail->setValue(u"QUANTITY", dec("2"));
            w->qryDetail->setValue(u"PRICE", dec(price));
        }
        // Lets the footer update before it is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(lines.footerValue(amount), dec("15"));
        EXPECT_EQ(lines.footerText(amount), QStringLiteral("15"));
        // Posting and then cancelling the master leaves no bill behind.
        w->qryDetail->post();
        w->qryMaster->cancel();
    }
}

// The print of a bill of pictured lines shows each line once with its
// picture as a small thumbnail: four lines take one page.
TEST_F(MouldOrderTest, APrintOfPicturedLinesShowsEachLineOnceOnOnePage)
{
    // A large 4:3 photo, so the print must shrink it to a thumbnail and keep its shape.
    const QByteArray photo = jpegBytes(Qt::darkCyan, {1600, 1200});
    for (const auto &[window, trader] : {std::pair{"Tfrm_Modorder", 1}, std::pair{"Tfrm_ModPur", 3}}) {
        SCOPED_TRACE(window);
        auto w = open(window);
        enter(*w, trader, {{1, kMarch5, kMarch5}, {2, kMarch5, kMarch5}, {1, kMarch5, kMarch5}, {2, kMarch5, kMarch5}});
        for (int row = 0; row < 4; ++row) {
            w->qryDetail->setRecNo(row);
            w->qryDetail->edit();
            // Distinct TRAIL texts let the page text show that each line appears exactly once.
            w->qryDetail->setValue(u"TRAIL", QStringLiteral("进度%1").arg(row + 1));
            w->qryDetail->setValue(u"IMAGE1", photo);
            w->qryDetail->post();
        }
        w->act_Save->trigger();
        ASSERT_FALSE(w->qryMaster->isEditing());
        report::RenderedReport pages;
        // The preview runs as a modal dialog; the handler keeps its rendered report and closes it.
        onModal<TPreviewForm>([&pages](TPreviewForm *form) {
            pages = form->report();
            form->reject();
        });
        w->act_priew->trigger();
        ASSERT_EQ(pages.pageCount(), 1);
        const QString text = pages.pageText(0);
        for (int line = 1; line <= 4; ++line)
            EXPECT_EQ(text.count(QStringLiteral("进度%1").arg(line)), 1) << line << "\n" << text.toStdString();
        int pictures = 0;
        for (const report::PageOp &op : pages.page(0)) {
            if (op.kind != report::PageOp::Kind::Picture)
                continue;
            ++pictures;
            // Each picture is drawn at most 20 high.
            EXPECT_LE(op.rect.height(), 20);
            const QImage &kept = pages.pictures().at(op.picture);
            // The kept image is the 1600 by 1200 photo's shape, so its width over height stays
            // near 4/3, about 1.33.
            EXPECT_NEAR(double(kept.width()) / kept.height(), 4.0 / 3, 0.05);
        }
        // One picture for each line, four in all.
        EXPECT_EQ(pictures, 4);
    }
}
