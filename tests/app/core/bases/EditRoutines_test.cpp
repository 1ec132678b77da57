/*
 * Checks the free edit routines that windows share: number display by decimals, the code before a
 * bar, the required-edit check, the text prompt, Enter moving through controls and a grid, the
 * goods type tree, picture loading, and the record routines that ask before they delete, cancel,
 * save or load a blob. Every dialog comes from DialogsFixture. The answer to each expected
 * message, prompt or file choice is queued before the call, and shown() records what was
 * displayed. Data tests connect the ready account set and build small data sets over its tables.
 */
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/support/AppFixture.h"
#include "app/support/RecordsFixture.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DisplayFormat.h"
#include "platform/grid/DataGrid.h"
#include "support/DialogsFixture.h"

// A number shows up to the login's decimals with its leading zero; zero
// shows nothing.
TEST(EditRoutinesTest, DecimalFormatShowsALeadingZeroUpToItsDecimals)
{
    // For example, 12.345 at 2 decimals shows 12.35, and -0.001 rounds to "0" while an exact zero
    // shows nothing. With -1 decimals, 7 is shown as it is.
    const struct
    {
        int decimals;
        const char *value;
        const char *shown;
    } cases[] = {{2, "0.25", "0.25"},  {2, "-0.25", "-0.25"}, {2, "12.5", "12.5"},  {2, "12.345", "12.35"},
                 {2, "0", ""},         {2, "-0.001", "0"},    {4, "0.0625", "0.0625"}, {0, "3", "3"},
                 {0, "0.4", "0"},      {-1, "7", "7"}};
    // Each value is parsed to a Decimal and dereferenced at once, so every case text must parse.
    for (const auto &c : cases)
        EXPECT_EQ(db::DisplayFormat::formatNumber(*db::Decimal::parse(QString::fromLatin1(c.value)), DecimalFormat(c.decimals)),
                  QLatin1String(c.shown))
            << c.decimals << " " << c.value;
}

TEST(EditRoutinesTest, TextBeforeBarGivesTheTrimmedCode)
{
    // The text before the first bar, trimmed. With no bar, or with the bar first, the result is
    // empty.
    const std::pair<const char *, const char *> cases[] = {
        {"  A01 |五金", "A01"}, {"A01|B|C", "A01"}, {"no bar", ""}, {"", ""}, {"|name", ""}};
    for (const auto &[text, code] : cases)
        EXPECT_EQ(TextBeforeBar(QString::fromUtf8(text)), QString::fromUtf8(code)) << text;
}

class CheckRequiredEditsTest : public testsupport::DialogsFixture
{
};

TEST_F(CheckRequiredEditsTest, StopsAtTheFirstEmptyEdit)
{
    QLineEdit code, name, remark;
    code.setText(QStringLiteral("A01"));
    remark.setText(QStringLiteral(" "));
    // With one label only the first edit is looked at; the empty name lies past it, so -1 comes
    // back and nothing is shown.
    EXPECT_EQ(CheckRequiredEdits({QStringLiteral("编号")}, {&code, &name}), -1);
    // The one-space remark raises no message either; the only dialog in this test is the one
    // expected below.
    EXPECT_EQ(CheckRequiredEdits({QStringLiteral("编号"), QStringLiteral("备注")}, {&code, &remark}), 1);

    // The empty name is the second of three edits: its label builds the message, 0 comes back, and
    // exactly one dialog is shown in all.
    dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("名称不能为空"));
    EXPECT_EQ(CheckRequiredEdits({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("备注")},
                                 {&code, &name, &remark}),
              0);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

class PromptTextTest : public testsupport::DialogsFixture
{
};

TEST_F(PromptTextTest, GivesTheTextOnOkAndEmptyOnCancel)
{
    // The first prompt answers "abc" and the second is cancelled, which PromptText turns into an
    // empty string.
    dialogs.expectPrompt(QStringLiteral("abc"), QStringLiteral("请输入"), QStringLiteral("标题")).expectPrompt(std::nullopt);
    EXPECT_EQ(PromptText(QStringLiteral("标题"), QStringLiteral("请输入"), QStringLiteral("***")), QStringLiteral("abc"));
    EXPECT_EQ(PromptText(QStringLiteral("标题"), QStringLiteral("请输入"), QStringLiteral("***")), QString());
    // The third argument becomes the initial text of a password prompt.
    EXPECT_TRUE(dialogs.shown().first().password);
    EXPECT_EQ(dialogs.shown().first().initialText, QStringLiteral("***"));
}

class EditRoutinesOnDataTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    }
    static void pressEnter(QWidget *form)
    {
        // EnterToNext must report the Return key as handled each time this helper is used.
        const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        EXPECT_TRUE(EnterToNext(form, &enter));
    }
};

TEST_F(EditRoutinesOnDataTest, EnterMovesToTheNextControlAndThroughAGrid)
{
    // One unit, so the grid holds a single row.
    execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
    QWidget form;
    auto *code = new QLineEdit(&form);
    auto *name = new QLineEdit(&form);
    auto *grid = new grid::DataGrid(&form);
    auto *layout = new QVBoxLayout(&form);
    for (QWidget *w : {static_cast<QWidget *>(code), static_cast<QWidget *>(name), static_cast<QWidget *>(grid)})
        layout->addWidget(w);
    db::DataSet units(dataModule->dbDemo());
    units.setSelectSql(QStringLiteral("select UNITID, NAME, SALINUSED from BAS_UNIT"));
    // Gives the set its update statements on key UNITID, which the later append in the grid relies
    // on.
    dataModule->PrepareUpdateSQL(QStringLiteral("UNITID"), QStringLiteral("BAS_UNIT"), units);
    db::DataSetModel model(&units);
    grid->setSourceModel(&model);
    // With the third column hidden, column 1 is the last shown column.
    grid->setColumnHidden(2, true);
    form.show();
    // The form is made the active window so that setFocus and hasFocus act on it.
    QApplication::setActiveWindow(&form);

    // Any other key is not handled and moves nothing.
    const QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(EnterToNext(&form, &other));
    code->setFocus();
    pressEnter(&form);
    EXPECT_TRUE(name->hasFocus());

    grid->setFocus();
    // In the grid, Enter moves to the next column of the same row, from 0 to 1.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    pressEnter(&form);
    EXPECT_EQ(grid->currentIndex().column(), 1);

    // The last shown column of the last row of a read-only grid: nothing more.
    grid->setReadOnly(true);
    pressEnter(&form);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(units.rowCount(), 1);

    // Writable again, Enter on the last shown column of the last row appends a row: the set enters
    // Insert and the cursor goes to row 1, column 0.
    grid->setReadOnly(false);
    pressEnter(&form);
    EXPECT_EQ(units.state(), db::DataSet::State::Insert);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    // Drops the inserted row.
    units.cancel();
}

TEST_F(EditRoutinesOnDataTest, TheGoodsTypeTreeHoldsCodeAndNameUnderEachParent)
{
    // Code 02 is inserted before 01, and 0201 hangs under type 1, so the checks below show the
    // children ordered by code.
    execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, CODE, NAME) values (1, '02', '五金')"));
    execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, CODE, NAME) values (2, '01', '工具')"));
    execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, CODE, NAME, PARENTID) values (3, '0201', '螺丝', 1)"));
    QTreeWidget tree;
    LoadWareTypeTree(&tree);
    // One root over both top-level types; child 0 is 01|工具 although it was inserted second.
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("所有类型"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("01|工具"));
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("02|五金"));
    ASSERT_EQ(root->child(1)->childCount(), 1);
    EXPECT_EQ(root->child(1)->child(0)->text(0), QStringLiteral("0201|螺丝"));
    // Each item keeps its type id as user data, and TextBeforeBar gets the code back from the
    // shown text.
    EXPECT_EQ(root->child(1)->child(0)->data(0, Qt::UserRole).toInt(), 3);
    EXPECT_TRUE(root->child(1)->isExpanded());
    EXPECT_EQ(TextBeforeBar(root->child(1)->child(0)->text(0)), QStringLiteral("0201"));
}

TEST(LoadPictureFieldTest, ShowsJpegOrBitmapAndClearsForNull)
{
    QLabel label;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The same 4x3 picture, saved in both formats, must load at its own size.
    for (const char *format : {"JPEG", "BMP"}) {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&bytes, format));
        EXPECT_TRUE(LoadPictureField(&label, db::Value(bytes.data()))) << format;
        EXPECT_EQ(label.pixmap().size(), QSize(4, 3));
    }
    // A null value clears the label and still returns true; bytes that hold no picture return
    // false.
    EXPECT_TRUE(LoadPictureField(&label, db::Value()));
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_FALSE(LoadPictureField(&label, db::Value(QByteArray("no picture"))));
}

// The record routines that ask before they act.
class RecordPromptsTest : public apptest::RecordsFixture
{
protected:
    using Button = ui::DialogService::Button;
    using State = db::DataSet::State;
};

TEST_F(RecordPromptsTest, DeleteWithConfirmReportsSuccessOnlyWhenTheRowIsGone)
{
    // The goods row refers to unit 1, so the first delete, on the current row, is refused as in
    // use.
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, UNITID) values (1, 1)"));
    auto ds = units(false);

    // Answering No deletes nothing and gives NotDone.
    dialogs.expectMessage(Button::No, QStringLiteral("您确认要删除此条记录？"), QStringLiteral("删除确认"));
    EXPECT_EQ(DeleteWithConfirm(*ds), RecordResult::NotDone);
    EXPECT_EQ(unitCount(), 2);

    // Yes followed by the in-use message: still NotDone, and both rows stay in the table and in
    // the set.
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"))
        .expectMessage(Button::Ok, QStringLiteral("该记录已经被使用不能删除!"), QStringLiteral("操作提示"));
    EXPECT_EQ(DeleteWithConfirm(*ds), RecordResult::NotDone);
    EXPECT_EQ(unitCount(), 2);
    EXPECT_EQ(ds->rowCount(), 2);

    // The second unit is not referred to, so the delete goes through and one row is gone from
    // both.
    ds->setRecNo(1);
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
    EXPECT_EQ(DeleteWithConfirm(*ds), RecordResult::Done);
    EXPECT_EQ(unitCount(), 1);
    EXPECT_EQ(ds->rowCount(), 1);
}


TEST_F(RecordPromptsTest, CancelWithConfirmAsksBeforeDroppingTheEdit)
{
    auto ds = units(false);
    ds->edit();
    ds->setValue(u"NAME", QStringLiteral("改"));
    // Answering No keeps the edit: Declined, and the state stays Edit.
    dialogs.expectMessage(Button::No, QStringLiteral("您确认要取消这次操作?"), QStringLiteral("取消提示"));
    EXPECT_EQ(CancelWithConfirm(*ds), RecordResult::Declined);
    EXPECT_EQ(ds->state(), State::Edit);
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
    // Yes cancels: the state is Browse and the old name is back.
    EXPECT_EQ(CancelWithConfirm(*ds), RecordResult::Done);
    EXPECT_EQ(ds->state(), State::Browse);
    EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("个"));
    EXPECT_EQ(dialogs.shown().first().icon, ui::DialogService::Icon::None);
}


TEST_F(RecordPromptsTest, AskSaveRecordAsksOnlyWhileARecordHoldsChanges)
{
    // Runs once without cached updates and once with them, with the same expectations in both.
    for (bool cached : {false, true}) {
        dialogs.reset();
        auto ds = units(cached);
        // A browsing set holds no changes, so nothing is asked and NotDone comes back.
        EXPECT_EQ(AskSaveRecord(*ds), RecordResult::NotDone);
        EXPECT_TRUE(dialogs.shown().isEmpty());

        // An edit that changed nothing (a value set back to what it was) asks nothing.
        ds->edit();
        ds->setValue(u"NAME", QStringLiteral("改"));
        ds->setValue(u"NAME", QStringLiteral("个"));
        EXPECT_EQ(AskSaveRecord(*ds), RecordResult::NotDone) << cached;
        EXPECT_TRUE(dialogs.shown().isEmpty());
        // The edit that changed nothing is ended as well, leaving the set browsing.
        EXPECT_EQ(ds->state(), State::Browse);

        ds->edit();
        ds->setValue(u"NAME", QStringLiteral("改"));
        dialogs.expectMessage(Button::Yes, QStringLiteral("该记录没有保存，是否保存？"), QStringLiteral("保存提示"));
        // Save leaves the record in Edit; nothing is posted by AskSaveRecord here.
        EXPECT_EQ(AskSaveRecord(*ds), RecordResult::Save) << cached;
        EXPECT_EQ(ds->state(), State::Edit);

        dialogs.expectMessage(Button::No, QStringLiteral("该记录没有保存，是否保存？"));
        // No drops the change: Browse, no pending updates even in cached mode, and the name back
        // to 个.
        EXPECT_EQ(AskSaveRecord(*ds), RecordResult::Dropped) << cached;
        EXPECT_EQ(ds->state(), State::Browse);
        EXPECT_FALSE(ds->hasPendingUpdates());
        EXPECT_EQ(ds->value(u"NAME").toString(), QStringLiteral("个"));
    }
}


TEST_F(RecordPromptsTest, BlobFieldsAreClearedAndLoadedFromAFile)
{
    execAccountSet(QStringLiteral("insert into BAS_BGPIC (PICID, NAME, PIC) values (1, 'a', 'xyz')"));
    auto ds = std::make_unique<db::DataSet>(dataModule->dbDemo());
    ds->setSelectSql(QStringLiteral("select PICID, NAME, PIC from BAS_BGPIC"));
    dataModule->PrepareUpdateSQL(QStringLiteral("PICID"), QStringLiteral("BAS_BGPIC"), *ds);

    // The PIC value in the table itself is null after the clear.
    EXPECT_EQ(dataModule->ClearBlobField(*ds, QStringLiteral("PIC")), RecordResult::Done);
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select PIC from BAS_BGPIC")).isNull());

    const QString file = programFile(QStringLiteral("picture.jpg"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("\xFF\xD8\xFF\x00picture", 11));
    }
    // The first file dialog is cancelled with an empty name, giving NotDone; the second picks the
    // file, and its eleven bytes land in PIC unchanged.
    dialogs.expectOpenFile(QString()).expectOpenFile(file);
    EXPECT_EQ(LoadBlobFromFile(*ds, QStringLiteral("PIC"), 1), RecordResult::NotDone);
    EXPECT_EQ(LoadBlobFromFile(*ds, QStringLiteral("PIC"), 1), RecordResult::Done);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select PIC from BAS_BGPIC")).toByteArray(), QByteArray("\xFF\xD8\xFF\x00picture", 11));
    // The file dialog's filter begins with the JPEG entry.
    EXPECT_TRUE(dialogs.shown().first().filter.startsWith(QStringLiteral("JPEG Image File (*.jpg)|*.jpg")));
}
