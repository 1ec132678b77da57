/*
 * Checks the statement monitor window against db::Trace. Statements are recorded only between the
 * two clicks of the start button, each shown once with its bound values in brackets and with
 * password values masked. Saved text is written in GBK with CR LF line ends. memoAfter flushes
 * pending trace lines before reading the memo, so each check of the memo goes through it.
 */
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "AdminFixture.h"
#include "app/core/datamodule/OperatorLimits.h"
#include "app/core/admin/Tfrm_sqlMonitor.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "platform/db/Trace.h"
#include "platform/win/Gbk.h"

class SqlMonitorTest : public admintest::AdminFixture
{
protected:
    QString memoAfter(Tfrm_sqlMonitor &monitor)
    {
        // Pending trace output reaches the memo only after flushTrace, so reading without it could
        // miss lines.
        monitor.flushTrace();
        return monitor.memo()->toPlainText();
    }
};

TEST_F(SqlMonitorTest, RecordsStatementsOnlyWhileStarted)
{
    Tfrm_sqlMonitor monitor;
    monitor.show();
    EXPECT_EQ(monitor.btnStart()->text(), QStringLiteral("开始"));

    // Runs before the start click, so it must not appear in the memo.
    dataModule->SelectValue(QStringLiteral("select 'before start' from RDB$DATABASE"));
    monitor.btnStart()->click();
    EXPECT_EQ(monitor.btnStart()->text(), QStringLiteral("停止"));
    EXPECT_TRUE(db::Trace::isOn());
    dataModule->SelectValue(QStringLiteral("select 'while started' from BAS_OPTER where OPID=?"), {1});
    monitor.btnStart()->click();
    EXPECT_EQ(monitor.btnStart()->text(), QStringLiteral("开始"));
    EXPECT_FALSE(db::Trace::isOn());
    dataModule->SelectValue(QStringLiteral("select 'after stop' from RDB$DATABASE"));

    const QString memo = memoAfter(monitor);
    // The expected form is the statement text, two spaces, then the bound values in brackets.
    EXPECT_TRUE(memo.contains(QStringLiteral("select 'while started' from BAS_OPTER where OPID=?  [1]"))) << memo.toStdString();
    // Each statement once, as it runs; no event words of the data layer.
    EXPECT_EQ(memo.count(QStringLiteral("while started")), 1) << memo.toStdString();
    for (const char *word : {"Prepare", "Execute", "Fetch", "Commit", "Rollback", "transaction", "Connect"})
        EXPECT_FALSE(memo.contains(QLatin1String(word), Qt::CaseInsensitive)) << word << "\n" << memo.toStdString();
    EXPECT_FALSE(memo.contains(QStringLiteral("before start")));
    EXPECT_FALSE(memo.contains(QStringLiteral("after stop")));

    monitor.btnClear()->click();
    EXPECT_TRUE(monitor.memo()->toPlainText().isEmpty());
}

TEST_F(SqlMonitorTest, NeverShowsAPasswordOrItsHash)
{
    const QString password = QStringLiteral("s3cret-pw");
    Tfrm_sqlMonitor monitor;
    monitor.btnStart()->click();
    dataModule->RunSQL(QStringLiteral("update BAS_OPTER set OPPASSWORD=? where OPID=?"), {password, 1});
    // Both checks run while tracing is on, so whatever they read of the stored hash and the clear
    // price password must stay out of the memo as well.
    const bool accepted = OperatorPassword::checkOperator(*dataModule, 1, password);
    const QString stored = dataModule->SelectValue(QStringLiteral("select oppassword from bas_opter where opid=?"), {1})
                               .toString();
    // The price password, clear text of an older account set upgraded.
    dataModule->RunSQL(QStringLiteral("update BAS_OPTER set DESCRIPT=? where OPID=?"), {password, 1});
    const bool priceAccepted = OperatorPassword::checkPrice(*dataModule, 1, password);
    monitor.btnStart()->click();

    EXPECT_TRUE(priceAccepted);

    EXPECT_TRUE(accepted);
    const QString memo = memoAfter(monitor);
    // Each bound value of the password update shows as ***, one per parameter.
    EXPECT_TRUE(memo.contains(QStringLiteral("update BAS_OPTER set OPPASSWORD=? where OPID=?  [***, ***]")))
        << memo.toStdString();
    EXPECT_FALSE(memo.contains(password));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(memo.contains(stored));
    // No text with the hash format's prefix may appear either.
    EXPECT_FALSE(memo.contains(QStringLiteral("pbkdf2$"))) << memo.toStdString();
}

TEST_F(SqlMonitorTest, SavesTheLinesToTheChosenFileAndStopsTracingWhenClosed)
{
    const QString path = programFile(QStringLiteral("monitor.txt"));
    {
        Tfrm_sqlMonitor monitor;
        monitor.btnStart()->click();
        dataModule->SelectValue(QStringLiteral("select '货品' from RDB$DATABASE"));
        monitor.flushTrace();
        dialogs.expectSaveFile(path);
        monitor.btnSave()->click();
    }
    EXPECT_FALSE(db::Trace::isOn());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is decoded as GBK, and each line ends with CR LF.
    const QString text = win::Gbk::toUnicode(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("select '货品' from RDB$DATABASE\r\n"))) << text.toStdString();
}
