/*
 * Drives the main window's administration menu entries. Three entries ask for the administrator's
 * password first. A wrong or cancelled answer leaves the MDI area empty, and a wrong one is
 * refused with that entry's own message. The maintenance entries open their windows with no dialog
 * at all. Each test logs in through startAndLogIn, queues the expected prompts and messages, then
 * runs entries by caption and checks the MDI window titles.
 */
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <optional>

#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/support/AppFixture.h"

using Button = ui::DialogService::Button;

class AdminPromptTest : public apptest::AppFixture
{
protected:
    // The titles come back in the MDI area's own subwindow-list order, so comparisons are
    // order-sensitive.
    [[nodiscard]] QStringList openTitles() const
    {
        QStringList titles;
        for (QMdiSubWindow *sub : mainWindow->mdiArea()->subWindowList())
            titles << sub->windowTitle();
        return titles;
    }
};

// The administration entries of the main window refuse a wrong password with
// their own texts; the options window opens only after the right one.
TEST_F(AdminPromptTest, EachGuardedEntryRefusesAWrongPasswordWithItsOwnText)
{
    ASSERT_TRUE(startAndLogIn());
    execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD='abc' where OPID=1"));
    // The expected label must match exactly, including its 11 trailing spaces.
    const QString label = QStringLiteral("请输入管理员的密码") + QString(11, QLatin1Char(' '));
    const struct
    {
        const char16_t *entry;
        const char16_t *refusal;
    } cases[] = {
        {u"账套选项", u"管理员密码不对，您不能进行账套选项的设置！请与系统管理员联系。"},
        {u"数据恢复", u"管理员密码不对，您不能进行账套的数据恢复！请与系统管理员联系。"},
        {u"程式清单", u"管理员密码不对，您不能进行程式清单的设置！请与系统管理员联系。"},
    };
    for (const auto &c : cases) {
        const QString entry = QString::fromUtf16(c.entry);
        // The stored password is "abc" and "ABC" is refused, so the comparison is case-sensitive.
        // Each refusal names its own entry.
        dialogs.expectPrompt(QStringLiteral("ABC"), label, entry + QStringLiteral("操作提示"))
            .expectMessage(Button::Ok, QString::fromUtf16(c.refusal));
        mainWindow->runMenuEntry(entry);
        // Cancel, Esc or closing the prompt: nothing opens, nothing is said.
        dialogs.expectPrompt(std::nullopt, label, entry + QStringLiteral("操作提示"));
        mainWindow->runMenuEntry(entry);
    }
    // Across all three entries, neither the wrong nor the cancelled answers opened a window.
    EXPECT_TRUE(openTitles().isEmpty());
    dialogs.verifyAllConsumed();
    // The prompt starts empty.
    EXPECT_TRUE(dialogs.shown().last().initialText.isEmpty());

    // Only the exact stored text opens the window.
    dialogs.expectPrompt(QStringLiteral("abc"), label, QStringLiteral("账套选项操作提示"));
    mainWindow->runMenuEntry(QStringLiteral("账套选项"));
    EXPECT_EQ(openTitles(), QStringList{QStringLiteral("账套选项")});
}

// Without a password (the template's empty one, or none at all) the empty
// prompt opens; a cancelled prompt or any other text does not.
TEST_F(AdminPromptTest, WithoutPasswordOnlyTheEmptyPromptOpens)
{
    ASSERT_TRUE(startAndLogIn());
    const QString caption = QStringLiteral("账套选项操作提示");
    const QString refusal = QStringLiteral("管理员密码不对，您不能进行账套选项的设置！请与系统管理员联系。");
    for (const char *stored : {"''", "null"}) {
        SCOPED_TRACE(stored);
        // Both an empty string and NULL in OPPASSWORD are tried, and each must behave the same.
        execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD=%1 where OPID=1").arg(QLatin1String(stored)));
        dialogs.expectPrompt(std::nullopt, {}, caption);
        mainWindow->runMenuEntry(QStringLiteral("账套选项"));
        dialogs.expectPrompt(QStringLiteral("xyz"), {}, caption).expectMessage(Button::Ok, refusal);
        mainWindow->runMenuEntry(QStringLiteral("账套选项"));
        EXPECT_TRUE(openTitles().isEmpty());
        // An empty answer is different from a cancelled prompt: it matches the missing password
        // and opens the window.
        dialogs.expectPrompt(QString(), {}, caption);
        mainWindow->runMenuEntry(QStringLiteral("账套选项"));
        EXPECT_EQ(openTitles(), QStringList{QStringLiteral("账套选项")});
        dialogs.verifyAllConsumed();
        // The window is closed and events are processed, so the next stored value starts with an
        // empty MDI area.
        mainWindow->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
}

TEST_F(AdminPromptTest, TheMaintenanceEntriesOpenTheirWindows)
{
    ASSERT_TRUE(startAndLogIn());
    const QStringList entries{QStringLiteral("操作员资料"), QStringLiteral("操作组资料"), QStringLiteral("组用户资料"),
                              QStringLiteral("权限设置"),   QStringLiteral("操作日誌"),   QStringLiteral("sql监视器")};
    for (const QString &entry : entries)
        mainWindow->runMenuEntry(entry);
    // Each entry opens one window titled with its caption, in menu order, and none asks anything.
    EXPECT_EQ(openTitles(), entries);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
