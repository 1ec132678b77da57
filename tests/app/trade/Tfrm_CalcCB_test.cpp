/*
 * Drives the cost-settlement window Tfrm_CalcCB against a test database whose settlement procedure
 * CACLCB is swapped for one that logs each call. Each test picks a year, month and depot through
 * choose, clicks BitBtn1 and waits on isRunning through waitForEnd. It then reads CB_CALLS, the
 * labels and the options stored under 3002 and 3003. Gate keeps the CB_GATE row locked from
 * another connection, so a run stays blocked inside the procedure until the test releases it.
 * OnClose lets that release happen from inside the window's close event.
 */
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "StockFixture.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/trade/Tfrm_CalcCB.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "support/WaitUntil.h"

using Button = ui::DialogService::Button;

namespace {

// The settlement procedure replaced by one that records its arguments and
// the connection it ran on in CB_CALLS, after taking the row of CB_GATE,
// which a test can hold to keep a run going.
class CalcCBTest : public stocktest::StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // CONN records current_connection inside the procedure; the first test compares it with
        // the data module's own connection to show that the run used another one.
        execAccountSet(QStringLiteral("create table CB_CALLS (ABEGIN date, AEND date, ASTOREID integer, CONN integer)"));
        execAccountSet(QStringLiteral("create table CB_GATE (N integer)"));
        execAccountSet(QStringLiteral("insert into CB_GATE values (0)"));
        execAccountSet(QStringLiteral("create exception E_CB_TEST 'the ledger is broken'"));
        // The update of CB_GATE comes first, so a run blocks on it whenever a Gate holds the row,
        // and nothing reaches CB_CALLS until the gate is released.
        replaceProcedure(QStringLiteral("update CB_GATE set N = N + 1; "
                                        "insert into CB_CALLS values (:ABEGIN, :AEND, :ASTOREID, current_connection);"));
        // Known starting values for the stored year and month let a test tell whether a run
        // overwrote them; only a successful run does.
        execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE='2000' where PARAMID=3002"));
        execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE='7' where PARAMID=3003"));
        window = std::make_unique<Tfrm_CalcCB>(nullptr, 0);
        // Without this, window->close() in the last test would delete the window that the
        // unique_ptr also owns.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    void TearDown() override
    {
        window.reset();
        StockFixture::TearDown();
    }

    void replaceProcedure(const QString &body)
    {
        // create or alter keeps the name and the three parameters the window calls with, while the
        // body varies per test.
        execAccountSet(QStringLiteral("create or alter procedure CACLCB (ABEGIN DATE, AEND DATE, ASTOREID INTEGER) as begin ")
                       + body + QStringLiteral(" end"));
    }
    void choose(const QString &year, int month, int depot)
    {
        // The month combo is zero-based, so index 1 is February and index 11 December; index -1
        // leaves no month chosen, and -1 does the same for the depot.
        window->cbND->setEditText(year);
        window->cbQB->setCurrentIndex(month);
        window->dcbDepot->setCurrentIndex(depot);
    }
    // Polls until the window reports no run in progress and gives up at the limit of 60000; false
    // means the run never ended.
    bool waitForEnd() { return testsupport::waitUntil([this] { return !window->isRunning(); }, 60000); }
    QString option(int paramId)
    {
        return queryAccountSet(QStringLiteral("select DATAVALUE from BASESYSTEMINFO where PARAMID=?"), {paramId}).toString();
    }

    std::unique_ptr<Tfrm_CalcCB> window;
};

// Holds the row of CB_GATE on a connection of its own until released.
class Gate
{
public:
    explicit Gate(const QString &file)
    {
        // The future is taken before the thread starts, so the constructor can block until the row
        // is locked or the thread has failed.
        std::future<void> held = m_held.get_future();
        m_thread = std::thread([this, file] {
            bool holding = false;
            try {
                db::Attachment att;
                att.open(db::ConnectionString::parse(file));
                {
                    db::Transaction tr(att);
                    // This update locks the CB_GATE row in an open transaction, so CACLCB's own
                    // update of that row waits until the rollback below.
                    db::Statement(tr, QStringLiteral("update CB_GATE set N = N + 100")).execute();
                    holding = true;
                    m_held.set_value();
                    m_release.get_future().wait();
                    // Rolling back leaves N as it was, so the gate changes no data.
                    tr.rollback();
                }
                att.close();
            } catch (...) {
                // Only a failure before the lock is handed to the constructor; after set_value the
                // promise is already satisfied, so a later error is not reported.
                if (!holding)
                    m_held.set_exception(std::current_exception());
            }
        });
        try {
            held.get();
        } catch (...) {
            // The thread is joined before rethrowing, because destroying a joinable std::thread
            // calls std::terminate.
            m_thread.join();
            throw;
        }
    }
    void release()
    {
        // The exchange makes release idempotent: a second set_value on the promise would throw,
        // and the destructor calls release again after a test already has.
        if (!m_released.exchange(true))
            m_release.set_value();
    }
    ~Gate()
    {
        // Releasing before joining keeps the thread from waiting forever on m_release, which would
        // hang the join.
        release();
        m_thread.join();
    }

private:
    std::thread m_thread;
    std::promise<void> m_held;
    std::promise<void> m_release;
    std::atomic<bool> m_released{false};
};

// Runs an action on the main thread when the watched widget gets its close
// event, before the widget's own handler.
class OnClose : public QObject
{
public:
    OnClose(QWidget *widget, std::function<void()> action) : m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false lets the close event go on to the widget, so the window's own close
        // handling still runs after the action.
        if (event->type() == QEvent::Close)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

TEST_F(CalcCBTest, ARunSettlesTheMonthOnItsOwnConnectionAndThenStoresIt)
{
    // Two depots are listed; index 0 is passed as ASTOREID 1 and index 1 as 2.
    ASSERT_EQ(window->dcbDepot->count(), 2);
    choose(QStringLiteral("2024"), 1, 0);
    window->BitBtn1->click();
    ASSERT_TRUE(waitForEnd());
    // Month index 1 of 2024 gives 1 February to 29 February; the leap-year end shows that the last
    // day is computed.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ABEGIN from CB_CALLS")).toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AEND from CB_CALLS")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ASTOREID from CB_CALLS")).toInt(), 1);
    const int own = appContext().dataModule()->SelectValue(QStringLiteral("select current_connection from rdb$database")).toInt();
    // The procedure's connection differs from the data module's, so the run did not go through the
    // window's main connection.
    EXPECT_NE(queryAccountSet(QStringLiteral("select CONN from CB_CALLS")).toInt(), own);
    EXPECT_EQ(window->lblState->text(), QStringLiteral("成本结算完成"));
    EXPECT_TRUE(window->lblState->isVisibleTo(window.get()));
    // On success the year is stored as typed and the month one-based, so index 1 is stored as 2.
    EXPECT_EQ(option(3002), QStringLiteral("2024"));
    EXPECT_EQ(option(3003), QStringLiteral("2"));

    execAccountSet(QStringLiteral("delete from CB_CALLS"));
    // Index 11 of 2023 is December, which exercises the last month of a year; the depot at index 1
    // is passed as 2.
    choose(QStringLiteral("2023"), 11, 1);
    window->BitBtn1->click();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ABEGIN from CB_CALLS")).toDate(), QDate(2023, 12, 1));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AEND from CB_CALLS")).toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ASTOREID from CB_CALLS")).toInt(), 2);
    EXPECT_EQ(option(3003), QStringLiteral("12"));
}

TEST_F(CalcCBTest, MissingChoicesAndYearsThatAreNoYearsAreToldAndNothingRuns)
{
    const struct
    {
        const char *year;
        int month, depot;
        const char *message;
    } cases[] = {
        {"2024", -1, 0, "月份不能为空！"},
        {"", 0, 0, "年度不能为空！"},
        {"2024", 0, -1, "仓库不能为空，请选择！"},
        {"abcd", 0, 0, "年度“abcd”无效，请输入1至9999之间的年份！"},
        {"0", 0, 0, "年度“0”无效，请输入1至9999之间的年份！"},
        {"10000", 11, 0, "年度“10000”无效，请输入1至9999之间的年份！"},
    };
    // Each case leaves one choice missing or gives a year outside 1 to 9999. The single expected
    // message is answered with Ok, verifyAllConsumed fails if it never came, and isRunning must
    // stay false.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        choose(QString::fromUtf8(c.year), c.month, c.depot);
        dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.message));
        window->BitBtn1->click();
        dialogs.verifyAllConsumed();
        EXPECT_FALSE(window->isRunning());
    }
    // No case reached the procedure, so CB_CALLS stays empty.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from CB_CALLS")).toInt(), 0);
}

TEST_F(CalcCBTest, ARunNamesTheWarehousesItSettled)
{
    // The procedure names the warehouse asked for and those its transfers link.
    execAccountSet(QStringLiteral("create or alter procedure CACLCB (ABEGIN DATE, AEND DATE, ASTOREID INTEGER) "
                                  "returns (STORES varchar(100)) as begin STORES = 'S、S2'; end"));
    // Index 4 is May, and the second click below reuses these choices.
    choose(QStringLiteral("2024"), 4, 0);
    window->BitBtn1->click();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(window->lblState->text(), QStringLiteral("成本结算完成"));
    // The procedure's STORES output is shown after a fixed prefix.
    EXPECT_EQ(window->lblStores->text(), QStringLiteral("本次结算的仓库：S、S2"));
    EXPECT_TRUE(window->lblStores->isVisibleTo(window.get()));

    // A run that names none shows none.
    replaceProcedure(QStringLiteral("update CB_GATE set N = N + 1;"));
    // The replaced body has no STORES output, so the label is hidden instead of showing an empty
    // list.
    window->BitBtn1->click();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(window->lblState->text(), QStringLiteral("成本结算完成"));
    EXPECT_FALSE(window->lblStores->isVisibleTo(window.get()));
}

TEST_F(CalcCBTest, AFailedRunShowsTheDatabasesMessageAndLeavesTheOptions)
{
    // Raising the exception makes the run fail with the exception's text, which the one dialog
    // must contain.
    replaceProcedure(QStringLiteral("exception E_CB_TEST;"));
    choose(QStringLiteral("2024"), 1, 0);
    // No text is fixed for this message; the text is read back from messageTexts after the run.
    dialogs.expectMessage(Button::Ok);
    window->BitBtn1->click();
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts().first().contains(QStringLiteral("the ledger is broken")))
        << dialogs.messageTexts().first().toStdString();
    // The check passes unless the completion text is both set and visible.
    EXPECT_FALSE(window->lblState->isVisibleTo(window.get()) && window->lblState->text() == QStringLiteral("成本结算完成"));
    // The options keep the SetUp values 2000 and 7, because a failed run stores neither year nor
    // month.
    EXPECT_EQ(option(3002), QStringLiteral("2000"));
    EXPECT_EQ(option(3003), QStringLiteral("7"));
    EXPECT_TRUE(window->BitBtn1->isEnabled());
}

TEST_F(CalcCBTest, OneRunAtATimeAndClosingWaitsForIt)
{
    {
        // The gate is taken before the click, so the procedure blocks on CB_GATE and the run is
        // still in progress when the click returns.
        Gate gate(accountSetFile());
        choose(QStringLiteral("2024"), 0, 0);
        window->BitBtn1->click();
        ASSERT_TRUE(window->isRunning());
        EXPECT_FALSE(window->BitBtn1->isEnabled());
        // The in-progress text is set while the run is blocked; polling avoids depending on when
        // the label updates.
        EXPECT_TRUE(testsupport::waitUntil(
            [this] { return window->lblState->text() == QStringLiteral("系统正在结算成本,请稍候……"); }));
        gate.release();
        ASSERT_TRUE(waitForEnd());
        EXPECT_TRUE(window->BitBtn1->isEnabled());
    }
    execAccountSet(QStringLiteral("delete from CB_CALLS"));
    // A second gate serves the second run, which reuses the first run's choices.
    Gate gate(accountSetFile());
    window->BitBtn1->click();
    ASSERT_TRUE(window->isRunning());
    // The run can end only once the close has begun: a close that does not
    // wait for it returns before the procedure has stored its row.
    OnClose releaseOnClose(window.get(), [&gate] { gate.release(); });
    window->close();
    // After close returns, no run remains and the procedure's row is stored, which holds only if
    // close waited for the run.
    EXPECT_FALSE(window->isRunning());
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from CB_CALLS")).toInt(), 1) << "the run ended before the close";
}

} // namespace
