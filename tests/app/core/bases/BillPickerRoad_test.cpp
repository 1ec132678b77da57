/*
 * Drives registered bill windows through the main window to check several behaviours: the order
 * picker on Shift+F1, the view entry that follows a line's source, order completion and
 * termination, a required typed header box, a whole-number remark, JPEG picture cells and a pick
 * list read from a program file. Three windows built on Tfrm_MasterDetail2 each wrap one
 * descriptor and are registered by class name, the names passed to open(). The fixture seeds
 * customer 5 and approved orders straight into the account set. Modal pickers are answered by
 * onModal callbacks queued before the action that shows them. Expected message boxes are queued
 * with dialogs.expectMessage and checked at the end with verifyAllConsumed.
 */
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include "app/core/bases/GoodsFinderHook.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/core/grid/PickListCellDelegate.h"
#include "app/core/grid/PictureCellDelegate.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/trade/BillFixture.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"
#include "platform/win/Gbk.h"
#include "support/ModalDriver.h"

using testsupport::onModal;
using Button = ui::DialogService::Button;

namespace {

// Orders of the customer, shown by the view entry of the record below.
constexpr bill::Descriptor kOrders{.billType = btSaleOrder, .masterColumns = u"a.*", .defaultPriceKind = -1};

// The completion of a receipt, with the receipt's own words.
constexpr ordercompletion::Texts kReceiptTexts{u"整单完成", u"整单反完成", u"整条完成", u"整条反完成",
                                               u"本单已完成!", nullptr};
// A quotation's termination: the bill alone.
constexpr ordercompletion::Texts kTermination{u"报价单终止", u"取消报价单终止", nullptr, nullptr,
                                              u"本报价单已中止执行,不能再进行中止!", nullptr, true};

// Orders window named by kPickRoad's viewClass and opened directly by the completion test. It
// builds an OrderCompletion over itself with the receipt texts before InitWindow runs, and keeps
// the pointer so a test can reach its menu entries.
class Tfrm_TestOrders : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_TestOrders(QWidget *owner, int id) : Tfrm_MasterDetail2(owner, kOrders)
    {
        completion = new OrderCompletion(*this, kReceiptTexts);
        InitWindow(id);
    }
    // Read by the completion test through a static_cast of the opened window.
    OrderCompletion *completion;
};

// LEFTQTY is the select's computed open quantity: QUANTITY less REFERQTY, with a null REFERQTY
// taken as 0. Order 40 made with (10, 4) shows 6.
constexpr bill::ListColumn kRoadPicked[] = {{u"BILLCODE", u"订单号"}, {u"CODE", u"料号"}, {u"LEFTQTY", u"未出数量"}};
// One filter box over CODE. Typing G0 keeps order 40's row (goods code G001), while typing X
// leaves the picker grid empty.
constexpr bill::PickerFilter kFilters[] = {{u"料号:", u"CODE", true}};
// One number box bound to QUANTITY. With openQuantity set, it is filled from the focused row's
// LEFTQTY, and a value typed there becomes the added line's quantity.
constexpr bill::PickerBox kBoxes[] = {{u"余数：", u"QUANTITY"}};

// A delivery taking lines from orders on Shift+F1, one at a time, with the
// open quantity offered in its remainder box; its goods come from the
// finder.
constexpr bill::Descriptor kPickRoad{
    .billType = btSaleCH,
    .masterColumns = u"a.*",
    .defaultPriceKind = -1,
    .source = {.sourceType = btSaleOrder,
               .caption = u"订单明细",
               .select = u"select m.BILLID, d.ITEMNO, d.GOODSID, m.BILLCODE, w.CODE, d.QUANTITY - coalesce(d.REFERQTY, "
                         u"0) as LEFTQTY from SAL_ORDER m join SAL_ORDERDETAIL d on d.BILLID = m.BILLID join BAS_WAREINF "
                         u"w on w.GOODSID = d.GOODSID where m.BILLSTATE = 1 and m.TRADERID = ? order by m.BILLCODE, "
                         u"d.ITEMNO",
               .params = u"TRADERID",
               .columns = kRoadPicked,
               .filters = kFilters,
               .boxes = kBoxes,
               .oneAtATime = true,
               .viewText = u"查看测试订单",
               .viewClass = u"Tfrm_TestOrders",
               .viewCaption = u"测试订单",
               .pickText = u"选择测试订单……",
               .openQuantity = u"LEFTQTY"},
};

// Delivery window whose picker, view entry and shortcut all come from kPickRoad; it adds nothing
// beyond passing the descriptor to the base.
class Tfrm_TestPickRoad : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_TestPickRoad(QWidget *owner, int id) : Tfrm_MasterDetail2(owner, kPickRoad) { InitWindow(id); }
};

// A mould order: a required typed header box after the customer, a
// whole-number remark, pictures and a pick list of "cust.ini" in the lines.
constexpr bill::Lookup kCustomer[] = {
    bill::traderLookup(u"客   户:", bill::kCustomerList, u"客户资料", u"1")};
// The last flag makes ORDEREMP required. A save with it empty is refused with its label, but only
// after the customer lookup has passed.
constexpr bill::HeaderEdit kOrderer[] = {{u"ORDEREMP", u"订货人:", bill::HeaderEdit::Kind::Text, false, nullptr, true}};
constexpr bill::LineColumn kMouldLines[] = {
    {u"F_WARECODE", u"料号"},
    {u"IMAGE1", u"图片", grid::ColumnKind::Picture},
    {u"REMARK", u"备注", grid::ColumnKind::PickList, bill::Decimals::None, false, false, 80, u"cust.ini"},
};
// wholeNumberRemark makes the header remark box DBEditEh1 drop non-digits as they are typed. It
// also refuses non-integer text when the box is left and at save.
constexpr bill::Descriptor kMould{
    .billType = btModOrder,
    .masterColumns = u"a.*",
    .lookups = kCustomer,
    .lineColumns = kMouldLines,
    .edits = kOrderer,
    .lineZeroFields = nullptr,
    .masterZeroFields = nullptr,
    .lineFromMaster = nullptr,
    .defaultPriceKind = -1,
    .wholeNumberRemark = true,
};

// Mould order window over kMould, used by the required-box, remark, picture and pick-list tests.
class Tfrm_TestMould : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    Tfrm_TestMould(QWidget *owner, int id) : Tfrm_MasterDetail2(owner, kMould) { InitWindow(id); }
};

// Registers the three windows under the class names that open() and kPickRoad's viewClass use.
TARVO_REGISTER_WINDOW(Tfrm_TestOrders)
TARVO_REGISTER_WINDOW(Tfrm_TestPickRoad)
TARVO_REGISTER_WINDOW(Tfrm_TestMould)

} // namespace

// Extends BillFixture with customer 5, who owns every order these tests insert and is set as the
// trader of each new bill.
class BillPickerRoadTest : public billtest::BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // Customer 5 is open and a client. The picker select takes its TRADERID parameter from the
        // bill header, so only this customer's orders are listed.
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, CLOSED, ISCLIENT) values (5, 'C5', '宏达', 0, 1)"));
    }

    // An approved order of the customer with one line of goods 1 (quantity,
    // executed quantity).
    void approvedOrder(int id, const char *quantity, const char *executed)
    {
        // The order is inserted unapproved and raised to BILLSTATE 1 only after its line exists;
        // the picker select lists only orders in that state.
        execAccountSet(QStringLiteral("insert into SAL_ORDER (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "CLOSED) values (?, ?, current_date, 1, 0, 5, 0)"),
                       {id, QStringLiteral("XD%1").arg(id)});
        // REFERQTY holds the executed quantity. For example, (10, 4) leaves 6 open in the picker,
        // and (3, 0) leaves all 3.
        execAccountSet(QStringLiteral("insert into SAL_ORDERDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, REFERQTY, PRICE, "
                                      "CLOSED) values (?, 1, 1, ?, ?, 2, 0)"),
                       {id, db::Decimal::fromString(QString::fromLatin1(quantity)),
                        db::Decimal::fromString(QString::fromLatin1(executed))});
        execAccountSet(QStringLiteral("update SAL_ORDER set BILLSTATE=1 where BILLID=?"), {id});
    }

    // Sums CLOSED over the bill's rows with nulls counted as 0. For these one-line orders the
    // result is 0 or 1, and 0 means nothing is closed.
    int closed(const char *table, int id)
    {
        return queryAccountSet(QStringLiteral("select sum(coalesce(CLOSED, 0)) from %1 where BILLID=?")
                                   .arg(QLatin1String(table)),
                               {id})
            .toInt();
    }

    // A new mould order of the customer, its header filled, with a line of
    // goods 1; not saved.
    static void enterMould(Tfrm_MasterDetail2 &w)
    {
        // Leaves the header in edit and one posted line of goods 1, ready for a save or further
        // editing.
        w.act_add->trigger();
        w.qryMaster->setValue(u"TRADERID", 5);
        w.qryMaster->setValue(u"ORDEREMP", QStringLiteral("张三"));
        addLine(w);
        w.qryDetail->setValue(u"GOODSID", 1);
        w.qryDetail->post();
    }

    Tfrm_MasterDetail2 *openedChild(const QString &caption)
    {
        // Matches MDI children by window title, with the first match winning. It returns null when
        // no title matches or the widget is not a Tfrm_MasterDetail2.
        for (QMdiSubWindow *sub : mainWindow->findChild<QMdiArea *>()->subWindowList())
            if (sub->windowTitle() == caption)
                return dynamic_cast<Tfrm_MasterDetail2 *>(sub->widget());
        return nullptr;
    }
};

// "增加明细" stays the goods finder while Shift+F1 opens the picker under
// its own entry; the view entry opens the orders unfiltered for a finder
// line and filtered to the source for a picked line.
TEST_F(BillPickerRoadTest, ThePickerTakesShiftF1AndTheViewEntryFollowsTheLine)
{
    // Order 40 has 6 open and order 41 has 3; both belong to customer 5, so the orders window can
    // show two rows.
    approvedOrder(40, "10", "4");
    approvedOrder(41, "3", "0");
    auto w = open("Tfrm_TestPickRoad");
    ASSERT_TRUE(w);
    // The source's pickText and Shift+F1 take over the find-detail entry, while the add-detail
    // entry stays the goods finder.
    EXPECT_EQ(w->act_findDetail->text(), QStringLiteral("选择测试订单……"));
    EXPECT_EQ(w->act_findDetail->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    w->act_add->trigger();
    w->qryMaster->setValue(u"TRADERID", 5);

    int finderOpened = 0;
    // A stub finder appends one line of goods 2 and counts its calls. The real finder is restored
    // right after, so later tests reach it.
    GoodsFinderHook::setOpener([&](const GoodsFinderRequest &request) {
        ++finderOpened;
        request.lines->append();
        request.lines->setValue(u"GOODSID", 2);
        request.lines->post();
    });
    w->act_addDetail->trigger();
    GoodsFinderHook::setOpener(&Tfrm_findWareInfo::ShowGoodsFinder);
    EXPECT_EQ(finderOpened, 1);
    ASSERT_EQ(w->qryDetail->rowCount(), 1);

    // The callback is queued before the trigger that shows the modal picker. It focuses the first
    // row (order 40 by BILLCODE order), adds it and closes.
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("订单明细"));
        picker->DBGridEh1->setCurrentIndex(picker->DBGridEh1->model()->index(0, 0));
        picker->btnAdd->click();
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 2);
    // The picked line becomes the current one and names its source order in REFERBILLID.
    EXPECT_EQ(w->qryDetail->value(u"REFERBILLID").toInt(), 40);

    // The first line came from the finder and names no order, so the view entry opens the orders
    // window unfiltered, showing both 40 and 41.
    w->qryDetail->first();
    ASSERT_TRUE(w->act_open);
    w->act_open->trigger();
    Tfrm_MasterDetail2 *orders = openedChild(QStringLiteral("测试订单"));
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->qryMaster->rowCount(), 2);

    // The last line was picked from order 40. Viewing it reuses the window already open and
    // narrows it to that single order.
    w->qryDetail->last();
    w->act_open->trigger();
    EXPECT_EQ(openedChild(QStringLiteral("测试订单")), orders);
    ASSERT_EQ(orders->qryMaster->rowCount(), 1);
    EXPECT_EQ(orders->qryMaster->value(u"BILLID").toInt(), 40);
}

// Each change of the filter puts the focused row's open quantity into the
// remainder box; typing over it sets the line's quantity.
TEST_F(BillPickerRoadTest, TheRemainderBoxOffersTheOpenQuantityOfTheFocusedRow)
{
    approvedOrder(40, "10", "4");
    auto w = open("Tfrm_TestPickRoad");
    ASSERT_TRUE(w);
    w->act_add->trigger();
    w->qryMaster->setValue(u"TRADERID", 5);
    onModal<Tfrm_BillLineSelect>([](Tfrm_BillLineSelect *picker) {
        ASSERT_EQ(picker->numberBoxes.size(), 1);
        QLineEdit *remainder = picker->numberBoxes.first();
        // Before any filter change the box shows 0. The first change focuses order 40's row and
        // offers its 10 − 4 = 6.
        EXPECT_EQ(remainder->text(), QStringLiteral("0"));
        picker->filterBoxes.first()->setText(QStringLiteral("G0"));
        EXPECT_EQ(remainder->text(), QStringLiteral("6"));
        // A filter that matches nothing empties the grid but leaves the last offered value in the
        // box.
        picker->filterBoxes.first()->setText(QStringLiteral("X"));
        EXPECT_EQ(picker->lines()->rowCount(), 0);
        EXPECT_EQ(remainder->text(), QStringLiteral("6"));
        picker->filterBoxes.first()->clear();
        // A typed 5 overrides the offered 6 and becomes the line's quantity. After the add, the
        // box falls back to 0.
        remainder->setText(QStringLiteral("5"));
        picker->btnAdd->click();
        EXPECT_EQ(remainder->text(), QStringLiteral("0"));
        picker->btnExit->click();
    });
    w->act_findDetail->trigger();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), db::Decimal::fromString(u"5"));
}

// The record's captions show; a completion that another workstation did
// first, or an unapproval meanwhile, writes nothing.
TEST_F(BillPickerRoadTest, CompletionSpeaksTheRecordsWordsAndWritesNothingAfterAnotherWorkstation)
{
    approvedOrder(40, "10", "0");
    auto w = open("Tfrm_TestOrders", 40);
    ASSERT_TRUE(w);
    auto *orders = static_cast<Tfrm_TestOrders *>(w.get());
    EXPECT_EQ(orders->completion->N30->text(), QStringLiteral("整单完成"));
    EXPECT_EQ(orders->completion->N31->text(), QStringLiteral("整条完成"));
    EXPECT_EQ(orders->completion->N39->text(), QStringLiteral("整条反完成"));
    // Emitting aboutToShow runs the detail menu's update, which shows both completion entries for
    // an approved, open order.
    emit w->pmDetail->aboutToShow();
    EXPECT_TRUE(orders->completion->N30->isVisible());
    EXPECT_TRUE(orders->completion->N31->isVisible());

    // The order is closed in the table behind the window, so the whole-order completion only shows
    // the done text and closes no line.
    execAccountSet(QStringLiteral("update SAL_ORDER set CLOSED=1 where BILLID=40"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("本单已完成!"));
    orders->completion->N30->trigger();
    EXPECT_EQ(closed("SAL_ORDERDETAIL", 40), 0);

    // The line's completion is refused silently when done elsewhere.
    execAccountSet(QStringLiteral("update SAL_ORDERDETAIL set CLOSED=1 where BILLID=40"));
    // With the line already closed elsewhere, completeLine returns not-done and no message is
    // queued for it.
    EXPECT_FALSE(ordercompletion::completeLine(w->document(), true, kReceiptTexts).isDone());

    // Shown approved and open here, unapproved elsewhere meanwhile.
    execAccountSet(QStringLiteral("update SAL_ORDER set CLOSED=0 where BILLID=40"));
    execAccountSet(QStringLiteral("update SAL_ORDERDETAIL set CLOSED=0 where BILLID=40"));
    // The refresh makes the window show the reopened, approved order before it is unapproved
    // directly in the table.
    w->qryMaster->refresh();
    ASSERT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
    execAccountSet(QStringLiteral("update SAL_ORDER set BILLSTATE=0 where BILLID=40"));
    // The window still shows the order approved. Completion returns not-done with empty text and
    // closes neither the order nor its line.
    const bill::Outcome o = ordercompletion::completeOrder(w->document(), true, kReceiptTexts);
    EXPECT_FALSE(o.isDone());
    EXPECT_TRUE(o.text.isEmpty());
    EXPECT_EQ(closed("SAL_ORDER", 40), 0);
    EXPECT_EQ(closed("SAL_ORDERDETAIL", 40), 0);
    dialogs.verifyAllConsumed();
}

// The termination marks the bill alone, offers no line entries and is
// refused once the bill is terminated.
TEST_F(BillPickerRoadTest, TheMasterOnlyCompletionWritesNoLine)
{
    approvedOrder(40, "10", "0");
    // A document without a window is enough here. The termination texts have no line entries, and
    // their trailing true restricts it to the bill.
    BillDocument doc(kOrders, bill::Context::current());
    doc.generateStatements();
    doc.open(40);
    ASSERT_TRUE(ordercompletion::completeOrder(doc, true, kTermination).isDone());
    EXPECT_EQ(closed("SAL_ORDER", 40), 1);
    EXPECT_EQ(closed("SAL_ORDERDETAIL", 40), 0);
    // A second termination is refused with the already-terminated text. completeLine writes
    // nothing, and passing false undoes the termination.
    EXPECT_EQ(ordercompletion::completeOrder(doc, true, kTermination).text,
              QStringLiteral("本报价单已中止执行,不能再进行中止!"));
    EXPECT_FALSE(ordercompletion::completeLine(doc, true, kTermination).isDone());
    EXPECT_EQ(closed("SAL_ORDERDETAIL", 40), 0);
    ASSERT_TRUE(ordercompletion::completeOrder(doc, false, kTermination).isDone());
    EXPECT_EQ(closed("SAL_ORDER", 40), 0);
}

// A required typed box is reported after the lookups, with its label.
TEST_F(BillPickerRoadTest, ARequiredTextBoxIsReportedAfterTheLookups)
{
    auto w = open("Tfrm_TestMould");
    ASSERT_TRUE(w);
    w->act_add->trigger();
    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 1);
    w->qryDetail->post();
    // Lookups are checked first: with no customer, the save stops on the customer label before
    // reaching ORDEREMP.
    dialogs.expectMessage(Button::Ok, QStringLiteral("客   户:不能为空"));
    w->act_Save->trigger();
    w->qryMaster->setValue(u"TRADERID", 5);
    dialogs.expectMessage(Button::Ok, QStringLiteral("订货人:不能为空"));
    w->act_Save->trigger();
    // The refusal for the typed box is shown with the error icon.
    EXPECT_EQ(dialogs.shown().last().icon, ui::DialogService::Icon::Error);
    w->qryMaster->setValue(u"ORDEREMP", QStringLiteral("张三"));
    w->act_Save->trigger();
    // MOD_ORDER holds only this bill, so the unfiltered select reads the saved ORDEREMP.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ORDEREMP from MOD_ORDER")).toString(), QStringLiteral("张三"));
    dialogs.verifyAllConsumed();
}

// The whole-number remark saves 12 and refuses other text when left and at
// save, keeping the remark it had.
TEST_F(BillPickerRoadTest, AWholeNumberRemarkRefusesOtherText)
{
    auto w = open("Tfrm_TestMould");
    ASSERT_TRUE(w);
    enterMould(*w);
    // Keys are sent one at a time; the letter is dropped as it is typed, leaving 12.
    for (const QChar c : QStringLiteral("1a2")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w->DBEditEh1, &key);
    }
    EXPECT_EQ(w->DBEditEh1->text(), QStringLiteral("12"));
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select REMARK from MOD_ORDER")).toInt(), 12);

    w->act_Edit->trigger();
    // Setting the text directly bypasses the key filter. Leaving the box then refuses abc with the
    // message and puts 12 back.
    w->DBEditEh1->setText(QStringLiteral("abc"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("'abc'不是有效的整数。"));
    QFocusEvent left(QEvent::FocusOut);
    QCoreApplication::sendEvent(w->DBEditEh1, &left);
    EXPECT_EQ(w->DBEditEh1->text(), QStringLiteral("12"));
    w->DBEditEh1->setText(QStringLiteral("abc"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("'abc'不是有效的整数。"));
    // At save the same refusal keeps the master in edit, with REMARK still 12.
    w->act_Save->trigger();
    EXPECT_TRUE(w->qryMaster->isEditing());
    EXPECT_EQ(w->qryMaster->value(u"REMARK").toInt(), 12);
    dialogs.verifyAllConsumed();
}

// A JPEG goes into the line byte for byte; a PNG or a text file is refused
// and the line keeps its picture.
TEST_F(BillPickerRoadTest, APictureCellTakesJpegFilesByteForByte)
{
    // Three files are written to the program folder: a JPEG, a PNG of the same image and a text
    // file, so the check rests on format rather than extension alone.
    const QString jpeg = programFile(QStringLiteral("mould.jpg"));
    const QString png = programFile(QStringLiteral("mould.png"));
    const QString textFile = programFile(QStringLiteral("mould.txt"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(jpeg, "JPEG"));
    ASSERT_TRUE(image.save(png, "PNG"));
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("\xFF\xD8\xFF not a picture");
    text.close();
    QFile jpegFile(jpeg);
    ASSERT_TRUE(jpegFile.open(QIODevice::ReadOnly));
    // The JPEG's bytes are kept to compare against the line's IMAGE1 and the saved table row.
    const QByteArray bytes = jpegFile.readAll();

    auto w = open("Tfrm_TestMould");
    ASSERT_TRUE(w);
    enterMould(*w);
    grid::DataGrid *lines = w->DBGridEh1;
    const int column = lines->findColumn(QStringLiteral("IMAGE1"));
    ASSERT_GE(column, 0);
    const QModelIndex cell = lines->model()->index(0, column);
    auto *delegate = qobject_cast<PictureCellDelegate *>(lines->itemDelegateForColumn(column));
    ASSERT_TRUE(delegate);
    // The editor is made by hand rather than through the grid. commitData is wired to setModelData
    // so each accepted load reaches the line.
    std::unique_ptr<QWidget> widget(delegate->createEditor(lines->viewport(), {}, cell));
    auto *editor = qobject_cast<PictureEditor *>(widget.get());
    ASSERT_TRUE(editor);
    delegate->setEditorData(editor, cell);
    QObject::connect(delegate, &QAbstractItemDelegate::commitData, lines, [&](QWidget *e) {
        delegate->setModelData(e, lines->model(), cell);
    });
    EXPECT_TRUE(editor->loadFile(jpeg));
    // Each refused file shows the JPEG-only message and leaves IMAGE1 holding the JPEG's bytes.
    for (const QString &refused : {png, textFile}) {
        dialogs.expectMessage(Button::Ok, QStringLiteral("只能载入JPEG格式的图片文件！"));
        EXPECT_FALSE(editor->loadFile(refused));
        EXPECT_EQ(w->qryDetail->value(u"IMAGE1").toByteArray(), bytes);
    }
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select IMAGE1 from MOD_ORDERDETAIL")).toByteArray(), bytes);
    dialogs.verifyAllConsumed();
}

// The pick list is the GBK file's lines; without the file the column has
// no list and nothing is said, and any text may still be typed.
TEST_F(BillPickerRoadTest, APickListColumnOffersTheLinesOfItsFile)
{
    QFile file(programFile(QStringLiteral("cust.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written in GBK with CRLF line endings. The column's list is its three lines in
    // order, with no empty entry after the final break.
    file.write(win::Gbk::fromUnicode(u"宏达五金\r\n永盛\r\n客户自提\r\n"));
    file.close();
    auto w = open("Tfrm_TestMould");
    ASSERT_TRUE(w);
    const int column = w->DBGridEh1->findColumn(QStringLiteral("REMARK"));
    ASSERT_GE(column, 0);
    EXPECT_EQ(w->DBGridEh1->column(column).pickList,
              QStringList({QStringLiteral("宏达五金"), QStringLiteral("永盛"), QStringLiteral("客户自提")}));

    w->act_add->trigger();
    addLine(*w);
    const QModelIndex cell = w->DBGridEh1->model()->index(0, column);
    QAbstractItemDelegate *delegate = w->DBGridEh1->itemDelegateForColumn(column);
    ASSERT_TRUE(qobject_cast<PickListCellDelegate *>(delegate));
    std::unique_ptr<QWidget> editor(delegate->createEditor(w->DBGridEh1->viewport(), {}, cell));
    auto *box = qobject_cast<QComboBox *>(editor.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 3);
    // Text outside the list is still accepted by the combo box and stored in REMARK.
    box->setCurrentText(QStringLiteral("自填"));
    delegate->setModelData(box, w->DBGridEh1->model(), cell);
    EXPECT_EQ(w->qryDetail->value(u"REMARK").toString(), QStringLiteral("自填"));

    // With the file removed, the loader returns an empty list and a new window's column has none,
    // while no dialog appears.
    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("cust.ini"))));
    EXPECT_TRUE(PickListCellDelegate::fromProgramFile(QStringLiteral("cust.ini")).isEmpty());
    auto bare = open("Tfrm_TestMould");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->DBGridEh1->column(column).pickList.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

#include "BillPickerRoad_test.moc"
