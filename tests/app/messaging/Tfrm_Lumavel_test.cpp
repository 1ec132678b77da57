// The calendar window on the page shipped in dist/INIFile. The web engine
// starts in the test's own process, so every wait is bounded.
#include <gtest/gtest.h>

#include <QVariant>
#include <QWebEnginePage>

#include "app/core/browser/TFrameWebBrowser.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/messaging/Tfrm_Lumavel.h"
#include "support/ProgramFolderFixture.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::waitUntil;

class LumavelTest : public testsupport::ProgramFolderFixture
{
protected:
    void SetUp() override
    {
        // The engine's sandbox cannot start for root, which the tests may run
        // as; the program itself never switches it off.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        ProgramFolderFixture::SetUp();
    }
};

TEST_F(LumavelTest, ShowsTheCalendarPageOfTheProgramFolder)
{
    std::unique_ptr<QWidget> made(WindowClassRegistry::instance().create(QStringLiteral("Tfrm_Lumavel"), nullptr, 0));
    auto *w = qobject_cast<Tfrm_Lumavel *>(made.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("万年历"));
    w->show();
    ASSERT_TRUE(waitUntil([&] { return w->browser()->title() == QStringLiteral("万年历"); }, 20000));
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

} // namespace
