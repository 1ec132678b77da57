#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSet>

#include "platform/ui/ToolIcons.h"

using ui::ToolIcon;

// Every picture of the set is drawn (a command without one would show an
// empty square beside its caption) and no two commands share one.
TEST(ToolIcons, EveryCommandHasAPictureOfItsOwnAtBothSizes)
{
    QSet<QByteArray> seen;
    for (int k = int(ToolIcon::Receive); k <= int(ToolIcon::Html); ++k) {
        const QIcon icon = ui::toolIcon(ToolIcon(k));
        ASSERT_FALSE(icon.isNull()) << k;
        for (const int size : {24, 48}) {
            const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_GT(drawn, image.width() * image.height() / 10) << "picture " << k << " at " << size;
            if (size == 24) {
                const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
                EXPECT_FALSE(seen.contains(bytes)) << "picture " << k << " repeats another";
                seen.insert(bytes);
            }
        }
    }
}
