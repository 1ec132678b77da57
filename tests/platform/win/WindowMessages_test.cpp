#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/win/WindowMessages.h"
#include "platform/win/WindowRegistration.h"
#include "platform/win/WindowRegistry_p.h"
#include "support/WaitUntil.h"

using namespace win;
using testsupport::waitUntil;

namespace {

struct Received
{
    quint32 msg;
    quintptr wParam;
    qintptr lParam;
    QThread *thread;
};

// A window that records what it receives and answers msg + wParam + lParam.
class TestWindow : public QObject, public MessageTarget
{
public:
    explicit TestWindow(const QString &className = {}, std::vector<Received> *log = nullptr)
        : m_log(log ? log : &m_ownLog), m_className(className)
    {
        m_registration.emplace(this, this, className);
    }
    // For a window that is moved to another thread before it gets its handle.
    struct Unregistered {};
    explicit TestWindow(Unregistered) : m_log(&m_ownLog) {}
    void registerNow() { m_registration.emplace(this, this, m_className); }

    WindowHandle handle() const { return m_registration ? m_registration->handle() : 0; }
    void release() { m_registration->release(); }
    const std::vector<Received> &received() const { return *m_log; }
    std::function<void(quint32, quintptr)> onMessage;

    qintptr windowMessage(quint32 msg, quintptr wParam, qintptr lParam) override
    {
        m_log->push_back({msg, wParam, lParam, QThread::currentThread()});
        if (onMessage)
            onMessage(msg, wParam);
        return qintptr(msg) + qintptr(wParam) + lParam;
    }

private:
    std::vector<Received> m_ownLog;
    std::vector<Received> *m_log;
    QString m_className;
    std::optional<WindowRegistration> m_registration;
};

// A window that lives on thread, which is started here; it gets its handle
// there and is deleted when the thread finishes.
TestWindow *windowOnThread(QThread &thread)
{
    auto *window = new TestWindow(TestWindow::Unregistered{});
    window->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, window, &QObject::deleteLater);
    thread.start();
    QMetaObject::invokeMethod(window, [window] { window->registerNow(); }, Qt::BlockingQueuedConnection);
    return window;
}

// Spins, without running the event loop, until a sender on another thread
// waits for the window's answer; false if none does within a minute.
bool senderWaits(WindowHandle handle)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (detail::WindowRegistry::instance().waitingSenders(handle) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

TEST(WindowMessages, SendOnTheWindowsThreadCallsItDirectly)
{
    TestWindow window;
    EXPECT_EQ(sendMessage(window.handle(), WM_USER, 2, 3), qintptr(WM_USER + 5));
    ASSERT_EQ(window.received().size(), 1u);
    EXPECT_EQ(window.received()[0].thread, QThread::currentThread());
}

// The mail workers send a notice with the address of a record on their own
// stack; the host reads it on the GUI thread while the worker waits.
TEST(WindowMessages, WorkerSendRunsOnTheWindowsThreadAndGetsTheAnswer)
{
    struct Notice { const char *subject; int size; };
    TestWindow window;
    QByteArray seenSubject;
    window.onMessage = [&](quint32, quintptr wParam) {
        seenSubject = reinterpret_cast<const Notice *>(wParam)->subject;
    };
    std::atomic<qintptr> answer{-1};
    std::atomic<bool> done{false};
    std::thread worker([&, handle = window.handle()] {
        Notice notice{"报价单", 42};
        answer = sendMessage(handle, WM_MAILRECEIVED, reinterpret_cast<quintptr>(&notice), 0);
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    worker.join();
    ASSERT_EQ(window.received().size(), 1u);
    EXPECT_EQ(window.received()[0].thread, QThread::currentThread());
    EXPECT_EQ(seenSubject, QByteArray("报价单"));
    EXPECT_EQ(answer.load(), qintptr(WM_MAILRECEIVED + window.received()[0].wParam));
}

TEST(WindowMessages, ManyWorkersSendingAtOnceEachGetTheirOwnAnswer)
{
    TestWindow window;
    constexpr int workers = 4, sends = 200;
    std::atomic<int> wrong{0}, finished{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w, handle = window.handle()] {
            for (int i = 0; i < sends; ++i)
                if (sendMessage(handle, WM_USER, quintptr(w * 1000 + i), 7) != qintptr(WM_USER + w * 1000 + i + 7))
                    ++wrong;
            ++finished;
        });
    EXPECT_TRUE(waitUntil([&] { return finished == workers; }, 20000));
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(window.received().size(), size_t(workers * sends));
}

TEST(WindowMessages, PostQueuesInOrderAndReturnsAtOnce)
{
    TestWindow window;
    EXPECT_TRUE(postMessage(window.handle(), WM_SMSARRIVED));
    EXPECT_TRUE(postMessage(window.handle(), WM_ACTIVATERUNNING, 1, 2));
    EXPECT_TRUE(window.received().empty());
    EXPECT_TRUE(waitUntil([&] { return window.received().size() == 2; }));
    EXPECT_EQ(window.received()[0].msg, WM_SMSARRIVED);
    EXPECT_EQ(window.received()[1].msg, WM_ACTIVATERUNNING);
    EXPECT_EQ(window.received()[1].wParam, 1u);
    EXPECT_EQ(window.received()[1].lParam, 2);
}

TEST(WindowMessages, PostFromAWorkerArrivesOnTheWindowsThread)
{
    TestWindow window;
    std::thread([handle = window.handle()] { EXPECT_TRUE(postMessage(handle, WM_SMSARRIVED)); }).join();
    ASSERT_TRUE(waitUntil([&] { return window.received().size() == 1; }));
    EXPECT_EQ(window.received()[0].thread, QThread::currentThread());
}

TEST(WindowMessages, ADeadOrNullHandleIsIgnored)
{
    WindowHandle dead;
    {
        TestWindow window(QStringLiteral("GoneClass"));
        dead = window.handle();
        EXPECT_TRUE(isWindow(dead));
    }
    for (WindowHandle handle : {dead, WindowHandle(0), WindowHandle(0x7fffffff)}) {
        EXPECT_FALSE(isWindow(handle));
        EXPECT_EQ(sendMessage(handle, WM_USER, 1, 1), 0);
        EXPECT_FALSE(postMessage(handle, WM_USER));
    }
    std::atomic<qintptr> fromWorker{-1};
    std::thread([&] { fromWorker = sendMessage(dead, WM_USER, 1, 1); }).join();
    EXPECT_EQ(fromWorker.load(), 0);
    EXPECT_EQ(findWindow(QStringLiteral("GoneClass")), 0u);
}

TEST(WindowMessages, AMessagePostedToAWindowThatDiesBeforeDeliveryIsDropped)
{
    std::vector<Received> log;
    auto window = std::make_unique<TestWindow>(QString(), &log);
    EXPECT_TRUE(postMessage(window->handle(), WM_USER));
    window.reset();
    TestWindow other; // keeps the loop busy with something to deliver
    postMessage(other.handle(), WM_USER);
    EXPECT_TRUE(waitUntil([&] { return other.received().size() == 1; }));
    EXPECT_TRUE(log.empty());
}

TEST(WindowMessages, AWorkerWaitingOnAWindowThatIsDestroyedGetsZero)
{
    std::vector<Received> log;
    auto window = std::make_unique<TestWindow>(QString(), &log);
    std::atomic<bool> done{false};
    std::atomic<qintptr> answer{-1};
    std::thread worker([&, handle = window->handle()] {
        answer = sendMessage(handle, WM_MAILSENT, 1, 0);
        done = true;
    });
    EXPECT_TRUE(senderWaits(window->handle()));
    window.reset(); // without running the event loop in between
    EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_TRUE(log.empty());
}

// A window that waits for its workers (as the mail library does when it is
// shut down) releases its handle first, so a worker in the middle of a send
// gives up instead of waiting for the blocked window thread.
TEST(WindowMessages, ReleasingTheHandleFreesAWorkerWhileTheWindowThreadWaitsForIt)
{
    TestWindow window;
    std::atomic<qintptr> answer{-1};
    std::thread worker([&, handle = window.handle()] {
        answer = sendMessage(handle, WM_MAILSENT, 1, 0);
    });
    EXPECT_TRUE(senderWaits(window.handle()));
    window.release();
    worker.join(); // hangs here if the pending send is not given up
    EXPECT_EQ(answer.load(), 0);
    EXPECT_FALSE(isWindow(window.handle()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.received().empty());
}

namespace {

// A thread whose event loop ends on quit() and that then stays busy, without
// a loop, until it is let go: a window thread on its way out.
class EndingThread : public QThread
{
public:
    std::atomic<bool> mayEnd{false};

protected:
    void run() override
    {
        exec();
        while (!mayEnd)
            std::this_thread::yield();
    }
};

} // namespace

TEST(WindowMessages, AWorkerIsFreedWhenTheWindowsThreadEnds)
{
    EndingThread windowThread;
    TestWindow *window = windowOnThread(windowThread);
    const WindowHandle handle = window->handle();

    // While its loop runs, a message from the GUI thread is answered there.
    EXPECT_EQ(sendMessage(handle, WM_USER, 1, 1), qintptr(WM_USER + 2));

    QMetaObject::invokeMethod(window, [] { QThread::currentThread()->quit(); }, Qt::BlockingQueuedConnection);
    std::atomic<qintptr> answer{-1};
    std::thread worker([&] {
        answer = sendMessage(handle, WM_USER, 5, 0); // nobody will run it
    });
    EXPECT_TRUE(senderWaits(handle));
    windowThread.mayEnd = true;
    worker.join(); // hangs here if the send is not given up when the thread ends
    windowThread.wait();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(sendMessage(handle, WM_USER, 1, 1), 0);
}

TEST(WindowMessages, FindWindowByClassNameIgnoresCaseAndFindsTheNewest)
{
    TestWindow unnamed;
    TestWindow first(QStringLiteral("Velmarrow"));
    EXPECT_EQ(findWindow(QStringLiteral("Velmarrow")), first.handle());
    EXPECT_EQ(findWindow(QStringLiteral("VELMARROW")), first.handle());
    {
        TestWindow second(QStringLiteral("velmarrow"));
        EXPECT_EQ(findWindow(QStringLiteral("Velmarrow")), second.handle());
    }
    EXPECT_EQ(findWindow(QStringLiteral("Velmarrow")), first.handle());
    EXPECT_EQ(findWindow(QStringLiteral("TFormMain")), 0u);
    EXPECT_EQ(findWindow(QString()), 0u);
}

TEST(WindowMessages, HandlesAreNeverReused)
{
    std::set<WindowHandle> seen;
    for (int i = 0; i < 50; ++i) {
        TestWindow window;
        EXPECT_NE(window.handle(), 0u);
        EXPECT_TRUE(seen.insert(window.handle()).second);
    }
}

// A question to every window of the thread (the end of the program): asked
// oldest first, the first answer other than 0 ends the round and is the
// result; a window of another thread is never asked.
TEST(WindowMessages, SendToThreadWindowsStopsAtTheFirstWindowThatAnswers)
{
    struct Answering : QObject, MessageTarget
    {
        explicit Answering(qintptr a) : answer(a) {}
        qintptr windowMessage(quint32, quintptr, qintptr) override
        {
            ++asked;
            return answer;
        }
        qintptr answer;
        int asked = 0;
        WindowRegistration registration{this, this};
    };
    Answering agrees(0);
    auto keeps = std::make_unique<Answering>(7);
    Answering later(0);

    QThread windowThread;
    TestWindow *elsewhere = windowOnThread(windowThread);

    EXPECT_EQ(sendToThreadWindows(WM_USER + 50), 7);
    EXPECT_EQ(agrees.asked, 1);
    EXPECT_EQ(keeps->asked, 1);
    EXPECT_EQ(later.asked, 0);
    keeps.reset();
    EXPECT_EQ(sendToThreadWindows(WM_USER + 50), 0);
    EXPECT_EQ(agrees.asked, 2);
    EXPECT_EQ(later.asked, 1);
    QMetaObject::invokeMethod(elsewhere, [&] { EXPECT_TRUE(elsewhere->received().empty()); },
                              Qt::BlockingQueuedConnection);

    windowThread.quit();
    windowThread.wait();
}
