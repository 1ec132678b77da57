/*
 * Draws the program's toolbar icons with QPainter on a grid 24 units square. Helpers draw the
 * shared shapes (envelope, arrow, sheet, person, pencil, tray) with a round-capped outline pen and
 * one palette. draw picks the picture for each ToolIcon, and render scales the grid to a pixmap of
 * the size asked for. toolIcon builds each kind's QIcon once, from a 24-pixel and a 48-pixel
 * pixmap, and caches it. Most helpers set their own pen and brush. The ones that transform the
 * painter wrap the change in save and restore, so later shapes start from an untransformed grid.
 */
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
// This is the default outline width in grid units. At 48 pixels it draws 3 pixels wide.
constexpr qreal kLine = 1.5;

QPen outline(const QColor &color = kOutline, qreal width = kLine)
{
    // Round caps and joins round off the ends of open lines and the corners where path segments
    // meet.
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The lines through points, closed back to the first when closed.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath path;
    for (const QPointF &point : points)
        path.elementCount() == 0 ? path.moveTo(point) : path.lineTo(point);
    if (closed)
        path.closeSubpath();
    return path;
}

void envelope(QPainter &p, const QRectF &r)
{
    p.setPen(outline());
    p.setBrush(kPaper);
    // The body is filled with paper first. The flap is then drawn with no brush, so it stays an
    // open V over the body.
    p.drawRoundedRect(r, 1.5, 1.5);
    QPainterPath flap;
    flap.moveTo(r.left() + 0.5, r.top() + 0.8);
    // The flap's point sits 58% of the way down. For the 12-high envelope with its top at 9.5,
    // that is y 16.46.
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.58);
    flap.lineTo(r.right() - 0.5, r.top() + 0.8);
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

// A thick arrow along the vertical line x from y0 to y1 (pointing at y1).
void arrow(QPainter &p, qreal x, qreal y0, qreal y1, const QColor &color)
{
    // dir is +1 for an arrow pointing down and -1 for one pointing up, so the head's base is
    // always 3.5 units back from y1. Receive's arrow from 1.5 to 12 has its head base at 8.5.
    const qreal dir = y1 > y0 ? 1 : -1;
    QPainterPath path;
    // The shaft is 3.2 units wide and the head 8 units wide. The head's outline is a darker shade
    // of the fill colour, one unit wide.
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
    // save and restore keep the mirroring from reaching shapes drawn after this one.
    p.save();
    if (!left) {
        // For a right-pointing arrow the grid is mirrored about x 12. Translating by 24 and then
        // flipping maps x to 24 - x, so the tip at x 3 lands at 21.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    // The thick bend rises from the lower right and curves to (10, 10). That end lies under the
    // head, whose base is the line x 10.5 and whose tip is at (3, 10).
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

// A head and shoulders, the shoulders' base at y = base.
void person(QPainter &p, qreal x, qreal base, qreal scale, const QColor &fill)
{
    p.setPen(outline());
    p.setBrush(fill);
    QPainterPath body;
    // The shoulders are a curve from x - 6s to x + 6s that bulges 7s above the base and is closed
    // along it. The head circle sits 10s above the base with radius 3.4s. For NewContact (x 10,
    // base 20.5, s 1.25) the head centre is at y 8 and its radius is 4.25.
    body.moveTo(x - 6 * scale, base);
    body.cubicTo(x - 6 * scale, base - 7 * scale, x + 6 * scale, base - 7 * scale, x + 6 * scale, base);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QPointF(x, base - 10 * scale), 3.4 * scale, 3.4 * scale);
}

// A round badge with a plus in the lower right corner.
void plusBadge(QPainter &p)
{
    p.setPen(outline(kAccent.darker(130), 1));
    p.setBrush(kAccent);
    // The badge has radius 5 and is centred at (18, 18), so it reaches 23, near the grid's edge.
    // Each arm of the plus reaches 2.8 from the centre.
    p.drawEllipse(QPointF(18, 18), 5, 5);
    p.setPen(outline(kPaper, 2));
    p.drawLine(QPointF(18, 15.2), QPointF(18, 20.8));
    p.drawLine(QPointF(15.2, 18), QPointF(20.8, 18));
}

// A pencil lying from the lower left (its tip) to the upper right.
void pencil(QPainter &p, QPointF tip, qreal length)
{
    p.save();
    // Moving to the tip and turning by -45° makes the local x axis run up and to the right. The
    // body is a 4-wide rectangle from 4 to length, and the triangle from the origin is the
    // sharpened tip.
    p.translate(tip);
    p.rotate(-45);
    p.setPen(outline(kOutline, 1.2));
    p.setBrush(kWarm);
    p.drawRect(QRectF(4, -2, length - 4, 4));
    p.setBrush(kPaper);
    p.drawPath(polyline({{0, 0}, {4, -2}, {4, 2}}, true));
    p.restore();
}

// An open tray at the bottom.
void tray(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(kFill);
    // The top edge dips between x 7.5 and 16.5 down to y 17, forming the tray's opening, before
    // the walls drop to the bottom at 21.5.
    p.drawPath(polyline({{2.5, 14.5}, {7.5, 14.5}, {9, 17}, {15, 17}, {16.5, 14.5}, {21.5, 14.5}, {21.5, 21.5}, {2.5, 21.5}},
                        true));
}

// A sheet with a folded corner.
void sheet(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(kPaper);
    // The sheet's top-right corner is cut from (14.5, 2.5) to (19.5, 7.5). The fold is an open
    // path, but filling closes it, so it shows as a triangle.
    p.drawPath(polyline({{4.5, 2.5}, {14.5, 2.5}, {19.5, 7.5}, {19.5, 21.5}, {4.5, 21.5}}, true));
    p.setBrush(kFill);
    p.drawPath(polyline({{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}}, false));
}

void draw(QPainter &p, ToolIcon kind)
{
    // Every picture is drawn on the same 24-unit grid. A kind with no case here would leave the
    // pixmap fully transparent.
    switch (kind) {
    case ToolIcon::Receive:
        envelope(p, QRectF(2.5, 9.5, 19, 12));
        // The arrow runs from 1.5 down to 12, so its tip sits inside the envelope, whose top is at
        // 9.5.
        arrow(p, 12, 1.5, 12, kAccent);
        break;
    case ToolIcon::ReceiveAll:
        // The back envelope is drawn first so that the front one covers its lower left.
        envelope(p, QRectF(5.5, 7.5, 16, 10));
        envelope(p, QRectF(2.5, 11.5, 16, 10));
        arrow(p, 17, 1, 10, kAccent);
        break;
    case ToolIcon::ReceiveSelect: {
        envelope(p, QRectF(1.5, 11.5, 13, 9));
        p.setPen(outline());
        p.setBrush(kPaper);
        // A checklist card overlaps the envelope's upper right. Each of its three rows, 3.5 units
        // apart, holds a tick and a short dash.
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
        // This is the same envelope as Receive, but the arrow points up from 13 to 1.5 and uses
        // the warm colour.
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
        // The paper tray goes on top, then the body over it, and the printed sheet last over the
        // body's lower part. A dot with no outline marks a light.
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
        // The bin narrows from 13 units wide at the top to 10 at the bottom. The lid and a
        // three-line handle follow, and a cross in the stop colour is drawn over the body.
        p.drawPath(polyline({{5.5, 7.5}, {18.5, 7.5}, {17, 21.5}, {7, 21.5}}, true));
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
        // The paper strip is drawn after the cover, so it overlays the cover's left edge as a
        // spine.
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
        // Qt takes arc angles in sixteenths of a degree. This arc starts at 100° and sweeps 70°
        // counterclockwise, across the lens's upper left.
        p.drawArc(QRectF(5.5, 5.5, 9, 9), 100 * 16, 70 * 16);
        break;
    case ToolIcon::Template:
        sheet(p);
        p.setPen(outline(kAccent, 1.3));
        for (qreal y : {11.0, 14.0, 17.0})
            p.drawLine(QPointF(7.5, y), QPointF(y == 17.0 ? 13 : 16.5, y));
        break;
    case ToolIcon::NewContact:
        person(p, 10, 20.5, 1.25, kFill);
        plusBadge(p);
        break;
    case ToolIcon::NewGroup:
        // The back person is drawn first, smaller and filled with paper, so the front person
        // overlaps it.
        person(p, 14.5, 16.5, 1, kPaper);
        person(p, 8, 21, 1.1, kFill);
        plusBadge(p);
        break;
    case ToolIcon::Properties:
        p.setPen(outline());
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(2.5, 4.5, 17, 14), 1.5, 1.5);
        p.setPen(outline(kAccent, 1.3));
        for (qreal y : {8.5, 11.5, 14.5})
            p.drawLine(QPointF(5.5, y), QPointF(y == 14.5 ? 10.5 : 14.5, y));
        // The pencil starts at (12.5, 21.5) and lies across the card's lower right.
        pencil(p, QPointF(12.5, 21.5), 12);
        break;
    case ToolIcon::Import:
        tray(p);
        arrow(p, 12, 1.5, 15, kAccent);
        break;
    case ToolIcon::Export:
        tray(p);
        arrow(p, 12, 15, 1.5, kWarm);
        break;
    case ToolIcon::Attach: {
        QPainterPath clip;
        clip.moveTo(15.5, 8);
        clip.lineTo(15.5, 17);
        // A negative arcTo sweep turns clockwise, and each arc turns the wire back by 180°. The
        // loops are 7, 5 and 3 units wide and nest inside one another. arcTo first draws a line to
        // the arc's start point, which closes the half-unit gap before the second arc.
        clip.arcTo(QRectF(8.5, 13.5, 7, 7), 0, -180);
        clip.lineTo(8.5, 5.5);
        clip.arcTo(QRectF(8.5, 2.5, 5, 5), 180, -180);
        clip.lineTo(13.5, 16);
        clip.arcTo(QRectF(10.5, 14.5, 3, 3), 0, -180);
        clip.lineTo(10.5, 8);
        p.setPen(outline(kOutline, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
        break;
    }
    case ToolIcon::Save:
        p.setPen(outline());
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.setBrush(kFill);
        // A light band at the top with a dark slot, and a paper label below it, sit on the
        // accent-coloured body.
        p.drawRect(QRectF(7.5, 3.5, 9, 6));
        p.setBrush(kOutline);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(13, 4.8, 2, 3.4));
        p.setPen(outline());
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 12.5, 11, 8));
        break;
    case ToolIcon::Header:
        sheet(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kFill);
        // A filled band behind the two accent lines sets the heading apart from the thinner body
        // lines below.
        p.drawRect(QRectF(5.3, 8.5, 13.4, 6.5));
        p.setPen(outline(kAccent, 1.6));
        p.drawLine(QPointF(7, 10), QPointF(16.5, 10));
        p.drawLine(QPointF(7, 13), QPointF(14, 13));
        p.setPen(outline(kOutline, 1));
        p.drawLine(QPointF(7.5, 17.5), QPointF(16.5, 17.5));
        p.drawLine(QPointF(7.5, 19.5), QPointF(13, 19.5));
        break;
    case ToolIcon::Signature: {
        QPainterPath stroke;
        stroke.moveTo(2.5, 19);
        // Two cubic curves make the scribble. The pencil's tip, placed at (12.5, 16), sits next to
        // where the stroke ends at (12, 16.5).
        stroke.cubicTo(5, 13, 7, 13, 7.5, 17);
        stroke.cubicTo(8, 21, 11, 19, 12, 16.5);
        p.setPen(outline(kAccent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stroke);
        p.setPen(outline(kOutline, 1.2));
        p.drawLine(QPointF(2.5, 21.5), QPointF(21.5, 21.5));
        pencil(p, QPointF(12.5, 16), 13);
        break;
    }
    case ToolIcon::Html: {
        p.setPen(outline(kAccent, 2.4));
        p.setBrush(Qt::NoBrush);
        // Two open angle brackets are drawn in the accent colour, with a slanted stroke between
        // them in the warm colour.
        p.drawPath(polyline({{8, 6.5}, {2.5, 12}, {8, 17.5}}, false));
        p.drawPath(polyline({{16, 6.5}, {21.5, 12}, {16, 17.5}}, false));
        p.setPen(outline(kWarm, 2.2));
        p.drawLine(QPointF(13.5, 4.5), QPointF(10.5, 19.5));
        break;
    }
    }
}

QPixmap render(ToolIcon kind, int size)
{
    QPixmap pixmap(size, size);
    // The pixmap is filled with transparency first, so only the drawn shapes are opaque.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // This maps the 24-unit grid onto the pixmap. At 48 pixels each unit is 2 pixels, so line
    // widths double as well.
    p.scale(size / 24.0, size / 24.0);
    draw(p, kind);
    return pixmap;
}

} // namespace

QIcon toolIcon(ToolIcon kind)
{
    // The cache lives for the rest of the program. The first lookup of a kind inserts a null icon,
    // which is then filled, so each kind is rendered only once.
    static QHash<int, QIcon> made;
    QIcon &icon = made[int(kind)];
    if (icon.isNull()) {
        // QIcon uses the pixmap nearest the size asked for, choosing between the 24 and 48 pixel
        // renderings.
        for (int size : {24, 48})
            icon.addPixmap(render(kind, size));
    }
    return icon;
}

} // namespace ui
