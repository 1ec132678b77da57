/*
 * Paints a marker as a raised box. PaintRaisedBox draws into any rect with the palette's dark
 * colour as shadow, and paintEvent calls it with the widget's rect and colour.
 */
#include "mail/client/TBorderMarker.h"

#include <QPainter>

void TBorderMarker::PaintRaisedBox(QPainter &painter, const QRect &rect, const QColor &fill)
{
    const QColor shadow = QPalette().color(QPalette::Dark);
    const QRect box = rect.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(shadow, 1));
    painter.setBrush(fill);
    // drawRect with a one-pixel pen covers one pixel more to the right and bottom, so the box is
    // shrunk by one to stay inside.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect inner = box.adjusted(1, 1, -1, -1);
    // Light edges on the top and left with shadow edges on the bottom and right make the box look
    // raised.
    painter.setPen(Qt::white);
    painter.drawLine(inner.left(), inner.bottom() - 1, inner.left(), inner.top());
    painter.drawLine(inner.left(), inner.top(), inner.right(), inner.top());
    painter.setPen(shadow);
    painter.drawLine(inner.right(), inner.top(), inner.right(), inner.bottom());
    painter.drawLine(inner.right(), inner.bottom(), inner.left(), inner.bottom());
}

void TBorderMarker::paintEvent(QPaintEvent *)
{
    if (!isVisible())
        return;
    QPainter painter(this);
    PaintRaisedBox(painter, rect(), Color());
}
