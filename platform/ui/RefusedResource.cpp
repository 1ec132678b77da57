/*
 * Builds the non-null placeholder that a text browser returns for a resource it refuses to load.
 */
#include "platform/ui/RefusedResource.h"

#include <QByteArray>
#include <QImage>
#include <QTextDocument>

namespace ui {

QVariant refusedResource(int type)
{
    if (type != QTextDocument::ImageResource)
        return QVariant::fromValue(QByteArray(""));
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

} // namespace ui
