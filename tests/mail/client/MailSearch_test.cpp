/*
 * Drives MailSearch over a temporary mailbox and collects the subjects its found signal reports
 * until finished fires. The helper subjects() connects both signals before Start, then spins the
 * event loop through waitUntil, so results arrive asynchronously and in message order. The tests
 * cover subject matching without case, the last-days date rule, stopping partway through a run,
 * and the folder-path rule of IsInSearchScope.
 */
#include "mail/client/MailSearch.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "support/WaitUntil.h"

namespace {

// Owns the temporary folder and the mailbox kept in it; root is declared first, so it exists
// before box is built from its path.
struct Box
{
    QTemporaryDir root;
    mail::TMailBox box{root.path()};

    void add(const QString &subject, const QDateTime &date)
    {
        auto message = std::make_unique<mail::TMailMessage>();
        message->setSubject(subject);
        // Dates are stored as text in this fixed form; the invalid QDateTime passed for the
        // undated case gives text that the date rule cannot read.
        message->setDate(date.toString("yyyy-MM-dd HH:mm:ss"));
        box.AddMessage(std::move(message));
    }
};

QStringList subjects(MailSearch &search)
{
    QStringList found;
    // Both connections are made before Start, so no early result or finish is missed.
    QObject::connect(&search, &MailSearch::found,
                     [&](mail::TMailBox *, mail::TMailMessage *m) { found << m->subject(); });
    bool done = false;
    QObject::connect(&search, &MailSearch::finished, [&] { done = true; });
    search.Start();
    // Processes events until finished has fired.
    testsupport::waitUntil([&] { return done; });
    return found;
}

} // namespace

TEST(MailSearch, SubjectsMatchWithoutCaseAndTheDayRuleCountsTodayAndTheDaysBefore)
{
    Box inbox;
    const QDateTime now = QDateTime::currentDateTime();
    inbox.add("xAbCy", now);
    inbox.add("abc yesterday", now.addDays(-1));
    inbox.add("abc two days ago", now.addDays(-2));
    inbox.add("other", now);
    inbox.add("abc undated", {});

    MailSearchCriteria bySubject;
    bySubject.subject = "abc";
    MailSearch all({&inbox.box}, bySubject);
    // Matching is a substring test without case: "xAbCy" matches "abc" and "other" does not; the
    // undated message passes because no date rule applies.
    EXPECT_EQ(subjects(all), (QStringList{"xAbCy", "abc yesterday", "abc two days ago", "abc undated"}));

    MailSearchCriteria lastDay = bySubject;
    lastDay.dateRule = MailSearchCriteria::DateRule::LastDays;
    // With days = 1, today and yesterday are kept and two days ago is dropped.
    lastDay.days = 1;
    MailSearch recent({&inbox.box}, lastDay);
    EXPECT_EQ(subjects(recent), (QStringList{"xAbCy", "abc yesterday"})); // an unreadable date fails
}

TEST(MailSearch, StopTakesEffectBetweenMessages)
{
    Box big;
    for (int i = 0; i < 500; ++i)
        big.add(QString::number(i), QDateTime::currentDateTime());
    MailSearch search({&big.box}, {});
    int found = 0;
    QObject::connect(&search, &MailSearch::found, [&] {
        // Stop is called from inside the 30th found handler; exactly 30 results means the request
        // is checked before each next message is reported.
        if (++found == 30)
            search.Stop();
    });
    bool done = false;
    QObject::connect(&search, &MailSearch::finished, [&] { done = true; });
    search.Start();
    testsupport::waitUntil([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_EQ(found, 30); // not one message more
    EXPECT_FALSE(search.isRunning());
}

TEST(MailSearch, AScopeTakesInItsBoxAndTheBoxesBelowIt)
{
    // A scope takes in its own path and any path below it after a backslash; a sibling that only
    // shares the prefix is out, and an empty scope takes in every path.
    EXPECT_TRUE(IsInSearchScope("acct\\客户", "acct\\客户"));
    EXPECT_TRUE(IsInSearchScope("acct\\客户\\北京", "acct\\客户"));
    EXPECT_FALSE(IsInSearchScope("acct\\客户甲", "acct\\客户"));
    EXPECT_TRUE(IsInSearchScope("other\\收件箱", ""));
}
