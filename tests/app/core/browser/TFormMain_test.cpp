// The browser window on local pages. Each case starts the web engine in its
// own process (the cases are run one by one), so they are few, and every wait
// is bounded.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>

#include "support/ProgramFolderFixture.h"
#include "support/WaitUntil.h"
#include "app/core/browser/TDownloadIEInterface.h"
#include "app/core/browser/TFormMain.h"
#include "app/core/browser/TFrameWebBrowser.h"
#include "platform/win/IniFile.h"

namespace {

using testsupport::waitUntil;

// Upper bound in milliseconds on each wait, so a page that never loads fails the case instead of
// hanging it.
constexpr int Timeout = 20000;

class BrowserTest : public testsupport::ProgramFolderFixture
{
protected:
    // Both variables are set before the fixture starts and before any window brings up the web
    // engine, which reads them at startup.
    void SetUp() override
    {
        // The engine's sandbox cannot start for root, which the tests may run
        // as; the program itself never switches it off.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        ProgramFolderFixture::SetUp();
        ASSERT_TRUE(m_pages.isValid());
        // The link carries a download name, hello.txt, which the save dialog must offer in the
        // download case.
        page("first.html", "<title>First</title><a id='d' href='data:text/plain;base64,SGVsbG8=' "
                           "download='hello.txt'>hello</a>");
        page("second.html", "<title>Second</title>");
        page("home.html", "<title>Home</title>");
        // Adds one to a per-session counter on each load and shows it in the title, so Load 2
        // proves a reload of the same page in the same tab.
        page("counter.html", "<script>sessionStorage.n = Number(sessionStorage.n || 0) + 1;"
                             "document.title = 'Load ' + sessionStorage.n;</script>");
    }

    void TearDown() override
    {
        // The window goes first; the 50 ms wait never succeeds and only spins events so that
        // deferred deletes run before the program folder is torn down.
        m_window.reset();
        waitUntil([] { return false; }, 50); // deferred deletes of closed tabs
        ProgramFolderFixture::TearDown();
    }

    // An ASSERT failure here returns only from this helper, but the case still fails.
    void page(const char *name, const char *html)
    {
        QFile file(m_pages.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    QUrl url(const char *name) const { return QUrl::fromLocalFile(m_pages.filePath(QLatin1String(name))); }

    // Writes one URL into INIFile/Browser.ini in the program folder, where PresetPage and the home
    // page are read from.
    void setting(const char *section, const QString &key, const QUrl &value)
    {
        win::IniFile ini(programFile(QStringLiteral("INIFile/Browser.ini")));
        ini.writeString(QString::fromLatin1(section), key, value.toString());
        ASSERT_TRUE(ini.save());
    }

    // Replaces any earlier window, deleting it.
    TFormMain &open(int id)
    {
        m_window = std::make_unique<TFormMain>(nullptr, id);
        m_window->show();
        return *m_window;
    }

    // Runs a script in a frame's page.
    static void run(TFrameWebBrowser *frame, const char *script)
    {
        // runJavaScript returns at once, so callers wait for the script's effect.
        frame->page()->runJavaScript(QLatin1String(script));
    }

    static bool titled(TFormMain &w, int tab, const QString &caption)
    {
        // The tab caption follows the page title, so this waits for the page to load.
        return waitUntil([&] { return w.pageControl()->tabText(tab) == caption; }, Timeout);
    }

    QTemporaryDir m_pages;
    std::unique_ptr<TFormMain> m_window;
};

TEST_F(BrowserTest, PresetPagesAreSettings)
{
    // Ids 1 to 11 have built-in https pages; 0 and 12 fall outside and give an empty URL.
    for (int id = 1; id <= 11; ++id)
        EXPECT_EQ(TFormMain::PresetPage(id).scheme(), QStringLiteral("https")) << id;
    EXPECT_TRUE(TFormMain::PresetPage(0).isEmpty());
    EXPECT_TRUE(TFormMain::PresetPage(12).isEmpty());
    setting("BrowserPage", QStringLiteral("1"), url("first.html"));
    EXPECT_EQ(TFormMain::PresetPage(1), url("first.html"));
}

TEST_F(BrowserTest, NewWindowsBecomeTabsBehindAndScriptsCloseThem)
{
    setting("BrowserPage", QStringLiteral("1"), url("first.html"));
    TFormMain &w = open(1);
    EXPECT_EQ(w.pageControl()->count(), 1);
    ASSERT_TRUE(titled(w, 0, QStringLiteral("First")));

    // window.open adds a second tab behind the current one, so index 0 stays shown.
    run(w.defaultFrame(), "window.open('second.html')");
    ASSERT_TRUE(waitUntil([&] { return w.pageControl()->count() == 2; }, Timeout));
    EXPECT_EQ(w.pageControl()->currentIndex(), 0);
    ASSERT_TRUE(titled(w, 1, QStringLiteral("Second")));
    EXPECT_EQ(w.tabs()->NewestBrowser()->url(), url("second.html"));

    // The added tab's page closes its window: the tab goes.
    run(w.tabs()->NewestBrowser(), "window.close()");
    ASSERT_TRUE(waitUntil([&] { return w.pageControl()->count() == 1; }, Timeout));
    EXPECT_EQ(w.tabs()->NewestBrowser(), nullptr);

    // The first tab's page closes its window: the tab is blanked and stays.
    run(w.defaultFrame(), "window.close()");
    ASSERT_TRUE(waitUntil([&] { return w.defaultFrame()->url() == QUrl(QStringLiteral("about:blank")); }, Timeout));
    EXPECT_EQ(w.pageControl()->count(), 1);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(BrowserTest, ToolBarWorksOnTheFirstTabAndTheTabMenuClosesAddedTabs)
{
    setting("BrowserPage", QStringLiteral("2"), url("counter.html"));
    setting("Browser", QStringLiteral("HomePage"), url("home.html"));
    TFormMain &w = open(2);
    ASSERT_TRUE(titled(w, 0, QStringLiteral("Load 1")));

    // "刷新" reloads the page shown.
    w.action(QStringLiteral("刷新"))->trigger();
    ASSERT_TRUE(titled(w, 0, QStringLiteral("Load 2")));

    w.NavigateTyped(url("second.html").toString());
    ASSERT_TRUE(titled(w, 0, QStringLiteral("Second")));
    w.action(QStringLiteral("后退"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return w.defaultFrame()->url() == url("counter.html"); }, Timeout));
    w.action(QStringLiteral("前进"))->trigger();
    ASSERT_TRUE(titled(w, 0, QStringLiteral("Second")));
    w.action(QStringLiteral("主页"))->trigger();
    ASSERT_TRUE(titled(w, 0, QStringLiteral("Home")));
    // Triggered with nothing loading; it must not raise an error.
    w.action(QStringLiteral("停止"))->trigger(); // nothing loading: no error

    // An added tab shown: the commands act on it; "关闭(&C)" closes it, and on
    // the first tab blanks the page.
    TFrameWebBrowser *added = w.tabs()->AddTab();
    // A new tab starts blank and uses the URL as its caption until a page is loaded.
    EXPECT_EQ(w.pageControl()->tabText(1), QStringLiteral("about:blank"));
    w.pageControl()->setCurrentIndex(1);
    w.NavigateTyped(url("second.html").toString());
    ASSERT_TRUE(titled(w, 1, QStringLiteral("Second")));
    EXPECT_EQ(added->url(), url("second.html"));
    // The navigation acted on the shown added tab only; the first tab still shows Home.
    EXPECT_EQ(w.pageControl()->tabText(0), QStringLiteral("Home"));
    // The first close removes the added tab, and the second, now on the first tab, blanks its page
    // instead.
    w.action(QStringLiteral("关闭(&C)"))->trigger();
    EXPECT_EQ(w.pageControl()->count(), 1);
    w.action(QStringLiteral("关闭(&C)"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return w.defaultFrame()->url() == QUrl(QStringLiteral("about:blank")); }, Timeout));
    EXPECT_EQ(w.pageControl()->count(), 1);
}

TEST_F(BrowserTest, DownloadsAreSavedWhereTheUserSaysAndNeverOpened)
{
    setting("BrowserPage", QStringLiteral("1"), url("first.html"));
    TFormMain &w = open(1);
    ASSERT_TRUE(titled(w, 0, QStringLiteral("First")));

    // Cancelled: nothing is written.
    dialogs.expectSaveFile(QString());
    run(w.defaultFrame(), "document.getElementById('d').click()");
    ASSERT_TRUE(waitUntil([&] { return dialogs.pendingCount() == 0; }, Timeout));

    const QString target = m_pages.filePath(QStringLiteral("saved.txt"));
    dialogs.expectSaveFile(target);
    run(w.defaultFrame(), "document.getElementById('d').click()");
    // Completion is reported in the status bar, and the saved file must hold the link's data.
    ASSERT_TRUE(waitUntil([&] { return w.statusBar()->currentMessage().startsWith(QStringLiteral("下载完成")); },
                          Timeout));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("Hello"));
    ASSERT_EQ(dialogs.shown().size(), 2);
    // The second save dialog offered the link's download name as its starting path.
    EXPECT_TRUE(dialogs.shown()[1].initialPath.endsWith(QStringLiteral("hello.txt")));
    // A download opens no tab.
    EXPECT_EQ(w.pageControl()->count(), 1);
}

} // namespace
