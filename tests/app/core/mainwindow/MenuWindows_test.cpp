#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QToolBar>

#include "app/core/bases/Tfrm_baseDanJu.h"
#include "app/core/browser/WebEngineStart.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/mainwindow/MainMenu.h"
#include "app/core/mainwindow/MainMenuTable.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/mainwindow/WindowOpener.h"
#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"

using apptest::AppFixture;
using Button = ui::DialogService::Button;

namespace {

QString text(const char16_t *s) { return QString::fromUtf16(s); }

// The window's own "关闭": the standard action, else a tool-bar entry or a
// button of that caption ("退出" where the window names it so).
QAction *toolBarClose(QWidget *w)
{
    if (auto *a = w->findChild<QAction *>(QStringLiteral("act_close")))
        return a;
    for (QToolBar *bar : w->findChildren<QToolBar *>())
        for (QAction *a : bar->actions())
            if (a->text().startsWith(QStringLiteral("关闭")) || a->text().startsWith(QStringLiteral("退出")))
                return a;
    return nullptr;
}

QAbstractButton *closeButton(QWidget *w)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->text().startsWith(QStringLiteral("关闭")) && b->isVisibleTo(w))
            return b;
    return nullptr;
}

} // namespace

class MenuWindowsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // As the program does before its first window (the browser windows
        // refuse to open for root otherwise).
        WebEngineStart::prepare();
        AppFixture::SetUp();
        ASSERT_TRUE(startAndLogIn());
        mainWindow->mdiArea()->closeAllSubWindows(); // the start page
        freeClosed();
    }

    static void freeClosed()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    [[nodiscard]] QMdiSubWindow *frameOf(const QString &caption) const
    {
        for (QMdiSubWindow *sub : mainWindow->mdiArea()->subWindowList())
            if (sub->windowTitle().compare(caption, Qt::CaseInsensitive) == 0)
                return sub;
        return nullptr;
    }
    [[nodiscard]] bool tabShown(const QString &caption) const
    {
        return mainWindow->opener()->TabCaptions().contains(caption, Qt::CaseInsensitive);
    }
    // Opens the entry from the menu; its window, or nullptr.
    QWidget *openEntry(const QString &key, const QString &caption)
    {
        mainWindow->runMenuEntry(key);
        QMdiSubWindow *sub = frameOf(caption);
        return sub ? sub->widget() : nullptr;
    }
};

// Every window the menu opens through the opener: its own "关闭" leaves no
// frame and no tab, the menu opens it again as a new window, and the frame's
// × closes that one the same way.
TEST_F(MenuWindowsTest, EveryMenuWindowClosesByItsOwnCloseAndOpensAgain)
{
    int walked = 0;
    for (const MenuRow &row : mainMenuRows()) {
        const QString target = row.target ? QLatin1String(row.target) : QString();
        if (target.isEmpty() || target.contains(u':') || row.hidden)
            continue;
        if (!WindowClassRegistry::instance().contains(target))
            continue;
        const QString key = text(row.key ? row.key : row.caption);
        QAction *entry = mainWindow->mainMenu()->action(key);
        ASSERT_NE(entry, nullptr) << key.toStdString();
        const QString caption = entry->text();
        SCOPED_TRACE(caption.toStdString());

        QPointer<QWidget> first = openEntry(key, caption);
        ASSERT_FALSE(first.isNull());
        ASSERT_TRUE(tabShown(caption));
        if (QAction *close = toolBarClose(first)) {
            ASSERT_TRUE(close->isEnabled());
            close->trigger();
        } else if (QAbstractButton *button = closeButton(first)) {
            button->click();
        } else {
            // No "关闭" of its own (the browser windows): its frame's ×.
            frameOf(caption)->close();
        }
        freeClosed();
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(frameOf(caption), nullptr);
        EXPECT_FALSE(tabShown(caption));

        QPointer<QWidget> again = openEntry(key, caption);
        ASSERT_FALSE(again.isNull());
        EXPECT_TRUE(again->isVisible());
        EXPECT_TRUE(tabShown(caption));
        frameOf(caption)->close(); // the ×
        freeClosed();
        EXPECT_TRUE(again.isNull());
        EXPECT_EQ(frameOf(caption), nullptr);
        EXPECT_FALSE(tabShown(caption));
        ++walked;
    }
    EXPECT_GT(walked, 100);
    EXPECT_TRUE(mainWindow->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(mainWindow->opener()->OpenTabCount(), 0);
}

// A bill being edited cannot be dropped through its tool bar ("关闭" is
// off while editing); closing its frame asks first, then goes.
TEST_F(MenuWindowsTest, ABillWithUnsavedEditsAsksBeforeItsFrameCloses)
{
    const QString caption = QStringLiteral("其他入库");
    auto *bill = qobject_cast<Tfrm_baseDanJu *>(openEntry(caption, caption));
    ASSERT_NE(bill, nullptr);
    bill->act_add->trigger();
    ASSERT_EQ(bill->EditState, Tfrm_baseDanJu::esInsert);
    bill->qryMaster->setValue(u"REMARK", QStringLiteral("未保存"));
    EXPECT_FALSE(bill->act_close->isEnabled());

    QPointer<Tfrm_baseDanJu> guard(bill);
    dialogs.expectMessage(Button::No, QStringLiteral("该记录没有保存，是否保存？"));
    mainWindow->mdiArea()->closeActiveSubWindow(); // "关闭" of the tabs' menu, Ctrl+F4
    freeClosed();
    dialogs.verifyAllConsumed();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(frameOf(caption), nullptr);
    EXPECT_FALSE(tabShown(caption));
    EXPECT_NE(openEntry(caption, caption), nullptr);
}
