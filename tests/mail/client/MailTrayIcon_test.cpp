#include "mail/client/MailTrayIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

TEST(MailTrayIcon, NewMailBlinksUntilTheMailListIsClicked)
{
    QWidget mainForm;
    MailTrayIcon tray(&mainForm);
    EXPECT_EQ(tray.hint(), "Corvane软件");
    tray.MailListClicked(); // not blinking: nothing changes
    EXPECT_EQ(tray.hint(), "Corvane软件");

    tray.setHint("acct\\收件箱 收到 2 封新邮件");
    tray.StartBlinking();
    QList<int> icons;
    for (int i = 0; i < 4; ++i) {
        tray.TimerNewMsgTimer();
        icons << tray.iconIndex();
    }
    EXPECT_EQ(icons, (QList<int>{-1, 0, -1, 0}));
    tray.TimerNewMsgTimer();
    tray.MailListClicked();
    EXPECT_EQ(tray.hint(), MailTrayIcon::QuietHint);
    EXPECT_EQ(tray.iconIndex(), 0);
    EXPECT_TRUE(tray.isBlinking());
    tray.TimerNewMsgTimer();
    EXPECT_FALSE(tray.isBlinking());
    EXPECT_EQ(tray.iconIndex(), 0);
}

// Minimised, the window is hidden when a tray icon can bring it back ("显示",
// maximised as it was), and stays on the desktop when there is none.
TEST(MailTrayIcon, AMinimisedWindowLivesInTheTrayOnlyWhenThereIsOne)
{
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray);
        QWidget mainForm;
        MailTrayIcon icon(&mainForm);
        QSystemTrayIcon *shown = icon.findChild<QSystemTrayIcon *>();
        ASSERT_TRUE(shown);
        shown->setVisible(tray); // the offscreen desktop has no tray of its own
        mainForm.showMaximized();
        mainForm.showMinimized();
        QCoreApplication::processEvents();
        EXPECT_EQ(mainForm.isVisible(), !tray);
        QAction *show = shown->contextMenu()->actions().value(0);
        ASSERT_TRUE(show);
        EXPECT_EQ(show->text(), "显示");
        show->trigger();
        EXPECT_TRUE(mainForm.isVisible());
        EXPECT_FALSE(mainForm.isMinimized());
        EXPECT_TRUE(mainForm.isMaximized());
    }
}
