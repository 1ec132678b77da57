/*
 * Draws a picture inside a widget and places it by the centre, stretch and proportional flags.
 * Enter and leave events set the active state, which DestRect turns into a 2-pixel lift. A
 * disabled widget draws the style's greyed version of the picture. A left press followed by a
 * release inside the widget emits clicked().
 */
#include "app/core/startpage/TASActiveButton.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TASActiveButton::TASActiveButton(QWidget *parent) : QWidget(parent)
{
    // 105 by 105 stays the size until AutoSize resizes the widget to a loaded picture.
    resize(105, 105);
    setCursor(Qt::PointingHandCursor);
}

void TASActiveButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // adjustSize only resizes when AutoSize is on; otherwise the widget keeps its size and the
    // picture is fitted by DestRect.
    adjustSize();
    update();
}

bool TASActiveButton::LoadPicture(const QString &fileName)
{
    // The read blocks, so listeners only ever see 0 and then 100, whether or not the read
    // succeeds.
    progress(0);
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (!image.isNull())
        setPicture(QPixmap::fromImage(image));
    progress(100);
    return !image.isNull();
}

void TASActiveButton::progress(int percent)
{
    Q_EMIT OnProgress(percent);
    if (m_incrementalDisplay)
        repaint();
}

void TASActiveButton::setCenter(bool on)
{
    m_center = on;
    update();
}

void TASActiveButton::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TASActiveButton::setProportional(bool on)
{
    m_proportional = on;
    update();
}

void TASActiveButton::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void TASActiveButton::setAutoSize(bool on)
{
    m_autoSize = on;
    adjustSize();
}

void TASActiveButton::adjustSize()
{
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size());
}

QRect TASActiveButton::DestRect() const
{
    int w = m_picture.width();
    int h = m_picture.height();
    const int cw = width();
    const int ch = height();
    // The picture is scaled when stretching, or when proportional and larger than the control.
    // Otherwise it keeps its own size.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            // For a 200×100 picture in a 105×105 control, the aspect is 2, so w=105 and h=52. The
            // height fits, so the second check does not fire.
            if (w > h) {
                const double aspect = double(w) / h;
                w = cw;
                h = int(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = int(ch * aspect);
                }
            } else {
                // Tall or square pictures fill the height first and shrink to the width only if
                // the width then overflows.
                const double aspect = double(h) / w;
                h = ch;
                w = int(ch / aspect);
                if (w > cw) {
                    w = cw;
                    h = int(cw * aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    // Centring halves with integer division, so an odd spare pixel ends up on the right or bottom.
    if (m_center)
        r.translate((cw - w) / 2, (ch - h) / 2);
    if (m_active)
        r.translate(-2, -2);
    return r;
}

void TASActiveButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QRect target = DestRect();
    if (!m_transparent)
        p.fillRect(target, palette().color(backgroundRole()));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isEnabled()) {
        p.drawPixmap(target, m_picture);
        return;
    }
    // A tile that cannot be used shows greyed, as its menu entry does.
    QStyleOption option;
    option.initFrom(this);
    p.drawPixmap(target, style()->generatedIconPixmap(QIcon::Disabled, m_picture, &option));
}

void TASActiveButton::setActive(bool active)
{
    // Returning early keeps OnActiveChange from firing twice for the same state.
    if (active == m_active)
        return;
    m_active = active;
    update();
    Q_EMIT OnActiveChange(active);
}

void TASActiveButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setActive(true);
}

void TASActiveButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setActive(false);
}

void TASActiveButton::mousePressEvent(QMouseEvent *event)
{
    // Accepting only a left press makes this widget receive the matching release. Other buttons go
    // on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TASActiveButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The click fires only when the release lies inside the widget, so dragging off before
    // releasing cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
