/*
 * Drives the report query window through the constant descriptor records above, against a live
 * account set. Each test opens a Tfrm_BaseQry from the record it needs, sets rights through the
 * fixture, and checks the window's actions, condition controls, grid and the SYSLOGMARK rows it
 * writes. A find is asynchronous. It starts from act_find or the find helper, runs while the event
 * loop keeps turning, and ends with findEnded, which carries whether rows came back.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QCoreApplication>
#include <QMdiArea>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "app/core/kit/AppError.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/TFrmSetColumn.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/support/AppFixture.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/TableComboBox.h"
#include "platform/win/Registry.h"
#include "support/WaitUntil.h"

using DS = ui::DialogService;
using R = ReportDescriptor;

namespace {

// The single text-box condition binds the typed text as a contains match into the LIKE clause,
// with backslash as the escape, and fills its drop-down from the depot names. Typing "2号"
// therefore keeps only the row named "2号仓".
constexpr R::Condition kStoreConditions[] = {
    {.label = u"名称:",
     .control = R::Control::TextBox,
     .name = u"cbName",
     .clause = {u" and NAME like ? escape '\\'", nullptr, nullptr, R::Bind::Contains},
     .listSql = u"select name from bas_depot order by code"}};
// STOREID is fetched but its false flag keeps it out of the grid, so the grid shows two columns.
// The third field's second string is the title shown for NAME.
constexpr R::Field kStoreFields[] = {{u"STOREID", nullptr, R::Number::None, false}, {u"代号"}, {u"名称", u"仓库名称"}};

// Conditions go between head and tail, so the find statement always ends with the order clause.
constexpr R kDepots{.className = u"Tfrm_repTestDepots",
                    .caption = u"仓库测试报表",
                    .reportId = u"9901",
                    .conditions = kStoreConditions,
                    .head = u"select STOREID, CODE as \"代号\", NAME as \"名称\" from BAS_DEPOT where STOREID>0",
                    .tail = u" order by CODE",
                    .fields = kStoreFields};

// The same report under another window class.
constexpr R kOtherDepots{.className = u"Tfrm_repTestOtherDepots",
                         .caption = u"仓库测试报表二",
                         .reportId = u"9901",
                         .head = u"select STOREID, CODE as \"代号\", NAME as \"名称\" from BAS_DEPOT where STOREID>0",
                         .fields = kStoreFields};

// A warehouse chosen by key from a drop-down of names and codes, a note
// under the conditions and a column chooser.
constexpr const char16_t *kDepotTitles[] = {u"仓库名称", u"仓库代码"};
// The lookup is keyed on STOREID. Its list statement fetches id, name and code for the three
// depots SetUp adds (ids above 900). seekColumn 2 points at CODE, the third selected column, so
// typing a code seeks its row.
constexpr R::Condition kKeyedConditions[] = {
    {.label = u"仓库:",
     .control = R::Control::Lookup,
     .name = u"dlDepot",
     .clause = {u" and STOREID=?", nullptr, nullptr, R::Bind::Key},
     .listSql = u"select STOREID, NAME, CODE from BAS_DEPOT where STOREID>900 order by CODE",
     .listTitles = kDepotTitles,
     .seekColumn = 2,
     .listWidth = 400,
     .hint = u"输入仓库代码直接查找仓库"}};
constexpr R kKeyed{.className = u"Tfrm_repTestKeyed",
                   .caption = u"仓库选择测试报表",
                   .reportId = u"9901",
                   .conditions = kKeyedConditions,
                   .note = u"操作提示：选中一条记录点右键可查看。",
                   .head = u"select STOREID, CODE as \"代号\", NAME as \"名称\" from BAS_DEPOT where STOREID>0",
                   .tail = u" order by CODE",
                   .fields = kStoreFields,
                   .columnSettings = true};

// A statement the server refuses.
constexpr R kBroken{.className = u"Tfrm_repTestBroken",
                    .caption = u"错误测试报表",
                    .reportId = u"9901",
                    .head = u"select NOSUCHCOLUMN from BAS_DEPOT"};

// A statement that keeps the server busy long before its one row.
constexpr R kSlow{.className = u"Tfrm_repTestSlow",
                  .caption = u"慢速测试报表",
                  .reportId = u"9901",
                  .head = u"select count(*) from rdb$types a, rdb$types b, rdb$types c, rdb$types d"};

// Every refused opening must show exactly this text.
const QString kNoReportRights = QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！");

class ReportBaseTest : public apptest::ReportFixture
{
protected:
    // Three depots, ids 901 to 903 with codes W1 to W3, give every find at least three rows. The
    // full grant comes last, so each test starts with all five flags set.
    void SetUp() override
    {
        ReportFixture::SetUp();
        for (int i = 1; i <= 3; ++i)
            execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                           {900 + i, QStringLiteral("W%1").arg(i), QStringLiteral("%1号仓").arg(i)});
        grant(QStringLiteral("1,1,1,1,1"));
    }

    void grant(const QString &flags) { grantTestReport(flags); }

    // Builds the window directly with no owner; the test owns it unless it releases it after
    // close.
    std::unique_ptr<Tfrm_BaseQry> open(const R &record = kDepots)
    {
        return std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, record));
    }

    // Runs a find and waits for its end; true when it brought its rows.
    static bool find(Tfrm_BaseQry &w)
    {
        return apptest::RunReportFind(w, 30000);
    }

    // Counts log rows for one window caption and operation, so a test can check that an action
    // logged exactly once or not at all.
    int logged(const QString &window, const QString &operation)
    {
        return queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where WINDOWNAME=? and OPERATION=?"),
                               {window, operation})
            .toInt();
    }
};

} // namespace

TEST_F(ReportBaseTest, RefusedRightsShowTheMessageAndLeaveNoWindowNorTab)
{
    // Registers the record under its class name so OpenMDIChild can build it by that name. The
    // registration is removed at the end so no other test sees it.
    WindowClassRegistry::instance().add(QStringLiteral("Tfrm_repTestDepots"), [](QWidget *owner, int) -> QWidget * {
        return Tfrm_BaseQry::create(owner, kDepots);
    });
    // An absent grant and an all-zero grant are refused the same way.
    for (const QString &flags : {QString(), QStringLiteral("0,0,0,0,0")}) {
        grant(flags);
        // One message is expected for the direct creation, which throws. Another is expected for
        // the opening through the main window, which returns null instead.
        dialogs.expectMessage(DS::Ok, kNoReportRights);
        EXPECT_THROW(open(), AppError);
        dialogs.expectMessage(DS::Ok, kNoReportRights);
        EXPECT_EQ(mainWindow->OpenMDIChild(QStringLiteral("Tfrm_repTestDepots"), mainWindow.get(), 0,
                                           QStringLiteral("仓库测试报表")),
                  nullptr);
        // A refused window must leave neither an MDI sub-window nor a tab.
        EXPECT_TRUE(mainWindow->mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(mainWindow->MIDTab()->count(), 0);
    }
    WindowClassRegistry::instance().remove(QStringLiteral("Tfrm_repTestDepots"));
    // Nothing was written for the refused operator but the entry rows.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from REPORT where RPTTYPE=9901")).toInt(), 0);
}

TEST_F(ReportBaseTest, OnlyFindHidesPrintTemplatesExportsAndColumns)
{
    // With only the first of the five flags set, find stays, every output and column action is
    // both hidden and disabled, and the designer button is hidden.
    grant(QStringLiteral("1,0,0,0,0"));
    auto w = open();
    EXPECT_TRUE(w->act_find->isVisible() && w->act_find->isEnabled());
    for (QAction *a : {w->act_print, w->act_priew, w->actexportExcel, w->actExportWord, w->actexporthtm,
                       w->actexportTxt, w->act_Set})
        EXPECT_FALSE(a->isVisible() || a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(w->btnRptDesign->isHidden());
    // "列设置" has no command in report windows: present but never enabled.
    grant(QStringLiteral("1,1,1,1,1"));
    auto all = open();
    EXPECT_TRUE(all->act_Set->isVisible());
    EXPECT_FALSE(all->act_Set->isEnabled());
    EXPECT_FALSE(all->btnRptDesign->isHidden());
}

TEST_F(ReportBaseTest, EntryLogsTheDesignedCaptionAndAFindLogsUnderTheCaption)
{
    auto w = open();
    // The object name is the class name without its leading T.
    EXPECT_EQ(w->objectName(), QStringLiteral("frm_repTestDepots"));
    EXPECT_EQ(w->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(w->font().pixelSize(), 12);
    // Entering logs one row under the record's caption; the operation is the entry word followed
    // by that caption.
    EXPECT_EQ(logged(QStringLiteral("仓库测试报表"), QStringLiteral("进入仓库测试报表")), 1);
    // Opening runs no find.
    EXPECT_FALSE(w->qryComm->isActive());
    // Condition controls are looked up by the name given in the record.
    auto *names = qobject_cast<QComboBox *>(w->condition(QStringLiteral("cbName")));
    ASSERT_NE(names, nullptr);
    EXPECT_GE(names->count(), 3);
    EXPECT_TRUE(names->currentText().isEmpty()); // filled, nothing chosen

    w->setWindowTitle(QStringLiteral("仓库报表")); // the opener's caption
    // The find logs under the current window title, not the record caption, and restores the arrow
    // cursor when it ends.
    ASSERT_TRUE(find(*w));
    EXPECT_GE(w->qryComm->recordCount(), 3);
    EXPECT_EQ(w->qryComm->recNo(), 0);
    EXPECT_EQ(logged(QStringLiteral("仓库报表"), QStringLiteral("查找")), 1);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    // The grid shows the visible fields with their titles.
    ASSERT_EQ(w->DBGridEh1->columnCount(), 2);
    EXPECT_EQ(w->DBGridEh1->column(1).shownTitle(), QStringLiteral("仓库名称"));

    // The contains condition binds the edit text, so no item need be chosen.
    names->setEditText(QStringLiteral("2号"));
    ASSERT_TRUE(find(*w));
    ASSERT_EQ(w->qryComm->recordCount(), 1);
    EXPECT_EQ(w->qryComm->value(u"代号").toString(), QStringLiteral("W2"));

    // Closing writes no "退出" row.
    w->close();
    // The closed window deletes itself later. The pointer is released so it is not deleted twice,
    // and flushing DeferredDelete runs that deletion before the log is queried.
    w.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION starting with '退出'")).toInt(), 0);
}

TEST_F(ReportBaseTest, NavigationMovesTheResultAndTheGridFollows)
{
    auto w = open();
    ASSERT_TRUE(find(*w));
    const int last = w->qryComm->recordCount() - 1;
    w->act_prior->trigger(); // at the first row: stays
    EXPECT_EQ(w->qryComm->recNo(), 0);
    w->act_next->trigger();
    EXPECT_EQ(w->qryComm->recNo(), 1);
    // The grid's current row follows the data set's record number.
    EXPECT_EQ(w->DBGridEh1->currentIndex().row(), 1);
    w->act_last->trigger();
    EXPECT_EQ(w->qryComm->recNo(), last);
    // Next at the last row stays there, as prior does at the first.
    w->act_next->trigger();
    EXPECT_EQ(w->qryComm->recNo(), last);
    w->act_first->trigger();
    EXPECT_EQ(w->DBGridEh1->currentIndex().row(), 0);
}

TEST_F(ReportBaseTest, ARefusedStatementShowsTheErrorLogsNothingAndLeavesTheWindowUsable)
{
    auto w = open(kBroken);
    // Exactly one Ok message is expected. Its text comes from the server's refusal and is checked
    // below to name the bad column.
    dialogs.expectMessage(DS::Ok);
    EXPECT_FALSE(find(*w));
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts().first().contains(QStringLiteral("NOSUCHCOLUMN"))) << dialogs.messageTexts().first().toStdString();
    // After the failure the result is closed and the grid is empty, but find and print are enabled
    // again so the operator can retry.
    EXPECT_FALSE(w->qryComm->isActive());
    EXPECT_EQ(w->DBGridEh1->model()->rowCount(), 0);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(logged(QStringLiteral("错误测试报表"), QStringLiteral("查找")), 0);
    EXPECT_TRUE(w->act_find->isEnabled());
    EXPECT_TRUE(w->act_print->isEnabled());
}

// A long query leaves the window working, and the operator can stop it: no
// message, no log row, an empty grid.
TEST_F(ReportBaseTest, ALongQueryCanBeCancelledWhileTheWindowWorks)
{
    auto w = open(kSlow);
    bool ended = false, ok = true;
    // Records that the asynchronous find ended and whether it brought rows.
    QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&](bool succeeded) {
        ended = true;
        ok = succeeded;
    });
    w->act_find->trigger();
    // isFinding is already true when trigger returns, so the find runs beside the event loop
    // rather than blocking it.
    EXPECT_TRUE(w->isFinding());
    EXPECT_FALSE(w->act_print->isEnabled()); // the rows must not change under a print
    int ticks = 0;
    // A 10 ms timer shows the event loop keeps turning during the find: ten ticks must arrive
    // while findEnded has not fired.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    testsupport::waitUntil([&] { return ticks >= 10; });
    EXPECT_GE(ticks, 10);
    EXPECT_FALSE(ended);
    // Cancelling ends the find with false. Unlike a refused statement, it shows no message and
    // logs nothing.
    w->cancelFind();
    EXPECT_TRUE(testsupport::waitUntil([&] { return ended; }));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(w->qryComm->isActive());
    EXPECT_EQ(logged(QStringLiteral("慢速测试报表"), QStringLiteral("查找")), 0);
    EXPECT_TRUE(w->act_print->isEnabled());
    // Closing while a find runs stops it too.
    w->act_find->trigger();
    EXPECT_TRUE(w->isFinding());
    // Resetting the pointer destroys the window while its second find still runs.
    w.reset();
}

// The result is read whole on a connection of its own: a commit of the
// program's shared write transaction during the find cuts nothing.
TEST_F(ReportBaseTest, ACommitOfTheSharedWriteTransactionDoesNotCutTheResult)
{
    // The block adds ids 904 to 1300 with codes W004 to W400, 397 rows. With SetUp's three, the
    // find must return 400.
    execAccountSet(QStringLiteral("execute block as declare i int = 4; begin while (i <= 400) do begin "
                                  "insert into BAS_DEPOT (STOREID, CODE, NAME) values (900 + :i, 'W' || lpad(:i, 3, '0'), "
                                  "'仓' || :i); i = i + 1; end end"));
    auto w = open();
    bool ended = false;
    QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&](bool) { ended = true; });
    w->act_find->trigger();
    // The shared write transaction is started, used and committed right after the find starts. The
    // count of 400 below shows the result was not cut short.
    db::Transaction &tr = dataModule->trWrite();
    tr.start();
    tr.execute(QStringLiteral("update BAS_DEPOT set REMARK='x' where STOREID=901"));
    tr.commit();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ended; }, 30000));
    EXPECT_EQ(w->qryComm->recordCount(), 400);
}

// Each report keeps its own column layout, under its record's class name,
// though one window class runs them all.
TEST_F(ReportBaseTest, EachReportKeepsItsOwnColumnWidths)
{
    // Two records that share report id 9901 get different widths for the name column.
    const std::pair<const R *, int> widths[] = {{&kDepots, 140}, {&kOtherDepots, 260}};
    for (const auto &[record, width] : widths) {
        auto w = open(*record);
        grid::GridColumn name = w->DBGridEh1->column(1);
        name.width = width;
        w->DBGridEh1->setColumn(1, name);
        // Closing stores the layout before the window is destroyed at the end of the loop body.
        w->close();
    }
    for (const auto &[record, width] : widths) {
        auto w = open(*record);
        // The layout key is the record's class name followed by the panel and grid names, so the
        // two records never share a layout.
        EXPECT_EQ(w->DBGridEh1->layoutName(), QString::fromUtf16(record->className) + QStringLiteral("Panel2.DBGridEh1"));
        EXPECT_EQ(w->DBGridEh1->column(1).width, width) << w->DBGridEh1->layoutName().toStdString();
    }
}

// Finds started one after another, each as the previous one ends, all end
// with their rows: the end of one never leaves a cancel for the next.
TEST_F(ReportBaseTest, FindsStartedBackToBackAllBringTheirRows)
{
    auto w = open();
    // 150 finds, each started from the end signal of the one before.
    constexpr int kFinds = 150;
    int ended = 0, succeeded = 0;
    QSet<int> rows;
    QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&](bool ok) {
        ++ended;
        succeeded += ok;
        // Row counts go into a set: one distinct value at the end means every find returned the
        // same rows.
        rows << (ok ? w->qryComm->recordCount() : 0);
        if (ended < kFinds)
            w->act_find->trigger();
    });
    w->act_find->trigger();
    // 120000 is the wait limit for the whole chain.
    ASSERT_TRUE(testsupport::waitUntil([&] { return ended == kFinds; }, 120000));
    EXPECT_EQ(succeeded, kFinds);
    EXPECT_EQ(rows.size(), 1);
    EXPECT_GE(*rows.begin(), 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A keyed look-up with titles drops down names and codes and finds its row
// by a typed code; the record's note stands under the conditions; a record
// that asks for it has a working "列设置".
TEST_F(ReportBaseTest, ALookupOfNamesAndCodesANoteAndTheColumnChooser)
{
    auto w = open(kKeyed);
    auto *depots = qobject_cast<ui::TableComboBox *>(w->condition(QStringLiteral("dlDepot")));
    ASSERT_NE(depots, nullptr);
    EXPECT_EQ(depots->titles(), (QStringList{QStringLiteral("仓库名称"), QStringLiteral("仓库代码")}));
    EXPECT_EQ(depots->toolTip(), QStringLiteral("输入仓库代码直接查找仓库"));
    EXPECT_EQ(depots->count(), 4); // none, then the three
    // The key presses carry text only. The lowercase "w3" still seeks code W3, so the seek ignores
    // case.
    for (const QChar c : QStringLiteral("w3")) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(depots, &typed);
    }
    EXPECT_EQ(depots->currentText(), QStringLiteral("3号仓"));
    ASSERT_TRUE(find(*w));
    ASSERT_EQ(w->qryComm->recordCount(), 1);
    EXPECT_EQ(w->qryComm->value(u"代号").toString(), QStringLiteral("W3"));

    auto *note = w->GroupBox1->findChild<QLabel *>(QStringLiteral("lbNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("操作提示：选中一条记录点右键可查看。"));
    // The note's cell in the grid layout is compared with the lookup's cell: the note sits on a
    // later row, in column 0.
    auto *layout = qobject_cast<QGridLayout *>(w->GroupBox1->layout());
    int noteRow = -1, noteColumn = -1, boxRow = -1, unused = 0;
    layout->getItemPosition(layout->indexOf(note), &noteRow, &noteColumn, &unused, &unused);
    layout->getItemPosition(layout->indexOf(depots), &boxRow, &unused, &unused, &unused);
    EXPECT_GT(noteRow, boxRow);
    EXPECT_EQ(noteColumn, 0);
    // A record without a note gets no note label.
    EXPECT_EQ(open()->GroupBox1->findChild<QLabel *>(QStringLiteral("lbNote")), nullptr);

    EXPECT_TRUE(w->act_Set->isVisible() && w->act_Set->isEnabled());
    // The chooser's caption is the current title followed by the column-settings words, so the
    // title is set first to find the chooser by caption.
    w->setWindowTitle(QStringLiteral("仓库选择"));
    w->act_Set->trigger();
    auto *chooser = qobject_cast<TFrmSetColumn *>(mainWindow->ActivateChildByCaption(QStringLiteral("仓库选择列设置")));
    ASSERT_NE(chooser, nullptr);
    // The chooser lists one checkable entry per grid column.
    EXPECT_EQ(chooser->checkList()->count(), w->DBGridEh1->columnCount());
    chooser->close();
}
