/*
 * Exercises TASActiveButton, a picture tile. It covers the defaults and where DestRect places the
 * picture for each mix of centre, stretch and proportional. It also covers the two-pixel lift and
 * OnActiveChange on mouse enter and leave, grey drawing while disabled, the background behind
 * transparent pixels, loading a file with progress and auto-size, and clicks with the left button
 * only. Pictures are solid-colour pixmaps, so a rendered pixel shows picture or background by its
 * colour alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/core/startpage/TASActiveButton.h"

namespace {

// A solid fill lets a grabbed pixel tell picture from background by colour alone.
QPixmap solid(int w, int h, QColor color = Qt::red)
{
    QPixmap p(w, h);
    p.fill(color);
    return p;
}

TEST(TASActiveButton, Defaults)
{
    TASActiveButton button;
    EXPECT_EQ(button.size(), QSize(105, 105));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(button.Transparent());
    EXPECT_FALSE(button.Center() || button.Stretch() || button.Proportional() || button.AutoSize());
}

TEST(TASActiveButton, ImageRectangle)
{
    struct Case
    {
        QSize picture;
        QSize control;
        bool center, stretch, proportional;
        QRect expected;
    };
    // Centred pictures use integer halves of the spare room, so 40x30 in 105x105 lands at (32, 37)
    // and 200x100 in 100x80 at (-50, -10); proportional scaling only shrinks, by the smaller
    // ratio, so 300x100 in 100x20 scales by 20/100 to 60x20.
    const Case cases[] = {
        {{40, 30}, {105, 105}, false, false, false, {0, 0, 40, 30}},
        {{40, 30}, {105, 105}, true, false, false, {32, 37, 40, 30}},
        {{40, 30}, {105, 105}, false, true, false, {0, 0, 105, 105}},
        {{40, 30}, {105, 105}, false, false, true, {0, 0, 40, 30}}, // smaller: not scaled up
        {{40, 20}, {100, 100}, false, true, true, {0, 0, 100, 50}}, // stretched keeps proportions
        {{40, 20}, {100, 100}, true, true, true, {0, 25, 100, 50}},
        {{200, 100}, {100, 80}, false, false, true, {0, 0, 100, 50}},
        {{300, 100}, {100, 20}, false, false, true, {0, 0, 60, 20}},  // wide, limited by height
        {{100, 300}, {90, 90}, true, false, true, {30, 0, 30, 90}},   // high
        {{100, 100}, {90, 40}, false, false, true, {0, 0, 40, 40}},   // square by height
        {{200, 100}, {100, 80}, false, false, false, {0, 0, 200, 100}}, // larger, not scaled
        {{200, 100}, {100, 80}, true, false, false, {-50, -10, 200, 100}},
    };
    for (const Case &c : cases) {
        TASActiveButton button;
        button.resize(c.control);
        button.setPicture(solid(c.picture.width(), c.picture.height()));
        button.setCenter(c.center);
        button.setStretch(c.stretch);
        button.setProportional(c.proportional);
        EXPECT_EQ(button.DestRect(), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " in " << c.control.width() << "x"
            << c.control.height() << " c" << c.center << " s" << c.stretch << " p" << c.proportional;
    }
}

TEST(TASActiveButton, PictureLiftsWhileTheMouseIsOver)
{
    TASActiveButton button;
    button.resize(40, 40);
    button.setCenter(true);
    button.setPicture(solid(20, 20));
    QList<bool> active;
    QObject::connect(&button, &TASActiveButton::OnActiveChange, [&](bool on) { active << on; });

    // Grabs the widget afresh on each call, so every check sees the current paint state.
    const auto isRed = [&](int x, int y) { return button.grab().toImage().pixel(x, y) == qRgb(255, 0, 0); };
    EXPECT_EQ(button.DestRect(), QRect(10, 10, 20, 20));
    EXPECT_FALSE(isRed(9, 9));
    EXPECT_TRUE(isRed(29, 29));

    // Entering lifts the picture two pixels up and left: DestRect moves from (10, 10) to (8, 8),
    // so pixel (8, 8) turns red and (28, 28), just past the 20-pixel width, no longer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isActive());
    EXPECT_EQ(button.DestRect(), QRect(8, 8, 20, 20));
    EXPECT_TRUE(isRed(8, 8));
    EXPECT_FALSE(isRed(28, 28));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.DestRect(), QRect(10, 10, 20, 20));
    // One signal per transition, entering then leaving.
    EXPECT_EQ(active, (QList<bool>{true, false}));
}

// A tile that cannot be used shows its picture without colour, as a greyed
// menu entry does; enabled again it shows it as it is.
TEST(TASActiveButton, ADisabledTileShowsItsPictureGrey)
{
    TASActiveButton button;
    button.resize(20, 20);
    button.setPicture(solid(20, 20, QColor(230, 120, 20)));
    const auto centre = [&] { return QColor(button.grab().toImage().pixel(10, 10)); };
    EXPECT_EQ(centre(), QColor(230, 120, 20));
    button.setEnabled(false);
    const QColor grey = centre();
    // A channel spread within 12 accepts any near-neutral grey rather than one exact shade.
    EXPECT_LE(std::abs(grey.red() - grey.blue()), 12) << grey.name().toStdString();
    EXPECT_LE(std::abs(grey.red() - grey.green()), 12) << grey.name().toStdString();
    button.setEnabled(true);
    EXPECT_EQ(centre(), QColor(230, 120, 20));
}

TEST(TASActiveButton, OpaquePictureShowsTheBackgroundBehindItsTransparentParts)
{
    QPixmap picture(10, 10);
    picture.fill(Qt::transparent);
    TASActiveButton button;
    button.resize(10, 10);
    button.setPicture(picture);
    QPalette pal = button.palette();
    pal.setColor(button.backgroundRole(), QColor(1, 2, 3));
    button.setPalette(pal);
    // With transparency off the tile fills its background role first, so the fully transparent
    // picture shows the palette colour.
    button.setTransparent(false);
    EXPECT_EQ(button.grab().toImage().pixel(5, 5), qRgb(1, 2, 3));
}

TEST(TASActiveButton, LoadsPictureFilesAndSizesItself)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tile.png"));
    ASSERT_TRUE(solid(33, 21).save(file));
    TASActiveButton button;
    QList<int> progress;
    QObject::connect(&button, &TASActiveButton::OnProgress, [&](int percent) { progress << percent; });
    // Auto-size is set before loading so the button takes the loaded picture's 33x21 size.
    button.setAutoSize(true);
    EXPECT_TRUE(button.LoadPicture(file));
    EXPECT_EQ(button.size(), QSize(33, 21));
    EXPECT_EQ(progress, (QList<int>{0, 100}));
    // A failed load returns false and leaves the previous picture in place.
    EXPECT_FALSE(button.LoadPicture(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_EQ(button.Picture().size(), QSize(33, 21));
}

TEST(TASActiveButton, LeftClickEmitsClicked)
{
    TASActiveButton button;
    int clicked = 0;
    QObject::connect(&button, &TASActiveButton::clicked, [&] { ++clicked; });
    // The right-button press and release come first and must not count.
    for (const Qt::MouseButton b : {Qt::RightButton, Qt::LeftButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, {});
        QApplication::sendEvent(&button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), b, {}, {});
        QApplication::sendEvent(&button, &release);
    }
    EXPECT_EQ(clicked, 1);
}

} // namespace
