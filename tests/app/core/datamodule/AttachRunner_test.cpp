#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTimer>

#include "app/core/datamodule/AttachRunner.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/support/AppFixture.h"
#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "support/WaitUntil.h"

using apptest::AppFixture;

// A server that takes the connection and never answers: the attach gives up
// after the connect timeout with the engine's reason, and the windows keep
// being served meanwhile.
class AttachRunnerTest : public AppFixture
{
};

TEST_F(AttachRunnerTest, ASilentServerFailsWithinTheTimeoutWhileTheWindowKeepsPainting)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    db::Attachment::setConnectTimeout(2);
    int ticks = 0;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, [&] { ++ticks; });
    painter.start(50);
    QElapsedTimer clock;
    clock.start();
    QString reason;
    try {
        dataModule->connectCatalogue(db::ConnectionString::make(QStringLiteral("127.0.0.1"), QStringLiteral("xddata"),
                                                                silent.serverPort()));
        ADD_FAILURE() << "attached to a server that never answers";
    } catch (const db::DbError &e) {
        reason = e.message();
    }
    const qint64 took = clock.elapsed();
    db::Attachment::setConnectTimeout(db::Attachment::DefaultConnectTimeout);
    EXPECT_LT(took, 12000);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_GT(ticks, int(took / 50 / 4)) << "the event loop stood still for " << took << " ms";
}

// A window closed by a call served while an attach runs (a transfer's end
// closing the compose window) owned the busy box: it goes once the attach
// has returned, never under the runner, and its box with it.
TEST_F(AttachRunnerTest, AWindowClosedDuringTheAttachGoesAfterIt)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == window; }));
    const QPointer<QWidget> alive = window;
    QSemaphore closed;
    QMetaObject::invokeMethod(window, [&] {
        window->close();
        closed.release();
    }, Qt::QueuedConnection);
    bool attached = false;
    AttachRunner::run([&] { attached = closed.tryAcquire(1, 30000); });
    EXPECT_TRUE(attached);
    EXPECT_TRUE(alive) << "deleted under the runner";
    EXPECT_TRUE(testsupport::waitUntil([&] { return alive.isNull(); }));
}
