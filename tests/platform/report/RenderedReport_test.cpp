#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/report/RenderedReport.h"
#include "platform/report/Renderer.h"

using report::Item;

namespace {

// A page drawn as the preview draws it on a screen of 96 dots per inch.
QImage onScreen(const report::RenderedReport &r, int zoom)
{
    const double pxPerMm = zoom / 100.0 * 96 / 25.4;
    QImage image(int(r.pageSize().width() * pxPerMm), int(r.pageSize().height() * pxPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(96 / 0.0254));
    image.setDotsPerMeterY(int(96 / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    r.paintPage(painter, 0, pxPerMm, zoom / 100.0);
    return image;
}

} // namespace

// A column title that wraps stands whole in its cell on a screen at every
// zoom, as on paper: drawn in the cell its band grew to, it shows exactly
// what it shows in a cell four times as high (nothing cut off). Small bold
// titles in narrow columns are where a screen's wider glyphs broke them into
// more lines than the band was measured for.
TEST(RenderedReportTest, WrappedTitlesStandWholeInTheirCellsOnAScreen)
{
    for (const double size : {7.0, 8.0, 9.0}) {
        for (const double width : {5.5, 6.0, 6.5, 7.0, 8.0, 11.0}) {
            report::Template t;
            t.font = report::FontSpec{QStringLiteral("SimSun"), size};
            t.page.width = 30;
            t.page.height = 40;
            Item caption;
            caption.kind = Item::Kind::Text;
            caption.text = QStringLiteral("单据类型");
            caption.width = width;
            caption.height = 6;
            caption.align = report::HAlign::Center;
            caption.valign = report::VAlign::Top;
            caption.font = report::FontSpec{QString(), 0, true};
            caption.wordWrap = caption.canGrow = true;
            t.pageHeader = report::Band{6, {caption}};
            const report::RenderedReport laidOut = report::Renderer(t).render();
            report::RenderedReport roomy = laidOut;
            roomy.pageRef(0)[0].rect.setHeight(laidOut.page(0)[0].rect.height() * 4);
            for (const int zoom : {50, 75, 100, 150, 200})
                EXPECT_EQ(onScreen(laidOut, zoom), onScreen(roomy, zoom))
                    << size << " pt, " << width << " mm at " << zoom << "%";
        }
    }
}
