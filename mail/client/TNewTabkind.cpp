/*
 * Paints a raised box in the palette's button colour and calls the virtual Click when a
 * left-button release lands inside the widget.
 */
#include "mail/client/TNewTabkind.h"

#include <QMouseEvent>
#include <QPainter>

#include "mail/client/TBorderMarker.h"

TNewTabkind::TNewTabkind(QWidget *parent) : QWidget(parent) {}

void TNewTabkind::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TBorderMarker::PaintRaisedBox(painter, rect(), palette().color(QPalette::Button));
}

void TNewTabkind::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}
