#include "platform/ui/ToolIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {
namespace {

// The palette of the set.
const QColor kOutline(0x33, 0x41, 0x55);
const QColor kPaper(0xF8, 0xFA, 0xFC);
const QColor kFill(0xDB, 0xE7, 0xF3);
const QColor kAccent(0x1F, 0x7A, 0xD1);
const QColor kWarm(0xE0, 0x8A, 0x1E);
const QColor kStop(0xC8, 0x3B, 0x3B);
constexpr qreal kLine = 1.5;

QPen outline(const QColor &color = kOutline, qreal width = kLine)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void envelope(QPainter &p, const QRectF &r)
{
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 1.5, 1.5);
    QPainterPath flap;
    flap.moveTo(r.left() + 0.5, r.top() + 0.8);
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.58);
    flap.lineTo(r.right() - 0.5, r.top() + 0.8);
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

// A thick arrow along the vertical line x from y0 to y1 (pointing at y1).
void arrow(QPainter &p, qreal x, qreal y0, qreal y1, const QColor &color)
{
    const qreal dir = y1 > y0 ? 1 : -1;
    QPainterPath path;
    path.moveTo(x - 1.6, y0);
    path.lineTo(x + 1.6, y0);
    path.lineTo(x + 1.6, y1 - dir * 3.5);
    path.lineTo(x + 4, y1 - dir * 3.5);
    path.lineTo(x, y1);
    path.lineTo(x - 4, y1 - dir * 3.5);
    path.lineTo(x - 1.6, y1 - dir * 3.5);
    path.closeSubpath();
    p.setPen(outline(color.darker(130), 1));
    p.setBrush(color);
    p.drawPath(path);
}

// A bent arrow: from the lower side up and round, pointing left or right.
void turnArrow(QPainter &p, bool left)
{
    p.save();
    if (!left) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(19.5, 19);
    bend.cubicTo(19.5, 12, 15, 10, 10, 10);
    p.setPen(outline(kAccent, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    QPainterPath head;
    head.moveTo(3, 10);
    head.lineTo(10.5, 4);
    head.lineTo(10.5, 16);
    head.closeSubpath();
    p.setPen(outline(kAccent.darker(130), 1));
    p.setBrush(kAccent);
    p.drawPath(head);
    p.restore();
}

void draw(QPainter &p, ToolIcon kind)
{
    switch (kind) {
    case ToolIcon::Receive:
        envelope(p, QRectF(2.5, 9.5, 19, 12));
        arrow(p, 12, 1.5, 12, kAccent);
        break;
    case ToolIcon::ReceiveAll:
        envelope(p, QRectF(5.5, 7.5, 16, 10));
        envelope(p, QRectF(2.5, 11.5, 16, 10));
        arrow(p, 17, 1, 10, kAccent);
        break;
    case ToolIcon::ReceiveSelect: {
        envelope(p, QRectF(1.5, 11.5, 13, 9));
        p.setPen(outline());
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(12.5, 2.5, 9, 13), 1, 1);
        p.setPen(outline(kAccent, 1.4));
        for (qreal y : {5.5, 9.0, 12.5}) {
            QPainterPath tick;
            tick.moveTo(14.2, y);
            tick.lineTo(15.3, y + 1.1);
            tick.lineTo(17, y - 0.8);
            p.drawPath(tick);
            p.drawLine(QPointF(18.2, y), QPointF(20.2, y));
        }
        break;
    }
    case ToolIcon::Send:
        envelope(p, QRectF(2.5, 9.5, 19, 12));
        arrow(p, 12, 13, 1.5, kWarm);
        break;
    case ToolIcon::Reply:
        turnArrow(p, true);
        break;
    case ToolIcon::Forward:
        turnArrow(p, false);
        break;
    case ToolIcon::Print:
        p.setPen(outline());
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 2.5, 11, 7));
        p.setBrush(kFill);
        p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        p.setPen(outline(kOutline, 1));
        p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
        p.drawLine(QPointF(8.5, 19), QPointF(13.5, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(18.5, 11.3), 1, 1);
        break;
    case ToolIcon::Delete: {
        p.setPen(outline());
        p.setBrush(kFill);
        QPainterPath bin;
        bin.moveTo(5.5, 7.5);
        bin.lineTo(18.5, 7.5);
        bin.lineTo(17, 21.5);
        bin.lineTo(7, 21.5);
        bin.closeSubpath();
        p.drawPath(bin);
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 3), 1, 1);
        p.drawLine(QPointF(9.5, 4.5), QPointF(10, 2.5));
        p.drawLine(QPointF(10, 2.5), QPointF(14, 2.5));
        p.drawLine(QPointF(14, 2.5), QPointF(14.5, 4.5));
        p.setPen(outline(kStop, 1.6));
        p.drawLine(QPointF(9.5, 11), QPointF(14.5, 18));
        p.drawLine(QPointF(14.5, 11), QPointF(9.5, 18));
        break;
    }
    case ToolIcon::AddressBook:
        p.setPen(outline());
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 2.5, 3, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(13.5, 9), 2.6, 2.6);
        {
            QPainterPath body;
            body.moveTo(9, 17.5);
            body.cubicTo(9, 13.5, 18, 13.5, 18, 17.5);
            body.closeSubpath();
            p.drawPath(body);
        }
        break;
    case ToolIcon::Search:
        p.setPen(outline(kOutline, 3));
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        p.setPen(outline());
        p.setBrush(kFill);
        p.drawEllipse(QPointF(10, 10), 7, 7);
        p.setPen(outline(kPaper, 1.5));
        p.drawArc(QRectF(5.5, 5.5, 9, 9), 100 * 16, 70 * 16);
        break;
    case ToolIcon::Template: {
        p.setPen(outline());
        p.setBrush(kPaper);
        QPainterPath sheet;
        sheet.moveTo(4.5, 2.5);
        sheet.lineTo(14.5, 2.5);
        sheet.lineTo(19.5, 7.5);
        sheet.lineTo(19.5, 21.5);
        sheet.lineTo(4.5, 21.5);
        sheet.closeSubpath();
        p.drawPath(sheet);
        p.setBrush(kFill);
        QPainterPath corner;
        corner.moveTo(14.5, 2.5);
        corner.lineTo(14.5, 7.5);
        corner.lineTo(19.5, 7.5);
        p.drawPath(corner);
        p.setPen(outline(kAccent, 1.3));
        for (qreal y : {11.0, 14.0, 17.0})
            p.drawLine(QPointF(7.5, y), QPointF(y == 17.0 ? 13 : 16.5, y));
        break;
    }
    }
}

QPixmap render(ToolIcon kind, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    draw(p, kind);
    return pixmap;
}

} // namespace

QIcon toolIcon(ToolIcon kind)
{
    static QHash<int, QIcon> made;
    QIcon &icon = made[int(kind)];
    if (icon.isNull()) {
        for (int size : {24, 48})
            icon.addPixmap(render(kind, size));
    }
    return icon;
}

} // namespace ui
