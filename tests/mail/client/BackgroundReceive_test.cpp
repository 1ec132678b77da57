/*
 * Tests the background timer, where each Tick stands for one minute. On each tick it receives mail
 * for every account whose interval has come round, and it saves the boxes on every fifteenth tick.
 * The callbacks record the timer's Tag at the moment they run.
 */
#include "mail/client/BackgroundReceive.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>

#include "platform/win/IniFile.h"

TEST(BackgroundReceive, AccountsAreDueByTheirIntervalAndTheBoxesAreSavedEveryQuarterHour)
{
    QTemporaryDir dir;
    win::IniFile ini(dir.filePath("User.ini"));
    ini.writeString(u"five", u"AutoPopInterval", "5");
    ini.writeString(u"off", u"AutoPop", "0");
    ini.writeString(u"zero", u"AutoPopInterval", "0");
    ini.writeString(u"text", u"AutoPopInterval", "x");
    QMap<QString, QList<int>> received;
    QList<int> saved;
    BackgroundReceive timer(ini, {[] { return QStringList{"five", "off", "zero", "text"}; },
                                  [&](const QString &account) { received[account] << timer.Tag; },
                                  [&] { saved << timer.Tag; }});
    // 31 ticks cover minutes 0 through 30.
    for (int minute = 0; minute <= 30; ++minute)
        timer.Tick();
    EXPECT_EQ(received.value("five"), (QList<int>{0, 5, 10, 15, 20, 25, 30}));
    // AutoPop set to 0 turns the account off entirely.
    EXPECT_FALSE(received.contains("off"));
    EXPECT_EQ(received.value("zero"), (QList<int>{0, 15, 30})); // below 1 counts as 15
    // A non-numeric interval falls back to 15, like zero.
    EXPECT_EQ(received.value("text"), (QList<int>{0, 15, 30}));
    // Saving skips minute 0 and runs at 15 and 30.
    EXPECT_EQ(saved, (QList<int>{15, 30}));
}
