#include "mail/client/MailTrayIcon.h"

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
