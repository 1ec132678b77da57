/*
 * Shows the current page of a rendered report inside a scroll area. The inner Page widget paints a
 * grey desk, a shadow offset by 4 px and the white paper, then has the report paint page m_current
 * - 1 at the zoom's pixels per millimetre. relayout sizes Page to the paper plus the desk margin
 * on each side and the shadow, so the scroll bars follow the zoom. setReport, setPage and setZoom
 * change this state and emit pageChanged or zoomChanged.
 */
#include "platform/report/PreviewWidget.h"

#include "platform/report/RenderedReport.h"

#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

namespace report {

// The paper: draws the current page of the report at the zoom.
class PreviewWidget::Page : public QWidget
{
public:
    explicit Page(PreviewWidget *owner) : QWidget(owner), m_owner(owner) {}

    // At 100 % on a 96 dpi screen this is 96 / 25.4, about 3.78 pixels per millimetre.
    [[nodiscard]] double pxPerMm() const { return m_owner->m_zoom / 100.0 * logicalDpiX() / 25.4; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const RenderedReport *r = m_owner->m_report;
        // Only the desk is drawn when there is no report, or when m_current is 0, which setReport
        // sets for a report without pages.
        if (!r || m_owner->m_current < 1)
            return;
        const double k = pxPerMm();
        const QRectF paper(kDesk, kDesk, r->pageSize().width() * k, r->pageSize().height() * k);
        p.fillRect(paper.translated(4, 4), QColor(64, 64, 64));
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(paper.topLeft());
        // Fonts are in points: on this screen they grow with the zoom.
        r->paintPage(p, m_owner->m_current - 1, k, m_owner->m_zoom / 100.0);
    }

public:
    static constexpr int kDesk = 12;

private:
    PreviewWidget *m_owner;
};

PreviewWidget::PreviewWidget(QWidget *parent) : QScrollArea(parent), m_page(new Page(this))
{
    setWidget(m_page);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    relayout();
}

PreviewWidget::~PreviewWidget() = default;

void PreviewWidget::setReport(const RenderedReport *report)
{
    m_report = report;
    // Page 1 when there is something to show, otherwise 0.
    m_current = report && report->pageCount() > 0 ? 1 : 0;
    relayout();
    Q_EMIT pageChanged(m_current, pageCount());
}

const RenderedReport *PreviewWidget::report() const
{
    return m_report;
}

int PreviewWidget::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

int PreviewWidget::currentPage() const
{
    return m_current;
}

int PreviewWidget::zoom() const
{
    return m_zoom;
}

void PreviewWidget::setPage(int page)
{
    // Asking for the current page again does nothing, so no signal fires.
    if (page < 1 || page > pageCount() || page == m_current)
        return;
    m_current = page;
    // A newly shown page starts scrolled to its top.
    verticalScrollBar()->setValue(0);
    m_page->update();
    Q_EMIT pageChanged(m_current, pageCount());
}

void PreviewWidget::setZoom(int percent)
{
    percent = std::clamp(percent, MinZoom, MaxZoom);
    // A clamped request equal to the current zoom neither relayouts nor signals.
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    relayout();
    Q_EMIT zoomChanged(m_zoom);
}

void PreviewWidget::fitPage()
{
    if (!m_report)
        return;
    const QSizeF mm = m_report->pageSize();
    const double dpmm = logicalDpiX() / 25.4;
    // The room left after the margins and shadow that relayout adds. For A4 at 96 dpi in an 800 ×
    // 600 viewport the room is 770 × 570, zx is about 0.97 and zy about 0.51, so the zoom becomes
    // 50 %.
    const QSize room = viewport()->size() - QSize(2 * Page::kDesk + 6, 2 * Page::kDesk + 6);
    const double zx = room.width() / (mm.width() * dpmm), zy = room.height() / (mm.height() * dpmm);
    setZoom(int(std::min(zx, zy) * 100));
}

void PreviewWidget::relayout()
{
    // Without a report the paper is sized 210 × 297 mm.
    QSizeF mm = m_report ? m_report->pageSize() : QSizeF(210, 297);
    const double k = m_page->pxPerMm();
    m_page->resize(int(mm.width() * k) + 2 * Page::kDesk + 6, int(mm.height() * k) + 2 * Page::kDesk + 6);
    m_page->update();
}

void PreviewWidget::wheelEvent(QWheelEvent *event)
{
    // angleDelta counts 120 per standard notch; a smaller delta truncates to 0 notches and does
    // not scroll.
    const int notches = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * 24);
    event->accept();
}

} // namespace report
