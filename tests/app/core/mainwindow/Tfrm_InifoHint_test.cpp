// Where the SMS arrival popup appears and which way it slides, for each edge
// the desktop panel can sit on.
#include <QRect>

#include "app/core/mainwindow/TaskbarEdge.h"
#include "app/core/mainwindow/Tfrm_InifoHint.h"
#include "app/support/AppFixture.h"
#include "support/WaitUntil.h"

using apptest::AppFixture;

namespace {

struct EdgeCase
{
    const char *name;
    QRect available;
    int edge;
    QRect panel;
    QPoint popup;
    Tfrm_InifoHint::Slide slide;
};

} // namespace

class InifoHintTest : public AppFixture
{
};

TEST_F(InifoHintTest, PopupSitsAgainstThePanelAndSlidesOutOfIt)
{
    const QRect screen(0, 0, 1920, 1080);
    const EdgeCase cases[] = {
        {"bottom", QRect(0, 0, 1920, 1040), TaskbarBottom, QRect(0, 1040, 1920, 40), QPoint(1705, 965),
         Tfrm_InifoHint::Upward},
        {"top", QRect(0, 30, 1920, 1050), TaskbarTop, QRect(0, 0, 1920, 30), QPoint(1705, 31),
         Tfrm_InifoHint::Downward},
        {"left", QRect(60, 0, 1860, 1080), TaskbarLeft, QRect(0, 0, 60, 1080), QPoint(61, 1005),
         Tfrm_InifoHint::LeftToRight},
        {"right", QRect(0, 0, 1860, 1080), TaskbarRight, QRect(1860, 0, 60, 1080), QPoint(1645, 1005),
         Tfrm_InifoHint::RightToLeft},
        // No panel: the lower right corner, sliding up.
        {"none", screen, TaskbarBottom, QRect(0, 1080, 1920, 0), QPoint(1705, 1005), Tfrm_InifoHint::Upward},
        // A top bar beside a dock on the left: the dock counts.
        {"top and left", QRect(60, 30, 1860, 1050), TaskbarLeft, QRect(0, 0, 60, 1080), QPoint(61, 1005),
         Tfrm_InifoHint::LeftToRight},
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.name);
        QRect panel;
        const int edge = TaskbarEdge(screen, c.available, &panel);
        EXPECT_EQ(edge, c.edge);
        EXPECT_EQ(panel, c.panel);
        Tfrm_InifoHint hint(mainWindow.get());
        hint.placeAgainst(edge, panel);
        EXPECT_EQ(hint.place(), c.popup);
        EXPECT_EQ(hint.slide(), c.slide);
        // It starts as a strip at the panel and ends whole in its place.
        const QRect start = hint.geometry();
        EXPECT_TRUE(QRect(c.popup, QSize(215, 75)).contains(start));
        EXPECT_TRUE(start.width() == 1 || start.height() == 1);
        EXPECT_TRUE(start.intersects(c.panel.adjusted(-2, -2, 2, 2)) || c.panel.isEmpty());
        hint.show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return hint.geometry() == QRect(c.popup, QSize(215, 75)); }));
    }
}
