/*
 * Draws one indent marker on a ruler and turns between points and pixels. SetValue places the
 * marker's centre at the pixel value of an indent; dragging moves it sideways, stopped only by the
 * minimum; release converts the centre back to points and writes the control's paragraph indents.
 */
#include "mail/client/TIndentMarker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

#include "mail/client/TRichEdit2.h"
#include "mail/client/TRulerPanel.h"

namespace {

// Points to the pixel they fall on and back, halves to even (1 pt = 4/3 px).
int pointsToPixels(int points)
{
    // Round trip: 10 pt gives 13.33, so 13 px, and 13 px times 0.75 gives 9.75, so 10 pt again; an
    // exact half such as 1.5 goes to the even 2.
    return int(std::nearbyint(points * 1.3333333333333333334));
}

int pixelsToPoints(int pixels)
{
    return int(std::nearbyint(pixels * 0.75));
}

} // namespace

TIndentMarker::TIndentMarker(TIndentMarkerType kind, TRulerPanel *ruler)
    : QWidget(ruler), m_kind(kind), m_ruler(ruler), m_color(palette().color(QPalette::Button))
{
    // Nine pixels wide; the height is left as it is.
    resize(9, height());
}

void TIndentMarker::SetValue(int points)
{
    m_value = points;
    // The right marker counts from the ruler's right end: on a 600 px ruler, 30 pt gives 40 px, a
    // centre at 560 and a left edge at 556.
    const int centre = m_kind == TIndentMarkerType::imRight && m_ruler ? m_ruler->width() - pointsToPixels(points)
                                                                      : pointsToPixels(points);
    move(centre - width() / 2, y());
}

void TIndentMarker::SetMinValue(int value)
{
    // Limits are stored as left positions, which is what the drag compares.
    m_minLeft = value - width() / 2;
}

void TIndentMarker::SetMaxValue(int value)
{
    m_maxLeft = value - width() / 2;
}

void TIndentMarker::SetColor(const QColor &value)
{
    m_color = value;
    update();
}

void TIndentMarker::UpdateState()
{
    // Inverse of SetValue, measured from the same end of the ruler.
    const int centre = x() + width() / 2;
    m_value = m_kind == TIndentMarkerType::imRight && m_ruler ? pixelsToPoints(m_ruler->width() - centre)
                                                               : pixelsToPoints(centre);
    TRichEdit2 *control = m_ruler ? m_ruler->RichEdit() : nullptr;
    if (!control)
        return;
    ParagraphIndents indents = control->Indents();
    switch (m_kind) {
    case TIndentMarkerType::imFirst: indents.first = m_value; break;
    case TIndentMarkerType::imLeft: indents.left = m_value; break;
    case TIndentMarkerType::imRight: indents.right = m_value; break;
    // Any other kind writes nothing to the paragraph.
    default: return;
    }
    control->SetIndents(indents);
}

void TIndentMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width() - 1;
    const int e = w / 2;
    const int h = height();
    QPolygon shape;
    // The first-line marker points down and the others point up; the polygon is filled with a
    // shadow outline, then outlined again in black, and the left marker gets an extra shadow line.
    if (m_kind == TIndentMarkerType::imFirst)
        shape << QPoint(0, 1) << QPoint(0, h - 1 - e) << QPoint(e, h - 1) << QPoint(w, h - 1 - e) << QPoint(w, 1);
    else
        shape << QPoint(0, h - 1) << QPoint(0, e) << QPoint(e, 0) << QPoint(w, e) << QPoint(w, h - 1);
    const QColor shadow = palette().color(QPalette::Dark);
    painter.setBrush(m_color);
    painter.setPen(QPen(shadow, 1));
    painter.drawPolygon(shape);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawPolygon(shape);
    if (m_kind == TIndentMarkerType::imLeft) {
        painter.setPen(shadow);
        const int y = h - 1 - e - 1;
        painter.drawLine(1, y, w - 1, y);
    }
}

void TIndentMarker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = true;
    m_lastX = int(event->position().x());
}

void TIndentMarker::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !m_ruler)
        return;
    const int mouseX = mapToParent(event->position().toPoint()).x();
    // The mouse x is taken in ruler coordinates and only the minimum clamps; the vertical position
    // never changes.
    move(qMax(m_minLeft, mouseX - width() / 2), y());
}

void TIndentMarker::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button release, with or without a drag, writes the indent.
    m_lastX = int(event->position().x());
    m_pressed = false;
    m_dragging = false;
    UpdateState();
}
