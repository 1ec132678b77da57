/*
 * Checks that an observer set with Trace::setObserver receives one TraceEvent for each step of
 * statements and transactions, with the SQL text and the raw bound values, and that clearing the
 * observer turns tracing off.
 */
#include "platform/db/Trace.h"

#include "platform/db/Statement.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace db;

TEST(Trace, SeesEveryStatementWithItsValuesOnlyWhileObserved)
{
    TempDatabase t{"create table operator(id integer, password varchar(20))"};
    QList<TraceEvent> events;
    Trace::setObserver([&](const TraceEvent &e) { events.append(e); });
    EXPECT_TRUE(Trace::isOn());
    {
        Transaction tr(t.db);
        Statement st(tr, "insert into operator values(?, ?)");
        st.bindAll(1, "secret").execute();
        st.bindAll(2, nullptr).execute();
        (void)tr.selectValue("select id from operator where id = 1");
        tr.commit();
    }
    Trace::setObserver({});
    EXPECT_FALSE(Trace::isOn());

    QList<TraceEvent::Kind> kinds;
    for (const TraceEvent &e : events)
        kinds << e.kind;
    using K = TraceEvent::Kind;
    // The insert is prepared once and executed twice. selectValue prepares, executes and fetches,
    // so events[6] is the fetch of its one row.
    EXPECT_EQ(kinds, (QList<K>{K::StartTransaction, K::Prepare, K::Execute, K::Execute, K::Prepare, K::Execute,
                               K::Fetch, K::Commit}));
    EXPECT_EQ(events[6].rows, 1);
    EXPECT_EQ(events[1].text, "insert into operator values(?, ?)");
    EXPECT_EQ(events[2].values, (QList<Value>{1, "secret"})); // raw values: the monitor decides what to hide
    EXPECT_TRUE(events[3].values[1].isNull());

    // With the observer cleared, a new transaction and a select add no event.
    const qsizetype before = events.size();
    Transaction tr(t.db);
    (void)tr.selectValue("select count(*) from operator");
    EXPECT_EQ(events.size(), before);
}
