/*
 * Tests win::SingleInstance, with which the first process for a window class becomes primary by
 * serving a local socket, while later starts hand a message to it instead. A MainWindow registered
 * under the class records what it receives, so the tests can check that a second start, in the
 * same process or in a helper process, makes the primary deliver WM_ACTIVATERUNNING to that window
 * and emit messageReceived. They also cover taking over a socket left by a crash, giving up the
 * role when the primary ends, the allow list consulted by postToRunning, refusal of malformed
 * requests, and quick failure when nothing is running.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QObject>
#include <QProcessEnvironment>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

#include "platform/win/SingleInstance.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowRegistration.h"
#include "support/HelperProcess.h"
#include "support/WaitUntil.h"

using namespace win;
using testsupport::waitUntil;

namespace {

// Each test its own class name, so that parallel runs and a real running
// program never meet.
QString uniqueClass(const char *what)
{
    // For example, "second" in process 1234 gives "VelmarrowTestsecond-1234".
    return QStringLiteral("VelmarrowTest%1-%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid());
}

struct Message
{
    quint32 msg;
    quintptr wParam;
    qintptr lParam;
};

class MainWindow : public QObject, public MessageTarget
{
public:
    // WindowRegistration ties this object's windowMessage to className. received is declared
    // before m_registration, so it is built before and destroyed after the registration that feeds
    // it.
    explicit MainWindow(const QString &className) : m_registration(this, this, className) {}
    qintptr windowMessage(quint32 msg, quintptr wParam, qintptr lParam) override
    {
        // Every message is recorded with its parameters, and each one is answered with 0.
        received.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<Message> received;

private:
    WindowRegistration m_registration;
};

// Leaves a socket file as a crashed instance does: bound, never unlinked.
void plantDeadSocket(const QString &path)
{
    // bind creates the socket file, and close without unlink leaves it behind with nobody
    // listening, so connections to it are refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The path must leave at least one byte of the zeroed sun_path free, to serve as the
    // terminating NUL.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

} // namespace

TEST(SingleInstance, ASecondStartHandsActivationToTheFirstAndEnds)
{
    const QString cls = uniqueClass("second");
    MainWindow window(cls);
    SingleInstance first(cls);
    std::vector<quint32> signalled;
    QObject::connect(&first, &SingleInstance::messageReceived, [&](const QString &c, quint32 msg) {
        EXPECT_EQ(c, cls);
        signalled.push_back(msg);
    });
    // The primary emits messageReceived with its class and the message number for each request it
    // accepts.
    ASSERT_TRUE(first.tryBecomePrimary());
    EXPECT_TRUE(first.isPrimary());

    SingleInstance second(cls);
    // Delivery to the window happens later on the primary's side, so the test waits for it instead
    // of checking at once.
    EXPECT_FALSE(second.tryBecomePrimary());
    EXPECT_FALSE(second.isPrimary());
    ASSERT_TRUE(waitUntil([&] { return !window.received.empty(); }));
    EXPECT_EQ(window.received[0].msg, WM_ACTIVATERUNNING);
    EXPECT_EQ(window.received[0].wParam, 0u);
    EXPECT_EQ(window.received[0].lParam, 0);
    EXPECT_EQ(signalled, std::vector<quint32>{WM_ACTIVATERUNNING});
}

TEST(SingleInstance, ASecondProcessHandsActivationToTheFirst)
{
    const QString cls = uniqueClass("process");
    MainWindow window(cls);
    SingleInstance first(cls);
    ASSERT_TRUE(first.tryBecomePrimary());
    QProcessEnvironment env;
    env.insert(QStringLiteral("TARVO_SINGLE_INSTANCE_CLASS"), cls);
    QByteArray output;
    EXPECT_EQ(testsupport::runHelperTest(QStringLiteral("SingleInstance.DISABLED_SecondProcess"), env, 20000, &output),
              0)
        << output.constData();
    ASSERT_TRUE(waitUntil([&] { return !window.received.empty(); }));
    EXPECT_EQ(window.received[0].msg, WM_ACTIVATERUNNING);
}

// Runs in the second process of the test above.
TEST(SingleInstance, DISABLED_SecondProcess)
{
    const QString cls = qEnvironmentVariable("TARVO_SINGLE_INSTANCE_CLASS");
    if (cls.isEmpty())
        GTEST_SKIP();
    SingleInstance second(cls);
    EXPECT_FALSE(second.tryBecomePrimary());
}

TEST(SingleInstance, TheSocketLeftByACrashedInstanceIsTakenOver)
{
    const QString cls = uniqueClass("stale");
    {
        SingleInstance probe(cls);
        // serverName() gives the socket path. A ".lock" file beside it is created but not held,
        // like the leftovers of a crash.
        plantDeadSocket(probe.serverName());
        QFile lock(probe.serverName() + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly)); // left behind, no longer locked
    }
    MainWindow window(cls);
    SingleInstance first(cls);
    // The first start must still become primary despite the dead socket and the unheld lock file.
    ASSERT_TRUE(first.tryBecomePrimary());
    SingleInstance second(cls);
    EXPECT_FALSE(second.tryBecomePrimary());
    EXPECT_TRUE(waitUntil([&] { return !window.received.empty(); }));
}

TEST(SingleInstance, AfterTheFirstEndsTheNextStartIsTheFirst)
{
    const QString cls = uniqueClass("again");
    {
        SingleInstance first(cls);
        // first is destroyed at the end of this block, which must free the class for the next
        // start.
        ASSERT_TRUE(first.tryBecomePrimary());
    }
    SingleInstance next(cls);
    EXPECT_TRUE(next.tryBecomePrimary());
}

// Other programs may post only the parameterless messages that were allowed;
// a message that carries an address in the program (mail notices) never
// comes in from outside.
TEST(SingleInstance, OnlyAllowedMessagesComeInFromOtherPrograms)
{
    const QString cls = uniqueClass("remote");
    const QString mailCentreClass = uniqueClass("mailcentre");
    MainWindow mainWindow(cls), mailCentre(mailCentreClass);
    SingleInstance running(cls);
    ASSERT_TRUE(running.tryBecomePrimary());
    // The allow list matches class names without regard to case: it is filled with the upper-case
    // spelling, while postToRunning below uses the original spelling.
    running.allowRemoteMessage(mailCentreClass.toUpper(), WM_SHAREDCOMPOSE);

    struct Case { QString windowClass; quint32 msg; bool accepted; };
    // WM_ACTIVATERUNNING to the main class is accepted without an entry here. Mail notices are
    // refused even for an allowed class, and so is a class that has no window.
    const Case cases[] = {
        {mailCentreClass, WM_SHAREDCOMPOSE, true},
        {cls, WM_ACTIVATERUNNING, true},
        {cls, WM_MAILSENT, false},
        {mailCentreClass, WM_MAILRECEIVED, false},
        {QStringLiteral("Other"), WM_ACTIVATERUNNING, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SingleInstance::postToRunning(cls, c.windowClass, c.msg), c.accepted)
            << qPrintable(c.windowClass) << " " << c.msg;
    ASSERT_TRUE(waitUntil([&] { return !mailCentre.received.empty() && !mainWindow.received.empty(); }));
    // Both windows have received something by now. Processing events once more lets any refused
    // message that slipped through arrive before the counts are checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(mailCentre.received.size(), 1u);
    EXPECT_EQ(mailCentre.received[0].msg, WM_SHAREDCOMPOSE);
    ASSERT_EQ(mainWindow.received.size(), 1u);
    EXPECT_EQ(mainWindow.received[0].msg, WM_ACTIVATERUNNING);
}

TEST(SingleInstance, AGarbledRequestIsRefused)
{
    const QString cls = uniqueClass("garbled");
    MainWindow window(cls);
    SingleInstance running(cls);
    ASSERT_TRUE(running.tryBecomePrimary());
    // The malformed requests are: text with no tab, a tab with no class before it, a message
    // number prefixed by "x", and 4096 bytes with no newline at all.
    for (const QByteArray &request : {QByteArray("no tab at all\n"), QByteArray("\t21624\n"),
                                      (cls + QStringLiteral("\tx21624\n")).toUtf8(), QByteArray(4096, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(running.serverName());
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
        socket.write(request);
        // The server must close each connection itself, and its reply must not be "1", the reply
        // these tests treat as acceptance.
        EXPECT_TRUE(waitUntil([&] { return socket.state() != QLocalSocket::ConnectedState; }));
        EXPECT_NE(socket.readAll().trimmed(), QByteArray("1")) << request.left(40).constData();
    }
    QCoreApplication::processEvents();
    // None of the garbled requests may reach the window.
    EXPECT_TRUE(window.received.empty());
}

TEST(SingleInstance, PostingWithNoInstanceRunningFailsQuickly)
{
    // With no primary, there is no socket to connect to, so the call returns false within the
    // short wait given as its last argument.
    EXPECT_FALSE(SingleInstance::postToRunning(uniqueClass("nobody"), uniqueClass("nobody"), WM_ACTIVATERUNNING, 300));
}
