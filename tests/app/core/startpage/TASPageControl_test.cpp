/*
 * Tests TASPageControl, a strip of page captions beside an area showing one TASPage. Cells divide
 * the strip height evenly. A left click strictly inside a cell shows that page and emits
 * OnPageChanged once, while setters ignore the page already shown and invalid indexes or captions.
 * Page-list edits, cell colours, OnDrawNavigation, empty or tiny controls and focus moves are
 * covered too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "app/core/startpage/TASPage.h"
#include "app/core/startpage/TASPageControl.h"
#include "support/WaitUntil.h"

namespace {

// A left click at pos, delivered as the window system would: a press the
// widget ignores goes on to its parent.
void click(QWidget *w, QPoint pos)
{
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, {}, {});
    QApplication::sendEvent(w, &release);
}

// Counts the page changes into count.
void counter(TASPageControl &control, int &count)
{
    QObject::connect(&control, &TASPageControl::OnPageChanged, [&count] { ++count; });
}

// A control of 300 x 200 with four pages: cells 50 pixels high.
struct FourPages
{
    FourPages()
    {
        control.resize(300, 200);
        // The new control starts with a default page; clearing it leaves exactly the four captions
        // A to D.
        control.ClearPages();
        for (const char *caption : {"A", "B", "C", "D"})
            control.AddPage(QString::fromLatin1(caption));
        // AddPage shows each page it adds, as the list test shows for E, so D would be shown; this
        // goes back to A.
        control.setPageIndex(0);
    }
    TASPageControl control;
};

TEST(TASPageControl, NewControlHoldsTheDefaultPageShownBesideTheStrip)
{
    TASPageControl control;
    EXPECT_EQ(control.size(), QSize(150, 150));
    EXPECT_EQ(control.Pages(), QStringList{QStringLiteral("默认页面")});
    EXPECT_EQ(control.PageIndex(), 0);
    EXPECT_EQ(control.ActivePage(), QStringLiteral("默认页面"));
    EXPECT_EQ(control.NavigationWidth(), 100);
    EXPECT_EQ(control.NavigationColor(), QColor(0, 128, 64));
    EXPECT_EQ(control.Color(), QColor(235, 233, 190));
    EXPECT_TRUE(control.Navigation3D());
    EXPECT_TRUE(control.NavigationFont().bold());
    EXPECT_EQ(control.NavigationFontColor(), QColor(Qt::white));
    EXPECT_TRUE(control.NavigationAcitveFont().bold());
    EXPECT_EQ(control.NavigationAcitveFontColor(), QColor(Qt::black));
    EXPECT_EQ(control.Page(0)->geometry(), QRect(100, 0, 50, 150));
}

TEST(TASPageControl, PageShownFollowsResizeAndNavigationWidth)
{
    FourPages f;
    f.control.show();
    EXPECT_EQ(f.control.Page(0)->geometry(), QRect(100, 0, 200, 200));
    f.control.resize(400, 120);
    EXPECT_EQ(f.control.Page(0)->geometry(), QRect(100, 0, 300, 120));
    f.control.setNavigationWidth(140);
    EXPECT_EQ(f.control.Page(0)->geometry(), QRect(140, 0, 260, 120));
    // A strip height of 120 over four cells gives 30 each; a cell rect is one pixel taller, so
    // neighbours share a border row and cell 1 spans rows 30 to 60.
    EXPECT_EQ(f.control.cellRect(1), QRect(0, 30, 140, 31));
}

TEST(TASPageControl, ClickInsideACellShowsItsPageAndSignalsOnce)
{
    struct Case
    {
        QPoint pos;
        int page; // -1: the page shown stays
    };
    // Cell 1 spans rows 50 to 100 and columns 0 to 99 of the strip; its border rows 50 and 100 and
    // columns 0 and 99 select nothing, so only x 1 to 98 and y 51 to 99 pick it, and x 150 lies on
    // the page.
    const Case cases[] = {
        {{50, 75}, 1},   {{1, 75}, 1},    {{98, 75}, 1},  {{50, 51}, 1},  {{50, 99}, 1},
        {{0, 75}, -1},   {{99, 75}, -1},  {{50, 50}, -1}, {{50, 100}, -1}, {{50, 175}, 3},
        {{50, 0}, -1},   {{150, 75}, -1}, {{50, 199}, 3},
    };
    for (const Case &c : cases) {
        FourPages f;
        f.control.show();
        int changed = 0;
        counter(f.control, changed);
        click(&f.control, c.pos);
        const int expected = c.page < 0 ? 0 : c.page;
        EXPECT_EQ(f.control.PageIndex(), expected) << c.pos.x() << "," << c.pos.y();
        // Each selecting case picks a page other than the shown A, so it must signal exactly once.
        EXPECT_EQ(changed, c.page > 0 ? 1 : 0) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(f.control.Page(expected)->isVisible(), true);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.control.Page(i)->isVisibleTo(&f.control), i == expected);
    }
}

TEST(TASPageControl, ClickOnThePageItselfKeepsThePage)
{
    FourPages f;
    f.control.show();
    int changed = 0;
    counter(f.control, changed);
    // The page starts at x 100 of the control, so this point lies right of the strip even if the
    // press reaches the control.
    click(f.control.Page(0), QPoint(5, 75));
    EXPECT_EQ(f.control.PageIndex(), 0);
    EXPECT_EQ(changed, 0);
}

TEST(TASPageControl, IndexAndCaptionSelectOnlyValidOtherPages)
{
    FourPages f;
    int changed = 0;
    counter(f.control, changed);
    f.control.setPageIndex(0);
    // Index 4 is one past the last page and -1 is before the first; neither changes anything.
    f.control.setPageIndex(4);
    f.control.setPageIndex(-1);
    f.control.setActivePage(QStringLiteral("nope"));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(f.control.PageIndex(), 0);
    f.control.setActivePage(QStringLiteral("C"));
    EXPECT_EQ(f.control.PageIndex(), 2);
    EXPECT_EQ(f.control.ActivePage(), QStringLiteral("C"));
    EXPECT_EQ(changed, 1);
}

TEST(TASPageControl, PageListOperations)
{
    FourPages f;
    f.control.setPageIndex(2); // "C"
    // Inserting before the shown page keeps the same page shown, now at index 3.
    f.control.InsertPage(1, QStringLiteral("X"));
    EXPECT_EQ(f.control.Pages(), (QStringList{"A", "X", "B", "C", "D"}));
    EXPECT_EQ(f.control.ActivePage(), QStringLiteral("C"));

    f.control.RenamePage(1, QStringLiteral("Y"));
    EXPECT_EQ(f.control.Pages().at(1), QStringLiteral("Y"));

    f.control.MovePage(0, 4); // swaps "A" and "D", then shows index 4
    EXPECT_EQ(f.control.Pages(), (QStringList{"D", "Y", "B", "C", "A"}));
    EXPECT_EQ(f.control.PageIndex(), 4);
    EXPECT_TRUE(f.control.Page(4)->isVisibleTo(&f.control));
    EXPECT_FALSE(f.control.Page(3)->isVisibleTo(&f.control));

    // Deleting the first page while another is shown shows the new first
    // page and hides the one that was shown.
    f.control.DeletePage(0);
    EXPECT_EQ(f.control.Pages(), (QStringList{"Y", "B", "C", "A"}));
    EXPECT_EQ(f.control.PageIndex(), 0);
    EXPECT_TRUE(f.control.Page(0)->isVisibleTo(&f.control));
    EXPECT_FALSE(f.control.Page(3)->isVisibleTo(&f.control));

    int changed = 0;
    counter(f.control, changed);
    f.control.AddPage(QStringLiteral("E"));
    EXPECT_EQ(f.control.ActivePage(), QStringLiteral("E"));
    EXPECT_EQ(changed, 1);

    // Clearing leaves no page shown, index -1, and deleting from the empty list changes nothing.
    f.control.ClearPages();
    EXPECT_EQ(f.control.PageIndex(), -1);
    EXPECT_TRUE(f.control.ActivePage().isEmpty());
    f.control.DeletePage(0);
    EXPECT_EQ(f.control.PageIndex(), -1);
}

TEST(TASPageControl, StripColoursOfRaisedPlainAndActiveCells)
{
    FourPages f;
    f.control.setPageIndex(1);
    const QImage img = f.control.grab().toImage();
    const QRgb navigation = QColor(0, 128, 64).rgb();
    const QRgb color = QColor(235, 233, 190).rgb();
    // Cell 0, raised: frame, corners, bevel, fill.
    EXPECT_EQ(img.pixel(0, 0), TASPageControl::ButtonFaceColor);
    // In the raised style the corners take the face colour, the outer row and columns the frame,
    // the inner left column and top row the highlight, the inner right column the shadow, and the
    // inside the navigation colour.
    EXPECT_EQ(img.pixel(99, 0), TASPageControl::ButtonFaceColor);
    EXPECT_EQ(img.pixel(0, 20), TASPageControl::FrameColor);
    EXPECT_EQ(img.pixel(99, 20), TASPageControl::FrameColor);
    EXPECT_EQ(img.pixel(50, 0), TASPageControl::FrameColor);
    EXPECT_EQ(img.pixel(1, 20), TASPageControl::HighlightColor);
    EXPECT_EQ(img.pixel(50, 1), TASPageControl::HighlightColor);
    EXPECT_EQ(img.pixel(98, 20), TASPageControl::ShadowColor);
    EXPECT_EQ(img.pixel(5, 5), navigation);
    // Cell 1 is shown: filled with the control's colour, like its page.
    EXPECT_EQ(img.pixel(5, 55), color);
    EXPECT_EQ(img.pixel(1, 60), color);
    EXPECT_EQ(img.pixel(200, 60), color);

    f.control.setNavigation3D(false);
    const QImage flat = f.control.grab().toImage();
    // Flat cells draw black at the corner and the navigation colour from the first inner column
    // on.
    EXPECT_EQ(flat.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(flat.pixel(1, 20), navigation);
    EXPECT_EQ(flat.pixel(5, 5), navigation);

    // Both colour setters repaint: the inactive cell, the shown cell and the page area all take
    // the new colours.
    f.control.setColor(QColor(250, 253, 225));
    f.control.setNavigationColor(QColor(10, 20, 30));
    const QImage recoloured = f.control.grab().toImage();
    EXPECT_EQ(recoloured.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(recoloured.pixel(5, 55), qRgb(250, 253, 225));
    EXPECT_EQ(recoloured.pixel(200, 60), qRgb(250, 253, 225));
}

TEST(TASPageControl, DrawEventFollowsEachCell)
{
    FourPages f;
    f.control.setPageIndex(2);
    QList<std::pair<bool, QRect>> drawn;
    // Grabbing paints once, emitting OnDrawNavigation for each of the four cells in order, with
    // the active flag set only for the shown cell and 51-pixel-high rects.
    QObject::connect(&f.control, &TASPageControl::OnDrawNavigation,
                     [&](QPainter *canvas, bool active, const QRect &cell) {
                         EXPECT_NE(canvas, nullptr);
                         drawn.append({active, cell});
                     });
    (void)f.control.grab();
    ASSERT_EQ(drawn.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].first, i == 2);
        EXPECT_EQ(drawn[i].second, QRect(0, i * 50, 100, 51));
    }
}

TEST(TASPageControl, WithoutPagesOnlyTheBackgroundIsPainted)
{
    // Zero sizes are included: with no pages only the control colour is drawn and pageAt finds no
    // cell; the 7-pixel step samples the image.
    for (const QSize size : {QSize(300, 200), QSize(300, 0), QSize(0, 0)}) {
        TASPageControl control;
        control.resize(size);
        control.ClearPages();
        const QImage img = control.grab().toImage();
        EXPECT_EQ(control.pageAt({50, 50}), -1);
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                ASSERT_EQ(img.pixel(x, y), QColor(235, 233, 190).rgb()) << x << "," << y;
    }
}

TEST(TASPageControl, MoreCellsThanPixelsDoNotSelectAnything)
{
    TASPageControl control;
    control.resize(100, 3);
    control.ClearPages();
    for (int i = 0; i < 5; ++i)
        control.AddPage(QString::number(i));
    (void)control.grab();
    // Three rows over five cells leave each cell under a pixel high, so no point maps to a page.
    EXPECT_EQ(control.pageAt({50, 1}), -1);
}

TEST(TASPageControl, FocusMovesToTheFirstControlOfTheNewPage)
{
    FourPages f;
    auto *first = new QLineEdit(f.control.Page(0));
    auto *second = new QLineEdit(f.control.Page(1));
    QWidget window;
    f.control.setParent(&window);
    auto *outside = new QLineEdit(&window);
    outside->move(0, 250);
    window.show();
    QApplication::setActiveWindow(&window);
    // Activation is asynchronous, so the test waits before relying on focus.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isActiveWindow(); }));
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    f.control.setPageIndex(1);
    EXPECT_TRUE(second->hasFocus());

    // Focus outside the control stays where it is.
    outside->setFocus();
    f.control.setPageIndex(0);
    EXPECT_TRUE(outside->hasFocus());
    // The window is destroyed before f and, as parent, would delete the control that f still owns.
    f.control.setParent(nullptr);
}

} // namespace
