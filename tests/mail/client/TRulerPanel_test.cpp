/*
 * Tests the ruler panel's geometry and painting through THorRuler. It covers the step (one unit in
 * pixels at the ruler's resolution), the sizes and rows of the markers, the extra height when the
 * band moves down, and the colours of the band, its shadow and its ticks. The pixel checks grab
 * the painted widget and read single pixels of the image.
 */
#include "mail/client/TRulerPanel.h"

#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "mail/client/THorRuler.h"
#include "mail/client/TIndentMarker.h"

TEST(TRulerPanelTest, TheStepIsAUnitInPixelsAtTheResolution)
{
    THorRuler ruler;
    EXPECT_EQ(ruler.Resolution(), 96);
    EXPECT_EQ(ruler.Step(), 37);
    ruler.SetUnit(TRulerUnit::ruInch);
    // For inches the step is exactly the resolution: 96 here, then 120.
    EXPECT_EQ(ruler.Step(), 96);
    ruler.SetResolution(120);
    EXPECT_EQ(ruler.Step(), 120);
}

TEST(TRulerPanelTest, MarkersSitAtTopAndBottomAndABandBelowTheBottomMakesTheRulerTaller)
{
    THorRuler ruler;
    ruler.show();
    // At the default height of 20, the first marker (9 high) sits on row 0, and the left marker
    // (11 high) ends on the last row, 19.
    EXPECT_EQ(ruler.height(), 20);
    EXPECT_EQ(ruler.FirstMarker()->geometry().top(), 0);
    EXPECT_EQ(ruler.FirstMarker()->height(), 9);
    EXPECT_EQ(ruler.LeftMarker()->height(), 11);
    EXPECT_EQ(ruler.LeftMarker()->geometry().bottom(), 19);
    EXPECT_EQ(ruler.FirstMarker()->width(), 9);
    EXPECT_FALSE(ruler.RightMarker()->isVisibleTo(&ruler));

    // Moving the band down by 10 grows the ruler to 22 pixels, and the left marker still ends on
    // the last row.
    ruler.SetRulerTop(10);
    EXPECT_EQ(ruler.height(), 22);
    EXPECT_EQ(ruler.LeftMarker()->geometry().bottom(), 21);

    // Laid out above a text, the ruler keeps room for its band and markers.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *placed = new THorRuler(&window);
    layout->addWidget(placed);
    // The stretching sibling takes the spare height, and the ruler keeps its 20 pixels and marker
    // sizes.
    layout->addWidget(new QWidget(&window), 1);
    window.resize(300, 200);
    window.show();
    EXPECT_EQ(placed->height(), 20);
    EXPECT_EQ(placed->FirstMarker()->height(), 9);
    EXPECT_EQ(placed->LeftMarker()->geometry().bottom(), 19);
}

TEST(TRulerPanelTest, TheBandIsWhiteFromTheOriginWithAShadowBeforeIt)
{
    THorRuler ruler;
    ruler.resize(300, 20);
    ruler.SetDrawOptions({});
    // 150 points is 200 pixels, which keeps the markers away from the pixels read below.
    ruler.FirstMarker()->SetValue(150); // out of the way of the pixels read
    ruler.LeftMarker()->SetValue(150);
    const int bandRow = ruler.RulerTop() + 1;
    // Each call grabs the widget anew, so later changes show in the pixels read.
    const auto pixel = [&ruler](int x, int y) { return QColor(ruler.grab().toImage().pixel(x, y)).rgb(); };
    const QRgb white = QColor(Qt::white).rgb();
    const QRgb shadow = ruler.palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(pixel(1, bandRow), white) << "origin 0 paints no shadow";
    EXPECT_EQ(pixel(298, bandRow), white);
    EXPECT_EQ(pixel(100, 1), ruler.palette().color(QPalette::Button).rgb()) << "above the band";

    // Everything left of the origin at 50 pixels is painted as shadow.
    ruler.SetOrigin(50);
    EXPECT_EQ(pixel(1, bandRow), shadow);
    EXPECT_EQ(pixel(49, bandRow), shadow);
    EXPECT_EQ(pixel(50, bandRow), white);
    // 87 is one step past the origin, where no tick is drawn while lines are off.
    EXPECT_EQ(pixel(87, bandRow + 2), white) << "no ticks without lines";

    // Without numbers every unit gets a long tick: at 50 + 37 = 87, then
    // quarter ticks at + 9 and + 27 and a half tick at + 18.
    ruler.SetDrawOptions(TRulerDrawOption::doShowLines);
    const int mid = ruler.RulerTop() + ruler.RulerWidth() / 2;
    const QRgb black = QColor(Qt::black).rgb();
    // Tick length sets which rows turn black. The unit tick reaches mid − 3, the half tick at + 18
    // only mid − 2, and the quarter ticks at + 9 and + 27 only down to mid − 1.
    EXPECT_EQ(pixel(87, mid - 3), black);
    EXPECT_EQ(pixel(87 + 18, mid - 2), black);
    EXPECT_EQ(pixel(87 + 18, mid - 3), white);
    EXPECT_EQ(pixel(87 + 9, mid - 2), white);
    EXPECT_EQ(pixel(87 + 9, mid), black);
    EXPECT_EQ(pixel(87 + 27, mid - 1), black);
}
