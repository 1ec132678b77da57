// The windows that tell how many rows their list has, over 2,000 rows (more
// than a data set reads at once): the count tells every row of the query,
// and stays right after scrolling to the end, filtering, deleting and
// refreshing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QTreeWidget>

#include "app/core/admin/AdminFixture.h"
#include "app/core/admin/Tfrm_sysLog.h"
#include "app/core/grid/RowCountLabel.h"
#include "app/masterdata/Tfrm_WareInfo.h"
#include "app/messaging/Tfrm_smsMain.h"
#include "platform/grid/DataGrid.h"
#include "support/WaitUntil.h"

namespace {

// 2,000 rows of each list, half of them holding the text "乙" in the
// column the case filters on.
constexpr const char *kSendLog =
    "execute block as declare i int = 1; begin while (i <= 2000) do begin "
    "insert into SMS_SENDLOG (OPID, SENDTIME, MSG, RECNO, SENDNO, STATUS, MSGID, STATUSID) values "
    "(1, dateadd(:i second to timestamp '2024-05-01 08:00:00'), '短信' || :i, '138' || lpad(:i, 8, '0'), '', "
    "iif(mod(:i, 2) = 0, '甲', '乙'), :i, 0); i = i + 1; end "
    "insert into SMS_SENDLOG (OPID, STATUS) values (2, '乙'); end";
// Makes 1000 sent messages, each with two detail rows, one "甲" and one "乙". The joined list
// therefore has 2000 rows, and 1000 of them match the filter.
constexpr const char *kSent =
    "execute block as declare i int = 1; begin while (i <= 1000) do begin "
    "insert into SMS_BOX (ID, MESSAGETEXT, CREATETIME, SENDTIME, OPID, KIND, USERCOUNT) values "
    "(5000 + :i, '已发' || :i, current_timestamp, current_timestamp, 1, 1, 2); "
    "insert into SMS_BOXDETAIL (ID, MOVENO, STATUS) values (5000 + :i, 'a' || :i, '甲'); "
    "insert into SMS_BOXDETAIL (ID, MOVENO, STATUS) values (5000 + :i, 'b' || :i, '乙'); i = i + 1; end end";
// GOODSID runs from 1001 to 3000, and odd values of i get "乙". The delete of GOODSID 1007 removes
// the row with i = 7.
constexpr const char *kGoods =
    "execute block as declare i int = 1; begin while (i <= 2000) do begin "
    "insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS) values "
    "(1000 + :i, 'G' || lpad(:i, 5, '0'), '货品' || :i, iif(mod(:i, 2) = 0, '甲', '乙')); i = i + 1; end end";
// OPERATION alternates as in the other lists. Rows the window logs itself are not in this fill,
// which is why the counts come from queries.
constexpr const char *kOperationLog =
    "execute block as declare i int = 1; begin while (i <= 2000) do begin "
    "insert into SYSLOGMARK (OPID, USERCODE, USENAME, OPERATION, WINDOWNAME, EXETIME) values "
    "(1, 'ADMIN', '系统管理员', iif(mod(:i, 2) = 0, '甲', '乙'), '测试', '2024-05-01 08:00'); i = i + 1; end end";

// One row for each window under test. The callbacks let one test body open, read, filter and
// refresh windows of different classes.
struct CountedList
{
    // Used by the instantiation below as the name of each test instance.
    const char *name;
    // The SQL run into the account set before the window opens.
    const char *fill;
    // The rows there are, and those whose filtered column holds "乙".
    const char *countSql;
    // Counts the rows that the filter below should leave. It matches countSql plus the "乙"
    // condition on filterField.
    const char *filteredSql;
    // The field name looked up with findColumn to find the grid column that gets the filter text.
    const char *filterField;
    // Removes one row that the list shows, directly in the database.
    const char *deleteOneSql;
    // The count as the window words it ("%1" the number).
    const char *format;
    // Builds the window and hands over ownership.
    std::function<std::unique_ptr<QWidget>()> open;
    // The DataGrid inside the window, used for scrolling and filtering.
    std::function<grid::DataGrid *(QWidget *)> grid;
    // Reads the count text as shown. Most windows use the RowCountLabel; the operation log uses
    // its grid's footer 0.
    std::function<QString(QWidget *)> shown;
    // Makes the window query again after the delete.
    std::function<void(QWidget *)> refresh;
};

// Opens the SMS centre on the given box, so the send log and the sent box share one window class.
std::unique_ptr<QWidget> smsCentre(Tfrm_smsMain::Box box)
{
    auto centre = std::make_unique<Tfrm_smsMain>(nullptr, 0);
    centre->openBox(box);
    return centre;
}

// Reads the text of the window's RowCountLabel child.
QString labelText(QWidget *w) { return w->findChild<RowCountLabel *>()->text(); }

// In the send log, the single row with OPID 2 lies outside both counts, so it must not appear. In
// the sent box, the delete removes only the "乙" detail of ID 5007, so the count drops by one.
const CountedList kLists[] = {
    {"SmsSendLog", kSendLog, "select count(*) from SMS_SENDLOG where OPID=1",
     "select count(*) from SMS_SENDLOG where OPID=1 and STATUS containing '乙'", "STATUS",
     "delete from SMS_SENDLOG where MSGID=7", "共%1条", [] { return smsCentre(Tfrm_smsMain::SendLog); },
     [](QWidget *w) { return static_cast<Tfrm_smsMain *>(w)->grid(Tfrm_smsMain::LogPage); }, labelText,
     [](QWidget *w) { static_cast<Tfrm_smsMain *>(w)->refresh(Tfrm_smsMain::LogPage); }},
    {"SmsSentBox", kSent, "select count(*) from SMS_BOX a join SMS_BOXDETAIL b on a.ID=b.ID where a.KIND=1 and a.OPID=1",
     "select count(*) from SMS_BOX a join SMS_BOXDETAIL b on a.ID=b.ID where a.KIND=1 and a.OPID=1 and b.STATUS "
     "containing '乙'",
     "STATUS", "delete from SMS_BOXDETAIL where ID=5007 and STATUS='乙'", "共%1条",
     [] { return smsCentre(Tfrm_smsMain::Sent); },
     [](QWidget *w) { return static_cast<Tfrm_smsMain *>(w)->grid(Tfrm_smsMain::SentPage); }, labelText,
     [](QWidget *w) { static_cast<Tfrm_smsMain *>(w)->refresh(Tfrm_smsMain::SentPage); }},
    {"GoodsList", kGoods, "select count(*) from BAS_WAREINF where GOODSID>0",
     "select count(*) from BAS_WAREINF where GOODSID>0 and SPECS containing '乙'", "SPECS",
     "delete from BAS_WAREINF where GOODSID=1007", "记录数:%1",
     [] {
         // The goods window lists nothing until a type is chosen. Selecting top-level item 0 and
         // then calling typeClicked loads its list.
         auto list = std::make_unique<Tfrm_WareInfo>(nullptr, 0);
         list->tvWareType->setCurrentItem(list->tvWareType->topLevelItem(0)); // "所有类型"
         list->typeClicked();
         // Converts to a std::unique_ptr<QWidget> so that all four open callbacks return the same
         // type.
         return std::unique_ptr<QWidget>(std::move(list));
     },
     [](QWidget *w) { return static_cast<Tfrm_WareInfo *>(w)->DBGridEh1; }, labelText,
     [](QWidget *w) { static_cast<Tfrm_WareInfo *>(w)->act_refExecute(); }},
    {"OperationLog", kOperationLog, "select count(*) from SYSLOGMARK",
     "select count(*) from SYSLOGMARK where OPERATION containing '乙'", "OPERATION",
     "delete from SYSLOGMARK where SYSLOGID=(select max(SYSLOGID) from SYSLOGMARK)", "共%1条日誌",
     [] { return std::unique_ptr<QWidget>(std::make_unique<Tfrm_sysLog>(nullptr, 0)); },
     [](QWidget *w) { return static_cast<Tfrm_sysLog *>(w)->DBGridEh1; },
     [](QWidget *w) { return static_cast<Tfrm_sysLog *>(w)->DBGridEh1->footerText(0); },
     [](QWidget *w) { static_cast<Tfrm_sysLog *>(w)->act_refExecute(); }},
};

// Joins AdminFixture's account set with the list parameter, so one test body runs once for each
// entry of kLists.
class RowCountTest : public admintest::AdminFixture, public ::testing::WithParamInterface<CountedList>
{
protected:
    // Runs the count query and returns its value as an int.
    int count(const char *sql) { return queryAccountSet(QString::fromUtf8(sql)).toInt(); }
    // Waits for the count the window shows to read `rows`.
    void expectShown(const CountedList &c, QWidget *w, int rows, const char *when)
    {
        // The count is put into the window's own wording; for example, 2000 in "共%1条" gives
        // "共2000条".
        const QString expected = QString::fromUtf8(c.format).arg(rows);
        // The test polls until the text matches, because the count may change after the call that
        // caused it. The EXPECT that follows then reports the text actually shown, with `when`
        // naming the step.
        testsupport::waitUntil([&] { return c.shown(w) == expected; });
        EXPECT_EQ(c.shown(w).toStdString(), expected.toStdString()) << when;
    }
};

TEST_P(RowCountTest, TheCountTellsEveryRowOfTheList)
{
    const CountedList &c = GetParam();
    // The rows are filled before the window opens, so its first query already sees them.
    execAccountSet(QString::fromUtf8(c.fill));
    // Opened first: opening may log a row the operation log then lists.
    const std::unique_ptr<QWidget> w = c.open();
    const int rows = count(c.countSql);
    // Each fill adds at least 2000 rows that match countSql, so fewer rows means the fill did not
    // run.
    ASSERT_GE(rows, 2000);
    grid::DataGrid *g = c.grid(w.get());
    expectShown(c, w.get(), rows, "opened");

    // Scrolls to the bottom and makes the last proxy row current. The count must be the same as
    // when the window opened.
    g->scrollToBottom();
    g->setCurrentIndex(g->proxy()->index(g->proxy()->rowCount() - 1, 0));
    expectShown(c, w.get(), rows, "at the last row");

    // One filter text for each grid column, all of them empty except the filterField column, which
    // gets "乙".
    QStringList filter(g->columnCount());
    filter[g->findColumn(QString::fromLatin1(c.filterField))] = QStringLiteral("乙");
    g->proxy()->setFilterTexts(filter);
    expectShown(c, w.get(), count(c.filteredSql), "filtered");
    // An empty list clears every column's filter, so the full count must return.
    g->proxy()->setFilterTexts({});
    expectShown(c, w.get(), rows, "filter cleared");

    // The row is deleted in the database, not through the window, so only the refresh can bring
    // the count down. The expected count is queried again after the delete.
    execAccountSet(QString::fromUtf8(c.deleteOneSql));
    c.refresh(w.get());
    expectShown(c, w.get(), count(c.countSql), "a row deleted and refreshed");
}

// Each instance is named by its list's name, so a failure shows which window failed.
INSTANTIATE_TEST_SUITE_P(Lists, RowCountTest, ::testing::ValuesIn(kLists),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
