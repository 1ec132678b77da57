/*
 * Drives the background-picture window end to end through the main menu. An older picture is first
 * seeded as in use, then a PNG is added under a new name and saved. The test checks the stored
 * row, the in-use flags and the MDI area's background texture. It then switches to the account
 * set's own pictures and expects the background to clear with no message shown.
 */
#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include "app/core/mainwindow/MainMenu.h"
#include "app/core/mainwindow/Tfrm_bkPicture.h"
#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"

using apptest::AppFixture;

class BackgroundWindowTest : public AppFixture
{
protected:
    Tfrm_bkPicture *openFromTheMenu()
    {
        // Emits aboutToShow as opening the 窗体 menu would, before the entry's visibility and
        // enabled state are checked.
        mainWindow->mainMenu()->menu(QStringLiteral("窗体"))->aboutToShow();
        QAction *entry = mainWindow->mainMenu()->action(QStringLiteral("背景图设置"));
        EXPECT_TRUE(entry->isVisible() && entry->isEnabled());
        entry->trigger();
        // The triggered entry opens the window as an MDI child; the first child whose widget is a
        // Tfrm_bkPicture is returned, or null when none opened.
        for (QMdiSubWindow *sub : mainWindow->mdiArea()->subWindowList())
            if (auto *w = qobject_cast<Tfrm_bkPicture *>(sub->widget()))
                return w;
        return nullptr;
    }
    int inUse(const QString &name)
    {
        // Reads the ISUSE flag of the picture row with the given NAME.
        return queryAccountSet(QStringLiteral("select ISUSE from BAS_BGPIC where NAME=?"), {name}).toInt();
    }
};

TEST_F(BackgroundWindowTest, SavesAChosenPictureAndShowsItBehindTheChildWindows)
{
    ASSERT_TRUE(startAndLogIn());
    execAccountSet(QStringLiteral("insert into BAS_BGPIC (PICID, NAME, ISUSE) values (900, '旧图', 1)"));
    Tfrm_bkPicture *w = openFromTheMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("背景设置"));
    QStringList commands;
    for (QAction *a : w->PopupMenu1->actions())
        commands << a->text();
    EXPECT_EQ(commands, (QStringList{QStringLiteral("新增"), QStringLiteral("编辑"), QStringLiteral("保存")}));

    // A PNG is chosen; it is kept as JPEG, which the background reads.
    QImage picture(24, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = programFile(QStringLiteral("蓝天.png"));
    ASSERT_TRUE(picture.save(file));
    w->act_add->trigger();
    w->viewFDB->setValue(QStringLiteral("NAME"), QStringLiteral("蓝天"));
    w->viewFDB->setValue(QStringLiteral("ISUSE"), 1);
    // Sets the file the next open-file dialog returns, so clicking the load button picks this PNG
    // without a real dialog.
    dialogs.expectOpenFile(file);
    w->btnLoadPicture->click();
    w->act_Save->trigger();

    EXPECT_EQ(inUse(QStringLiteral("蓝天")), 1);
    EXPECT_EQ(inUse(QStringLiteral("旧图")), 0); // one picture in use at a time
    const QByteArray stored =
        queryAccountSet(QStringLiteral("select PIC from BAS_BGPIC where NAME=?"), {QStringLiteral("蓝天")}).toByteArray();
    EXPECT_TRUE(stored.startsWith("\xFF\xD8")) << "not a JPEG";
    // The texture's 24 by 12 size matches the drawn picture, showing that the saved image became
    // the MDI background.
    EXPECT_EQ(mainWindow->mdiArea()->background().texture().size(), QSize(24, 12));

    // The account set's own pictures: none here, so the plain grey.
    w->btnSystemPicture->click();
    EXPECT_EQ(inUse(QStringLiteral("蓝天")), 0);
    EXPECT_TRUE(mainWindow->mdiArea()->background().texture().isNull());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join(u'\n').toStdString();
}
