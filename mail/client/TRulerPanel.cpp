/*
 * Paints a ruler scale and places three indent markers, which are child widgets of the panel. Most
 * setters compare the new value with the old one that std::exchange returns and repaint only on a
 * change; the band's top and height also go through Resize, which grows the panel when needed and
 * sets the markers' heights. Painting fills the text band from Origin rightwards, then draws ticks
 * and unit numbers counted outward from Origin.
 */
#include "mail/client/TRulerPanel.h"

#include <QPainter>
#include <QResizeEvent>

#include "mail/client/TIndentMarker.h"
#include "mail/client/TRichEdit2.h"

TRulerPanel::TRulerPanel(QWidget *parent)
    : QFrame(parent),
      m_first(new TIndentMarker(TIndentMarkerType::imFirst, this)),
      m_left(new TIndentMarker(TIndentMarkerType::imLeft, this)),
      m_right(new TIndentMarker(TIndentMarkerType::imRight, this))
{
    // The right marker starts hidden; the panel starts at 185 by 20 pixels, and Resize places the
    // markers for that height.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    m_right->hide();
    resize(185, 20);
    Resize();
}

TRulerPanel::~TRulerPanel() = default;

TRichEdit2 *TRulerPanel::RichEdit() const
{
    return static_cast<TRichEdit2 *>(m_richEdit.data());
}

void TRulerPanel::SetRichEdit(TRichEdit2 *control)
{
    m_richEdit = control;
}

void TRulerPanel::SetIndent(int first, int left, int right)
{
    m_left->SetValue(left);
    m_first->SetValue(first);
    m_right->SetValue(right);
}

void TRulerPanel::SetDrawOptions(TRulerDrawOptions value)
{
    // std::exchange hands back the old value, so a repaint happens only when the options change.
    if (std::exchange(m_drawOptions, value) != value)
        update();
}

void TRulerPanel::SetTextAreaColor(const QColor &value)
{
    if (std::exchange(m_textAreaColor, value) != value)
        update();
}

void TRulerPanel::SetLabelColor(const QColor &value)
{
    if (std::exchange(m_labelColor, value) != value)
        update();
}

void TRulerPanel::SetRulerTop(int value)
{
    if (std::exchange(m_rulerTop, value) == value)
        return;
    Resize();
    update();
}

void TRulerPanel::SetRulerWidth(int value)
{
    if (std::exchange(m_rulerWidth, value) == value)
        return;
    Resize();
    update();
}

void TRulerPanel::SetUnit(TRulerUnit value)
{
    m_unit = value;
    update();
}

void TRulerPanel::SetResolution(int value)
{
    if (std::exchange(m_resolution, value) != value)
        update();
}

void TRulerPanel::SetRulerRect(const QRect &value)
{
    if (std::exchange(m_rulerRect, value) != value)
        update();
}

void TRulerPanel::SetOrigin(int value)
{
    m_origin = value;
    update();
}

int TRulerPanel::Step() const
{
    // Centimetre steps are truncated: at 96 pixels per inch, 96 / 2.54 = 37.8 gives 37 pixels.
    return m_unit == TRulerUnit::ruInch ? m_resolution : int(m_resolution / 2.54);
}

void TRulerPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Resize();
}

void TRulerPanel::Resize()
{
    // The band must fit: a ruler too low for it grows (the growth of a
    // hidden ruler arrives without a resize event, so the markers are placed
    // for the grown height at once).
    const int needed = m_rulerTop + m_rulerWidth;
    setMinimumHeight(needed);
    if (needed > height())
        resize(width(), needed);
    const int full = qMax(height(), needed);
    // With the default band (4 + 12 = 16) in a 20-pixel panel, h is 9: the first marker takes rows
    // 0 to 8, the left and right markers the 11 rows from 9 to the bottom.
    const int h = full / 2 - 1;
    m_first->setGeometry(m_first->x(), 0, m_first->width(), h);
    m_left->setGeometry(m_left->x(), full - (h + 2), m_left->width(), h + 2);
    m_right->setGeometry(m_right->x(), full - (h + 2), m_right->width(), h + 2);
    // The right marker keeps its distance from the right end.
    m_right->SetValue(m_right->Value());
}

QSize TRulerPanel::sizeHint() const
{
    // At least 20 pixels high, or as tall as the band needs.
    return {185, qMax(20, m_rulerTop + m_rulerWidth)};
}

void TRulerPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    paintScale(painter);
}

void TRulerPanel::paintScale(QPainter &painter)
{
    const int w = width();
    const int band = m_rulerWidth;
    // Column 0 and the last column are the frame line, so the band runs from at least column 1 to
    // w - 2; left of Origin the band is filled dark.
    const int left = qMax(m_origin, 1);
    if (w - 1 > left)
        painter.fillRect(QRect(left, m_rulerTop, w - 1 - left, band), m_textAreaColor);
    if (m_origin > 1)
        painter.fillRect(QRect(1, m_rulerTop, m_origin - 1, band), palette().color(QPalette::Dark));

    const int step = Step();
    const int mid = m_rulerTop + m_rulerWidth / 2;
    // The first tick cycle starts one step before the first unit mark at or right of 0, in line
    // with Origin: Origin 50, step 37 gives 13 - 37 = -24. A step of 0 would divide by zero, so 1
    // is used instead.
    const int firstX = m_origin % (step > 0 ? step : 1) - step;
    const bool numbers = m_drawOptions.testFlag(TRulerDrawOption::doShowNumbers);
    if (m_drawOptions.testFlag(TRulerDrawOption::doShowLines) && step > 0) {
        painter.setPen(m_labelColor);
        // A tick from mid - reach to mid + reach (the end pixel left out).
        const auto tick = [&](int x, int reach) {
            // Ticks on the frame lines are skipped.
            if (x >= 2 && x < w - 1)
                painter.drawLine(x, mid - reach, x, mid + reach - 1);
        };
        const int half = step / 2;
        const int quarter = half / 2;
        for (int x = firstX; x < w; x += step) {
            // With numbers shown the unit positions carry labels, so the long tick is left out
            // there.
            if (!numbers)
                tick(x, 3);
            // With step 37 the half is 18 and the quarter 9: short ticks at +9 and +27, a longer
            // one at +18.
            tick(x + quarter, 1);
            tick(x + half + quarter, 1);
            tick(x + half, 2);
        }
    }
    if (numbers && step > 0) {
        painter.setPen(m_labelColor);
        painter.setBrush(Qt::NoBrush);
        const QFontMetrics metrics(font());
        // Labels are centred vertically on the band's middle.
        const int top = mid - 1 - metrics.height() / 2;
        const auto label = [&](int x, int n) {
            const QString text = QString::number(n);
            painter.drawText(x - metrics.horizontalAdvance(text) / 2, top + metrics.ascent(), text);
        };
        // Numbers count up from 0 at Origin in both directions, so the marks left of Origin are
        // numbered too, and 0 is drawn by both loops.
        for (int x = m_origin, n = 0; x >= 0 && x <= w; x += step, ++n)
            label(x, n);
        for (int x = m_origin, n = 0; x >= 0 && x <= w; x -= step, ++n)
            label(x, n);
    }
}
