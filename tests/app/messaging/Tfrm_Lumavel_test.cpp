// The calendar window on the page shipped in dist/INIFile. The web engine
// starts in the test's own process, so every wait is bounded.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QVariant>
#include <QWebEnginePage>

#include <unistd.h>

#include "app/core/browser/TFrameWebBrowser.h"
#include "app/core/browser/WebEngineStart.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/messaging/Tfrm_Lumavel.h"
#include "support/HelperProcess.h"
#include "support/ProgramFolderFixture.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::waitUntil;

class LumavelTest : public testsupport::ProgramFolderFixture
{
protected:
    void SetUp() override
    {
        // As the program does before its first window: for root, which the
        // tests may run as, the engine's sandbox goes off.
        WebEngineStart::prepare();
        ProgramFolderFixture::SetUp();
    }

    // Shows the calendar and waits for its page.
    static bool showsTheCalendar(Tfrm_Lumavel &w)
    {
        w.show();
        return waitUntil([&] { return w.browser()->title() == QStringLiteral("万年历"); }, 20000);
    }
};

TEST_F(LumavelTest, ShowsTheCalendarPageOfTheProgramFolder)
{
    std::unique_ptr<QWidget> made(WindowClassRegistry::instance().create(QStringLiteral("Tfrm_Lumavel"), nullptr, 0));
    auto *w = qobject_cast<Tfrm_Lumavel *>(made.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("万年历"));
    ASSERT_TRUE(showsTheCalendar(*w));
    EXPECT_EQ(w->browser()->url(), QUrl::fromLocalFile(programFile(QStringLiteral("INIFile/Lumavel.htm"))));

    // The script drew this month: six weeks and today's cell.
    QVariant cells;
    w->browser()->page()->runJavaScript(
        QStringLiteral("document.querySelectorAll('#days td').length + ',' + "
                       "document.querySelectorAll('td.today').length + ',' + document.getElementById('title').textContent"),
        [&](const QVariant &result) { cells = result; });
    ASSERT_TRUE(waitUntil([&] { return cells.isValid(); }, 20000));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(cells.toString(), QStringLiteral("42,1,%1年%2月").arg(today.year()).arg(today.month()));
}

// The calendar in a process of its own whose environment says nothing of the
// engine, started as the program starts it; as root, too, it opens.
TEST_F(LumavelTest, OpensInAFreshProcessStartedAsTheProgramStarts)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("TARVO_LUMAVEL_HELPER"), QStringLiteral("1"));
    QByteArray output;
    EXPECT_EQ(testsupport::runHelperTest(QStringLiteral("LumavelTest.DISABLED_FreshProcess"), env, 60000, &output), 0)
        << output.constData();
}

// Runs in the second process of the test above.
TEST_F(LumavelTest, DISABLED_FreshProcess)
{
    if (!qEnvironmentVariableIsSet("TARVO_LUMAVEL_HELPER"))
        GTEST_SKIP();
    // Nothing this process inherited may decide for the engine.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    WebEngineStart::prepare();
    EXPECT_EQ(WebEngineStart::problem(), QString());
    std::unique_ptr<QWidget> made(WindowClassRegistry::instance().create(QStringLiteral("Tfrm_Lumavel"), nullptr, 0));
    ASSERT_TRUE(showsTheCalendar(*qobject_cast<Tfrm_Lumavel *>(made.get())));
}

// Without the sandbox switched off, root is told why, and no engine starts.
TEST(WebEngineStart, RootIsToldWhyTheEngineCannotStartWithItsSandbox)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root meets the sandbox";
    const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QString problem = WebEngineStart::problem();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept.isEmpty() ? QByteArray("1") : kept);
    EXPECT_FALSE(problem.isEmpty());
}

} // namespace
