/*
 * Tests the month-end close and reopen window against one account set whose posting and start
 * period are both May 2024. The fixture writes those four values and then logs in. run() builds a
 * fresh window in the given mode ("T" closes, "F" reopens) and calls confirm(). postingPeriod()
 * joins the in-memory login period and the stored posyear and posmonth options as
 * "year-month|year-month", so one comparison shows both moved together. The tests cover the
 * unapproved-bill check, stepping forward and back, the start-period floor, and the two main-menu
 * entries.
 */
#include <QAction>
#include <QLineEdit>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/zdadmin/Tfrm_FinishZ.h"
#include "app/support/AppFixture.h"

using Button = ui::DialogService::Button;

class Tfrm_FinishZTest : public apptest::AppFixture
{
protected:
    // The account set started in May 2024 and posts in that month.
    void SetUp() override
    {
        AppFixture::SetUp();
        // Written before startAndLogIn() so the session starts in this period; the fixture fails
        // at once if the login does not succeed.
        for (const auto &[name, value] : {std::pair{"PosYear", "2024"}, std::pair{"PosMonth", "5"},
                                          std::pair{"StartYear", "2024"}, std::pair{"StartMonth", "5"}})
            execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where NAME=?"),
                           {QString::fromLatin1(value), QString::fromLatin1(name)});
        ASSERT_TRUE(startAndLogIn());
    }

    bool run(const char *mode)
    {
        // A new window per call, so each run reads its mode and the current period when it is
        // constructed.
        Tfrm_FinishZ window(nullptr, QString::fromLatin1(mode));
        return window.confirm();
    }

    QString postingPeriod()
    {
        const TLogInfo &info = appContext().logInfo();
        // For example, after one close from May this gives "2024-6|2024-6"; a mismatch between the
        // session and the stored options would show as two different halves.
        return QStringLiteral("%1-%2|%3-%4")
            .arg(info.PosYear)
            .arg(info.PosMonth)
            .arg(dataModule->ReadOption(QStringLiteral("posyear")), dataModule->ReadOption(QStringLiteral("posmonth")));
    }
};

TEST_F(Tfrm_FinishZTest, AnUnapprovedBillInThePeriodStopsTheCloseAndOneOutsideItDoesNot)
{
    Tfrm_FinishZ window(nullptr, QStringLiteral("T"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("月末结账"));
    EXPECT_EQ(window.edtYear()->text(), QStringLiteral("2024"));
    EXPECT_EQ(window.edtMonth()->text(), QStringLiteral("5"));
    EXPECT_FALSE(window.edtYear()->isEnabled());

    // A state-0 sales bill dated 31 May falls inside the period, while the state-1 purchase order
    // in May does not block, so only state 0 counts as unapproved here.
    dataModule->RunSQL(QStringLiteral("insert into SAL_RPICE(BILLID, BILLCODE, BILLDATE, BILLSTATE) values(1, 'P1', ?, 0)"),
                       {QDate(2024, 5, 31)});
    dataModule->RunSQL(QStringLiteral("insert into PUR_ORDER(BILLID, BILLCODE, BILLDATE, BILLSTATE) values(1, 'P2', ?, 1)"),
                       {QDate(2024, 5, 10)});
    dialogs.expectMessage(Button::Ok, QStringLiteral("本期还有业务单据没有核准，请核准！"));
    // The refused close must leave both the session and the stored period at May.
    EXPECT_FALSE(run("T"));
    EXPECT_EQ(postingPeriod(), QStringLiteral("2024-5|2024-5"));

    // Moving the bill to 1 June takes it outside May, so the next close passes and the period
    // becomes June.
    dataModule->RunSQL(QStringLiteral("update SAL_RPICE set BILLDATE=? where BILLID=1"), {QDate(2024, 6, 1)});
    dialogs.expectMessage(Button::Ok, QStringLiteral("结账成功！"));
    EXPECT_TRUE(run("T"));
    EXPECT_EQ(postingPeriod(), QStringLiteral("2024-6|2024-6"));
    // Each successful close writes exactly one log row, tagged with the operation and the window
    // title.
    EXPECT_EQ(dataModule
                  ->SelectValue(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=? and WINDOWNAME=?"),
                                {QStringLiteral("进销存结账"), QStringLiteral("月末结账")})
                  .toInt(),
              1);
}

TEST_F(Tfrm_FinishZTest, ReopeningGoesBackOnePeriodAtATimeButNeverBeforeTheStart)
{
    // The five messages are queued in the order of the five runs below.
    dialogs.expectMessage(Button::Ok, QStringLiteral("结账成功！"))
        .expectMessage(Button::Ok, QStringLiteral("结账成功！"))
        .expectMessage(Button::Ok, QStringLiteral("反结账成功！"))
        .expectMessage(Button::Ok, QStringLiteral("反结账成功！"))
        .expectMessage(Button::Ok, QStringLiteral("不能反结账到系统启用年月之前！"));
    EXPECT_TRUE(run("T"));
    EXPECT_TRUE(run("T"));
    EXPECT_EQ(postingPeriod(), QStringLiteral("2024-7|2024-7"));
    EXPECT_TRUE(run("F"));
    EXPECT_TRUE(run("F"));
    EXPECT_EQ(postingPeriod(), QStringLiteral("2024-5|2024-5"));
    // A third reopen would reach April, before the May start, so it is refused, the period stays
    // at May and only the two earlier reopens are logged.
    EXPECT_FALSE(run("F"));
    EXPECT_EQ(postingPeriod(), QStringLiteral("2024-5|2024-5"));
    EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"),
                                      {QStringLiteral("进销存反结账")})
                  .toInt(),
              2);
}

TEST_F(Tfrm_FinishZTest, TheMainMenuOpensTheWindowInItsMode)
{
    QStringList captions;
    const auto record = [&](QDialog *d) {
        captions << d->windowTitle();
        d->reject();
    };
    // One handler per triggered action; each records the dialog's title and rejects it, so the
    // titles show which mode each menu entry opened.
    driver->on(QStringLiteral("frm_FinishZ"), record).on(QStringLiteral("frm_FinishZ"), record);
    mainWindow->mainMenu()->action(QStringLiteral("月末结账"))->trigger();
    mainWindow->mainMenu()->action(QStringLiteral("月末反结账"))->trigger();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("月末结账"), QStringLiteral("月末反结账")}));
}
